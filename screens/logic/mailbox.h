#pragma once

#include "platform/loop/background_work.h"
#include "screens/logic/channels.h"

#include <QMap>

namespace screens {

/// One message in the backend class that is named by its recipient's objectId.
struct MailMessage {
    static MailMessage fromJson(const QJsonObject& object);

    /// The text as it is shown: a written-out "\n" stands for a space.
    core::Value shownText() const;

    core::Value objectId;
    /// The sender's objectId.
    core::Value sender;
    core::Value msgTxt;
    std::optional<bool> msgRead;
};

/// The own mail, and the sending of mail and reports.
class Mailbox {
public:
    /// `onChange` is called whenever the own mail was listed, marked or emptied.
    Mailbox(core::App& app, Channels& channels, platform::Callback onChange);

    const QList<MailMessage>& mailMessages() const { return messages; }
    int unreadCount() const;

    /// Lists the newest of the own mail, shown oldest first. One listing is under way at a time: asking while
    /// it is lists once more after it, however often that is asked. A failure changes nothing, and a
    /// listing that answers for an account that has ended is dropped.
    void queryMailBox();

    /// Marks a message read, if it is unread. It counts as read here whatever the backend answers.
    void updateMailBox(const core::Value& objectId);

    /// Stores a record of the message shape in a class, and tells whether the backend confirmed it.
    void sendMailBox(const QString& className, const core::Value& target, const QString& text,
                     std::function<void(bool isStored)> onDone);

    /// Mails a member and, once that is stored, tells the member's copy. The text of a failure is kept.
    void sendMessage(const core::UserRecord& recipient, const QString& text, platform::Callback onFailure);

    /// Keeps what is being written to a member, for when its screen is taken away.
    void setDraft(const QString& recipientId, const QString& text) { drafts[recipientId] = text; }

    /// The draft for a member, which from now on begins with what could not be sent to them.
    QString resumeDraft(const QString& recipientId);

    /// Forgets all that belongs to the account.
    void clear();

private:
    using Listed = std::optional<QList<MailMessage>>;

    /// The mail of a listing's reply, oldest first, or nothing when it failed.
    static Listed listedMail(const platform::HttpReply& reply);

    void onListed(int number, Listed mail);
    void takeListing(int number, QList<MailMessage> mail);
    void applyReadMarks();

    core::App& app;
    Channels& channels;
    platform::Callback onChange;
    QList<MailMessage> messages;
    /// Listings are numbered as they are asked for.
    int lastAsked = 0;
    /// The account of the listing under way; it reads as ended when none is.
    platform::Lifetime::Watch listingFor;
    /// Something asked for the mail after the listing under way was sent.
    bool isListingAgain = false;
    /// For each message that was marked read, the last listing that may not know it yet.
    QMap<QString, int> readMarks;
    QMap<QString, QString> unsent;
    QMap<QString, QString> drafts;
    platform::Lifetime lifetime;
    /// Ends before what its completions touch.
    platform::BackgroundWork decoding;
};

} // namespace screens
