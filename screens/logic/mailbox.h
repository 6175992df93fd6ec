#pragma once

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

    /// Lists the own mail. A failure changes nothing.
    void queryMailBox();

    /// Marks a message read, if it is unread. It counts as read here whatever the backend answers.
    void updateMailBox(const core::Value& objectId);

    /// Stores a record of the message shape in a class, and tells whether the backend confirmed it.
    void sendMailBox(const QString& className, const core::Value& target, const QString& text,
                     std::function<void(bool isStored)> onDone);

    /// Mails a member and, once that is stored, tells the member's copy. The text of a failure is kept.
    void sendMessage(const core::UserRecord& recipient, const QString& text, platform::Callback onFailure);

    /// Hands over what could not be sent to a member.
    QString takeUnsentText(const QString& recipientId) { return unsent.take(recipientId); }

    /// Forgets all that belongs to the account.
    void clear();

private:
    core::App& app;
    Channels& channels;
    platform::Callback onChange;
    QList<MailMessage> messages;
    QMap<QString, QString> unsent;
    platform::Lifetime lifetime;
};

} // namespace screens
