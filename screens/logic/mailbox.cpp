#include "screens/logic/mailbox.h"

#include <QJsonArray>

namespace screens {

using namespace core;
using namespace platform;
using namespace std::chrono_literals;

namespace {

constexpr Duration noticeDelay = 5000ms;

} // namespace

MailMessage MailMessage::fromJson(const QJsonObject& object)
{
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
    : app(app), channels(channels), onChange(std::move(onChange))
{}

int Mailbox::unreadCount() const
{
    return static_cast<int>(std::ranges::count(messages, std::optional(false), &MailMessage::msgRead));
}

void Mailbox::queryMailBox()
{
    if (!app.state.isLoggedIn())
        return;

    app.parse.getObjects(app.account, *app.state.INPUTOBJECTID, listingLimit,
                         lifetime.guard([this](const BackendEvent& event) {
                             const QJsonValue results =
                                 event.response.value_or(QJsonObject()).value("results");
                             if (!results.isArray())
                                 return;
                             messages.clear();
                             for (const QJsonValue entry : results.toArray()) {
                                 if (entry.isObject())
                                     messages << MailMessage::fromJson(entry.toObject());
                             }
                             onChange();
                         }));
}

void Mailbox::updateMailBox(const Value& objectId)
{
    const auto isUnread = [objectId](const MailMessage& message) {
        return message.objectId == objectId && message.msgRead == false;
    };
    if (!app.state.isLoggedIn() || !isObjectId(objectId) || std::ranges::none_of(messages, isUnread))
        return;

    const auto markRead = [this, isUnread](const BackendEvent&) {
        for (MailMessage& message : messages) {
            if (isUnread(message))
                message.msgRead = true;
        }
        onChange();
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
                               onDone(event.response && textField(*event.response, "objectId"));
                           });
}

void Mailbox::sendMessage(const UserRecord& recipient, const QString& text, Callback onFailure)
{
    EventLoop& loop = app.device.loop;
    const QString recipientId = recipient.objectId;
    const auto keepUnsent = app.account.guard([this, recipientId, text, onFailure = std::move(onFailure)] {
        QString& kept = unsent[recipientId];
        kept += (kept.isEmpty() ? "" : "\n") + text;
        onFailure();
    });
    const auto notify = [this, recipientId] {
        channels.send_a_message({ChannelNotice::Kind::NewMessage, recipientId});
    };

    sendMailBox(recipientId, recipient.username, text,
                [this, &loop, keepUnsent, notify, due = loop.now() + noticeDelay](bool isStored) {
                    if (isStored)
                        loop.after(lifetime, std::max(due - loop.now(), Duration::zero()), notify);
                    else
                        keepUnsent();
                });
}

void Mailbox::clear()
{
    messages.clear();
    unsent.clear();
    onChange();
}

} // namespace screens
