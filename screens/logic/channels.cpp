#include "screens/logic/channels.h"

#include "platform/network/received_text.h"

namespace screens {

using namespace platform;

namespace {

using Kind = ChannelNotice::Kind;

QString markerOf(Kind kind)
{
    constexpr std::array markers{"CHATJOIN:", "CHAT:", "INVITE:", "CHATACCEPT:", "INVITEACCEPT:", "NEWMSG:"};
    return markers.at(static_cast<std::size_t>(kind));
}

/// The one field of every message that the app publishes.
constexpr auto textField = "msgtext";

QJsonObject channelMessage(const QString& text)
{
    return {{textField, text}};
}

void processPresence(const QJsonValue&) {}

} // namespace

std::optional<ChannelNotice> ChannelNotice::parse(const QString& text)
{
    for (const Kind kind :
         {Kind::Chat, Kind::Invite, Kind::ChatAccept, Kind::InviteAccept, Kind::NewMessage}) {
        const QString marker = markerOf(kind);
        const qsizetype start = text.indexOf(marker);
        if (start < 0)
            continue;

        const QString rest = text.mid(start + marker.size());
        const qsizetype colon = rest.indexOf(':');
        if (colon < 0)
            return std::nullopt;
        return ChannelNotice{kind, rest.left(colon), rest.mid(colon + 1)};
    }
    return std::nullopt;
}

QString ChannelNotice::text() const
{
    return markerOf(kind) + first + ':' + second;
}

Channels::Channels(core::App& app)
    : chat(app.http, app.device.loop, app.settings.messaging, app.state.INPUTDEVICEID), state(app.state)
{}

void Channels::connect(std::function<void(const ChannelNotice&)> dispatchNotice)
{
    const auto onMessage = [dispatchNotice = std::move(dispatchNotice)](const QJsonValue& message) {
        if (const auto notice = ChannelNotice::parse(formatReceivedText(message).value_or("")))
            dispatchNotice(*notice);
    };
    chat.subscribe(lifetime,
                   {.channel = CHAT_CHANNEL, .onMessage = onMessage, .onPresence = processPresence});
}

void Channels::send_a_message(const ChannelNotice& notice)
{
    chat.publish(lifetime, CHAT_CHANNEL, channelMessage(notice.text()));
}

void Channels::here_now()
{
    chat.hereNow(lifetime, CHAT_CHANNEL);
}

void Channels::announce()
{
    send_a_message({Kind::ChatJoin, state.INPUTNICKNAME.value_or("GUEST"), state.INPUTDEVICEID});
}

void Channels::connectPrivate(const core::Value& channel, std::function<void(const QString&)> onLine)
{
    // All channels share one request, which strangers could otherwise lengthen until it is refused.
    if (PRIVATE_CHANNEL && PRIVATE_CHANNEL != channel)
        chat.unsubscribe(*PRIVATE_CHANNEL);

    // The name comes from other members, who must not be able to take the notices' place with it.
    PRIVATE_CHANNEL = channel == CHAT_CHANNEL ? std::nullopt : channel;
    if (!PRIVATE_CHANNEL)
        return;

    const auto onMessage = [onLine = std::move(onLine)](const QJsonValue& message) {
        if (const auto line = formatReceivedText(message); line && onLine)
            onLine(*line);
    };
    chat.subscribe(lifetime, {.channel = *channel, .onMessage = onMessage});
}

void Channels::send_a_message_private(const QString& line, Callback onNotSent)
{
    lastSentLine = line;
    // On no channel, as on any that the service does not allow, the publication fails without being sent.
    chat.publish(lifetime, PRIVATE_CHANNEL.value_or(""), channelMessage(line),
                 [onNotSent = std::move(onNotSent)](bool sent) {
                     if (!sent)
                         onNotSent();
                 });
}

std::vector<TextLimit> Channels::lineLimits() const
{
    return {chat.publishLimit(PRIVATE_CHANNEL.value_or(""), textField), receivedTextLimit()};
}

} // namespace screens
