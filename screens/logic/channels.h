#pragma once

#include "core/app.h"

namespace screens {

/// What one copy of the app tells the others on the public channel, as "KIND:first:second".
struct ChannelNotice {
    enum class Kind {
        /// The member's username or "GUEST", and the device id. No copy acts on it.
        ChatJoin,
        /// Who is asked, and who asks.
        Chat,
        Invite,
        /// Who accepts, and who had asked.
        ChatAccept,
        InviteAccept,
        /// The objectId of the recipient, and nothing.
        NewMessage,
    };

    /// Finds a notice that calls for action anywhere in a text.
    static std::optional<ChannelNotice> parse(const QString& text);
    QString text() const;

    Kind kind;
    QString first;
    QString second;
};

/// The main screen's use of the messaging service. Nothing is sent twice, and only the outcome of a chat line
/// is looked at.
class Channels {
public:
    /// The channel that every copy listens to.
    static constexpr auto CHAT_CHANNEL = "my_channel";

    explicit Channels(core::App& app);

    /// Listens to the public channel.
    void connect(std::function<void(const ChannelNotice&)> dispatchNotice);
    void send_a_message(const ChannelNotice& notice);
    void here_now();

    /// Tells the other copies that this one is there.
    void announce();

    /// Listens to a channel as the private one, or to none, in place of the one before.
    void connectPrivate(const core::Value& channel, std::function<void(const QString& line)> onLine = {});
    /// Publishes a line on the private channel, and calls back if the service did not take it, or if there is
    /// no private channel.
    void send_a_message_private(const QString& line, platform::Callback onNotSent);

    /// What a line of the private channel may hold, so that the service carries it and it comes back whole.
    std::vector<platform::TextLimit> lineLimits() const;

    platform::MessagingClient chat;
    core::Value PRIVATE_CHANNEL;
    core::Value lastSentLine;

private:
    const core::SharedState& state;
    platform::Lifetime lifetime;
};

} // namespace screens
