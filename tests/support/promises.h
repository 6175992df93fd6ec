#pragma once

#include "tests/support/app_driver.h"

namespace tests {

/// Watches what a member does and sees, and fails the test when the app breaks one of three promises:
/// - a SEND is stored at most once, and if not at all the member was told;
/// - the last Submit is at the backend, or the member was told;
/// - nobody is logged out or switched by the reply to a request that is older than their log-in.
class Promises {
public:
    explicit Promises(AppHost& host);

    /// Starts watching a run of the app. What the run before it left unsent is not owed any more.
    void watch(AppDriver& run);

    /// Stops watching, before the run ends and the services' log is cleared.
    void endRun();

    /// The same as happens whenever the network has settled.
    void look();

    /// To be told of a stalled request that is let go.
    void noteReleased(const services::Request& request);

    /// What is neither at the backend nor was said to be lost. Meaningful once no request is under way.
    QStringList unaccountedFor();

    /// Fails the test for each of those, and starts afresh.
    void settleUp();

    int sendsSeen = 0;
    int submitsSeen = 0;

    /// How often each promise was put to the test: a SEND or the last Submit when stock was taken, or the
    /// member was told of its loss; a log-in when it ended or made way for another.
    struct Judged {
        int sends = 0;
        int submits = 0;
        int sessions = 0;
    } judged;

private:
    struct Send {
        QString text;
        QString sender;
        bool isExcused = false;
    };

    struct Submit {
        QString username;
        /// By their names at the backend, less those that the member has changed since.
        QMap<QString, QString> values;
        /// The new photo that the editor showed, if any.
        QByteArray photo;
    };

    struct Session {
        core::Value objectId;
        core::Value token;

        bool operator==(const Session&) const = default;
    };

    void release(QPointF finger, const platform::Callback& lift);
    void noteSubmit();
    void checkSession();
    void followEdits(bool isMembersDoing);
    bool showsAlert(const QString& start) const;
    QByteArray newPhoto() const;
    qsizetype accountRequests() const;
    void noteMailboxes();
    QHash<QString, int> storedMail();

    TestServices& services;
    AppDriver* member = nullptr;

    Session session;
    qsizetype requestsBeforeSession = 0;
    bool isLoggingOut = false;

    std::vector<Send> sends;
    QSet<QString> mailboxes;
    /// By text: how often it was ever sent, and how often it was stored when last judged.
    QHash<QString, int> timesSent;
    QHash<QString, int> storedBefore;

    std::optional<Submit> submit;
    QHash<QString, core::Value> entered;
};

} // namespace tests
