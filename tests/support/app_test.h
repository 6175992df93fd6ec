#pragma once

#include "tests/support/app_driver.h"
#include "tests/support/photos.h"

#include <gmock/gmock.h>

namespace tests {

/// The JSON text of a name list of a test's members.
QString names(const QStringList& members);

/// A name list as full as a list of the own profile may be, of usernames as long as that of a member with a
/// name of three letters.
QString fullList();

/// One of the texts in which the live chat shows its lines: a long line takes several, one beneath another.
struct ChatPart {
    QString text;
    QColor color;
    const platform::Text* object = nullptr;
};

/// The parts of the lines in a copy's live chat, from the top down, whether they are scrolled into sight or
/// not.
std::vector<ChatPart> chatParts(const AppDriver& copy);

/// The fixture of the tests that use the whole app, on services that start empty.
class AppTest : public testing::Test {
protected:
    /// The address of a small photo that any member may use.
    QString photoUrl();

    /// Adds a member with a photo and returns the objectId. "ann" is displayed as "Ann". The fields are laid
    /// over that; a null takes one away.
    QString addMember(const QString& name, const QJsonObject& fields = {});

    /// A member's record at the backend.
    QJsonObject record(const QString& name) { return services.user(username(name)); }
    QString idOf(const QString& name) { return record(name)["objectId"].toString(); }

    /// Puts an unread message into a member's mail.
    QString addMail(const QString& from, const QString& to, const QString& text);

    AppDriver launch(const Launch& options = {}) { return AppDriver(host, options); }
    AppDriver launchAs(const QString& name, Launch options = {});

    /// Starts a copy, once with its token in the keyring and once with it in the owner-only file, lets `use`
    /// have it, and expects the next start of the copy to restore no account.
    void expectNoAccountAtNextStart(const Launch& options, const std::function<void(AppDriver&)>& use);

    /// Starts a copy logged in as Ann, with the token in the keyring, which then stops answering while the
    /// disk is full, and expects the end of the session that `logOut` brings to be told as not stored.
    void expectUntakenLogOutToBeTold(const Launch& options, const std::function<void(AppDriver&)>& logOut);

    /// Tries to log in as Ann with a wrong password, and says OK to "Log In Failed", which ends the session.
    static void failToLogIn(AppDriver& copy);

    /// Answers the next log-in as a member with a session that the backend makes now, so that the backend
    /// can answer it even once the disk is full.
    void answerLogInAhead(const QString& name);

    /// Publishes a text on the public channel as a stranger would, and lets the copies act on it.
    void publishNotice(const QString& text);
    QStringList notices() const { return services.published("my_channel"); }

    /// The bodies of the profile updates so far.
    QList<QJsonObject> profileUpdates() const;

    /// Makes the next listing of members these entries, whatever the backend holds.
    void answerDirectory(const QJsonArray& results);

    /// Lets the member pick a photo in the photo library that is open.
    void chooseLibraryPhoto(QColor color = Qt::darkGreen);

    AppHost host;
    TestServices& services = host.services;

private:
    QString photoUrl_;
};

} // namespace tests
