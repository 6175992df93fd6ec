#pragma once

#include "screens/kit/transcript.h"
#include "screens/logic/channels.h"
#include "screens/logic/mailbox.h"
#include "screens/overlay.h"

namespace screens {

class AboutScreen;
class ProfileView;

/// The compose screen and the live chat, of which one at most is open. Each shows and goes at once.
class ChatScreen : Overlay {
public:
    struct Parts {
        ProfileView& profileView;
        AboutScreen& about;
        Mailbox& mailbox;
        Channels& channels;
        /// Whom a new message goes to.
        const core::Value& viewedUsername;
    };

    ChatScreen(const OverlayKit& kit, Parts parts) : Overlay(kit), parts(parts) {}

    /// Opens the screen on which a message to the viewed member is written. Only SEND and CLOSE end that
    /// text; when the screen goes in any other way, the next one for that member starts with it.
    void openCompose();

    /// Opens the live chat between the two members of a chat request or of its acceptance. Its field takes
    /// the longest line that the service carries and that comes back whole. A line that is not sent is said,
    /// and comes back to the field of that chat once the field is empty.
    void openLiveChat(const ChannelNotice& notice);

    /// Opens the live chat that a notice asks for after the present event, so that of a burst of them only
    /// the last is built. It is not opened if the member has moved on to another screen or account by then.
    void openLiveChatSoon(const ChannelNotice& notice);

    /// Accepts the chat request that a notice brought.
    void onChatRequestComplete(const ChannelNotice& request);

    void toFront();

private:
    Panel& open(PanelOptions options);
    void closeChatScreen();
    void removeChatGroup();
    void keepDraft(const QString& text);
    void send();
    void onLineInput(platform::InputPhase phase, platform::TextInput& field);
    void offerUnsentLine();
    void showChatLine(const QString& line);

    /// Whom the compose screen writes to, if anyone.
    std::optional<core::UserRecord> recipient;
    platform::Handle<Panel> chatGroup;
    platform::Handle<platform::TextInput> chatField;
    platform::Handle<Transcript> transcript;
    /// Ends when the chat that a notice asked for is opened, or another screen takes its place first.
    platform::Lifetime pendingChat;
    /// Lasts while one live chat is open.
    platform::Lifetime liveChat;
    /// The lines of that chat that were not sent, oldest first, which wait for its field to be empty.
    QStringList unsentLines;
    /// The lines that the member sent in that chat, oldest first, until the service brings them back; far
    /// more than a member sends before the first comes back.
    QStringList awaitedLines;
    static constexpr qsizetype mostAwaitedLines = 100;

    Parts parts;
};

} // namespace screens
