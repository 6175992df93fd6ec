/*
 * Keeps a copy of the logged-in account's mail and stores outgoing messages at the backend. A
 * listing runs from queryMailBox through listedMail, on the loop or on a decoding thread, to
 * onListed, which replaces the copy and starts the follow-up listing if one was asked for
 * meanwhile. Read marks are held beside the copy and laid over each new listing, because a listing
 * may have been answered before the backend knew of the mark. Text that could not be sent waits by
 * recipient until resumeDraft joins it to the draft.
 */
#include "screens/logic/mailbox.h"

#include <QJsonArray>

namespace screens {

using namespace core;
using namespace platform;
using namespace std::chrono_literals;

namespace {

constexpr Duration noticeDelay = 5000ms;

/// A listing up to this size, such as a thousand messages of a few hundred letters, decodes in a few
/// milliseconds, and need not wait behind the photos on a decoding thread. One of long messages goes there.
constexpr qsizetype largestListingDecodedOnTheLoop = 1024 * 1024;

// The line break appears only between two non-empty texts: "a" and "b" give "a\nb", while an empty
// text and "b" give "b".
QString joined(const QString& earlier, const QString& later)
{
    return earlier.isEmpty() || later.isEmpty() ? earlier + later : earlier + '\n' + later;
}

} // namespace

MailMessage MailMessage::fromJson(const QJsonObject& object)
{
    // Anything but a JSON boolean leaves the mark unset. Such a message is neither counted as
    // unread nor marked read by updateMailBox.
    const QJsonValue read = object["msgRead"];
    return {.objectId = textField(object, "objectId"),
            .sender = textField(object, "sender"),
            .msgTxt = textField(object, "msgTxt"),
            .msgRead = read.isBool() ? std::optional(read.toBool()) : std::nullopt};
}

Value MailMessage::shownText() const
{
    return msgTxt ? Value(QString(*msgTxt).replace("\\n", " ")) : std::nullopt;
}

Mailbox::Mailbox(App& app, Channels& channels, Callback onChange)
    : app(app), channels(channels), onChange(std::move(onChange)), decoding(app.device.pool)
{}

int Mailbox::unreadCount() const
{
    return static_cast<int>(std::ranges::count(messages, std::optional(false), &MailMessage::msgRead));
}

void Mailbox::queryMailBox()
{
    if (!app.state.isLoggedIn())
        return;
    // Whoever can publish a notice can publish a thousand, and each would list the whole mailbox.
    if (listingFor.isAlive()) {
        // However many calls arrive during a listing, this one flag leads to a single further
        // listing, started by onListed.
        isListingAgain = true;
        return;
    }

    listingFor = app.account.watch();
    isListingAgain = false;
    // The number is fixed when the listing is asked for, so that takeListing can tell which read
    // marks are newer than the request.
    const auto onReply = [this, number = ++lastAsked](const HttpReply& reply) {
        if (reply.body.size() <= largestListingDecodedOnTheLoop)
            return onListed(number, listedMail(reply));
        decoding.run<Listed>(
            app.account, [reply] { return listedMail(reply); },
            [this, number](Listed mail) { onListed(number, std::move(mail)); });
    };
    app.parse.listObjects(app.account, *app.state.INPUTOBJECTID, listingLimit, Order::NewestFirst,
                          lifetime.guard(onReply));
}

Mailbox::Listed Mailbox::listedMail(const HttpReply& reply)
{
    // A failed reply and one without a "results" array both end as nothing, which leaves the shown
    // mail alone. An empty array is a valid listing and empties it.
    const QJsonValue results = eventOf(reply).response.value_or(QJsonObject()).value("results");
    if (!results.isArray())
        return std::nullopt;

    // The newest are asked for, and shown in the order in which they came.
    const QJsonArray entries = results.toArray();
    QList<MailMessage> mail;
    mail.reserve(entries.size());
    for (qsizetype at = entries.size() - 1; at >= 0; --at) {
        if (const QJsonValue entry = entries[at]; entry.isObject())
            mail << MailMessage::fromJson(entry.toObject());
    }
    return mail;
}

void Mailbox::onListed(int number, Listed mail)
{
    // The watch has to be reset before queryMailBox is called below, which would otherwise take
    // the finished listing for one still under way and only set the flag again.
    listingFor = {};
    if (mail)
        takeListing(number, std::move(*mail));
    if (isListingAgain)
        queryMailBox();
}

void Mailbox::takeListing(int number, QList<MailMessage> mail)
{
    messages = std::move(mail);
    // With a mark of 3, listing 3 may have been answered before the update and keeps the mark.
    // Listing 4 was asked for after the update's reply, so the mark goes and the backend's value
    // counts.
    readMarks.removeIf([number](const auto& mark) { return mark.value() < number; });
    applyReadMarks();
}

void Mailbox::applyReadMarks()
{
    for (MailMessage& message : messages) {
        if (message.objectId && readMarks.contains(*message.objectId))
            message.msgRead = true;
    }
    // Called even if no mark applied, since takeListing relies on it to announce the new mail.
    onChange();
}

void Mailbox::updateMailBox(const Value& objectId)
{
    const auto isUnread = [&objectId](const MailMessage& message) {
        return message.objectId == objectId && message.msgRead == false;
    };
    if (!app.state.isLoggedIn() || !isObjectId(objectId) || std::ranges::none_of(messages, isUnread))
        return;

    // The event is ignored, so a failed update marks the message too. The mark takes the value of
    // lastAsked at the time of the reply, not of the request, which covers listings asked for in
    // between.
    const auto markRead = [this, objectId](const BackendEvent&) {
        readMarks[*objectId] = lastAsked;
        applyReadMarks();
    };
    app.parse.updateObject(app.account, *app.state.INPUTOBJECTID, *objectId, {{"msgRead", true}},
                           lifetime.guard(markRead));
}

void Mailbox::sendMailBox(const QString& className, const Value& target, const QString& text,
                          std::function<void(bool)> onDone)
{
    QJsonObject record{{"msgTxt", text}, {"msgRead", false}};
    setField(record, "sender", app.state.INPUTOBJECTID);
    setField(record, "target", target);
    app.parse.createObject(lifetime, className, record,
                           [onDone = std::move(onDone)](const BackendEvent& event) {
                               // A response without an objectId counts as not stored.
                               onDone(event.response && textField(*event.response, "objectId"));
                           });
}

void Mailbox::sendMessage(const UserRecord& recipient, const QString& text, Callback onFailure)
{
    EventLoop& loop = app.device.loop;
    const QString recipientId = recipient.objectId;
    // The sender is remembered from the time of sending. Text is kept only while that same account
    // is logged in, so it cannot turn up among the drafts of another.
    const auto keepUnsent = [this, recipientId, text, sender = app.state.INPUTOBJECTID,
                             onFailure = std::move(onFailure)] {
        if (app.state.INPUTOBJECTID == sender)
            unsent[recipientId] = joined(unsent[recipientId], text);
        if (!app.state.isAnotherLoggedIn(sender))
            onFailure();
    };
    const auto notify = [this, recipientId] {
        channels.send_a_message({ChannelNotice::Kind::NewMessage, recipientId});
    };

    // The delay counts from the sending, not from the reply: if storing takes 2 s the notice
    // follows 3 s later, and if it takes 6 s the notice goes out at once.
    sendMailBox(recipientId, recipient.username, text,
                [this, &loop, keepUnsent, notify, due = loop.now() + noticeDelay](bool isStored) {
                    if (isStored)
                        loop.after(lifetime, std::max(due - loop.now(), Duration::zero()), notify);
                    else
                        keepUnsent();
                });
}

QString Mailbox::resumeDraft(const QString& recipientId)
{
    QString& draft = drafts[recipientId];
    // Taking the unsent text out makes a second call return the same draft instead of adding the
    // text again. Unsent "Hi" and draft "there" become "Hi\nthere".
    draft = joined(unsent.take(recipientId), draft);
    return draft;
}

void Mailbox::clear()
{
    messages.clear();
    readMarks.clear();
    unsent.clear();
    drafts.clear();
    onChange();
}

} // namespace screens
