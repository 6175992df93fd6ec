/*
 * Runs the compose screen and the live chat, which share one panel handle, so that opening either
 * removes the other. Both set recipient first and then go through open, which also cancels a live
 * chat that is still waiting to open. In compose, the field's listener stores the text as a draft
 * until sending or closing blanks it. In a live chat, a sent line waits in awaitedLines and
 * reaches the transcript when it comes back through showChatLine; one that fails moves to
 * unsentLines and from there into the empty field.
 */
#include "screens/chat_screen.h"

#include "screens/about_screen.h"
#include "screens/alert_overlay.h"
#include "screens/profile_view.h"

namespace screens {

using namespace platform;

// Removes the old panel without closeChatScreen, which would blank the draft of the current
// recipient. The options set here override those of the caller.
Panel& ChatScreen::open(PanelOptions options)
{
    pendingChat.restart();
    parts.profileView.closeProfileView();
    // A document lies above the scene, where it would hide the field that is about to take the keys.
    parts.about.handleDocumentCancelEvent();
    removeChatGroup();

    options.kind = OverlayKind::Blocking;
    options.closesWithAccount = true;
    options.titleSize = sizes.smallfont;
    options.onClose = [this] { closeChatScreen(); };
    chatGroup = overlays.openPanel(options);
    return *chatGroup;
}

void ChatScreen::closeChatScreen()
{
    pendingChat.restart();
    app.device.keyboard.dropFocus();
    removeChatGroup();
    // Comes last, so that it overwrites whatever the field's listener may store while the focus
    // drops.
    keepDraft("");
}

void ChatScreen::removeChatGroup()
{
    chatGroup.remove();
    // What comes back of the lines of that chat goes to no other.
    liveChat.restart();
    unsentLines.clear();
    awaitedLines.clear();
}

// Does nothing without a recipient. A live chat has none, so its closing leaves the drafts alone.
void ChatScreen::keepDraft(const QString& text)
{
    if (recipient)
        parts.mailbox.setDraft(recipient->objectId, text);
}

void ChatScreen::toFront()
{
    if (chatGroup)
        chatGroup->toFront();
}

void ChatScreen::openCompose()
{
    // The record is copied, so the recipient stays the same if the directory changes while the
    // member writes. For an unlisted username the screen still opens, with a blank name, and SEND
    // does nothing.
    const core::UserRecord* listed = state.APPUSERDATA.withUsername(parts.viewedUsername);
    recipient = listed ? std::optional(*listed) : std::nullopt;
    parts.channels.connectPrivate(recipient ? core::Value(recipient->objectId) : std::nullopt);

    // One string serves both the button and the title's inset, which is as wide as the label drawn
    // at the left of the title line.
    const QString sendLabel = "SEND";
    Panel& panel = open(
        {.title = "Message to " + (recipient ? recipient->displayname.value_or(" ") : " "),
         .titleInset =
             textSize({.text = sendLabel, .fontSize = sizes.largefont, .weight = titleButtonFont}).width()});
    widget
        .newButton(panel, {.label = sendLabel,
                           .textOnly = true,
                           .fontSize = sizes.largefont,
                           .font = titleButtonFont,
                           .labelColor = Qt::red,
                           .onRelease = [this] { send(); }})
        .place(anchor::left, {sizes.panelMargin, panel.titleLine().center().y()});

    chatField = panel.add<TextInput>(
        app.device.keyboard,
        TextInputOptions{.size = {0.9 * sizes.menuwidth, 2 * sizes.iconSize},
                         .text = recipient ? parts.mailbox.resumeDraft(recipient->objectId) : "",
                         .isMultiline = true,
                         .listener = [this](InputPhase, TextInput& field) { keepDraft(field.text()); }});
    chatField->place(anchor::centre, {sizes.W / 2, panel.backing().top() + 3 * sizes.iconSize});
    app.device.keyboard.setFocus(*chatField);
}

void ChatScreen::send()
{
    if (!recipient)
        return;

    // The text has to be read before closeChatScreen removes the field. The screen does not wait
    // for the outcome; a failure is reported as a loss.
    parts.mailbox.sendMessage(*recipient, chatField->text(),
                              [this] { alert.reportLoss("Your message could not be sent."); });
    closeChatScreen();
}

void ChatScreen::openLiveChat(const ChannelNotice& notice)
{
    // Without this, closing the chat would blank the draft of the last compose screen.
    recipient.reset();
    // Both sides name the same channel: the member who asked, then the member who accepted.
    parts.channels.connectPrivate(notice.second + notice.first,
                                  [this](const QString& line) { showChatLine(line); });

    // The title names whichever of the two is not the own nickname.
    Panel& panel = open(
        {.title = "Chatting with " + (notice.first == state.INPUTNICKNAME ? notice.second : notice.first),
         .layout = {PanelLayout::WholeScreen},
         .titleCentre = 0.07 * sizes.H});
    transcript = panel.add<Transcript>(
        widget, QRectF(0.05 * sizes.W, 0.1 * sizes.H, 0.9 * sizes.W, 0.25 * sizes.H), sizes);

    chatField = panel.add<TextInput>(app.device.keyboard,
                                     TextInputOptions{.size = {0.7 * sizes.W, sizes.largefont},
                                                      .limits = parts.channels.lineLimits(),
                                                      .listener = [this](InputPhase phase, TextInput& field) {
                                                          onLineInput(phase, field);
                                                      }});
    chatField->place(anchor::centre, {sizes.W / 2, 0.4 * sizes.H});
    app.device.keyboard.setFocus(*chatField);
}

void ChatScreen::openLiveChatSoon(const ChannelNotice& notice)
{
    // Drops an opening that still waits, so that the newest notice wins.
    pendingChat.restart();
    app.device.loop.after(pendingChat, {}, [this, notice] {
        const core::Value& me = state.INPUTNICKNAME;
        // Compared with the nickname at the time of opening, so a notice for an account that has
        // since been left opens nothing.
        if (state.isLoggedIn() && (notice.first == me || notice.second == me))
            openLiveChat(notice);
    });
}

void ChatScreen::onChatRequestComplete(const ChannelNotice& request)
{
    // Connects this side to the private channel before the other side hears of the acceptance. The
    // two names are passed on in the same order, because the channel name depends on it: with
    // first "bob" and second "ann" both sides get "annbob".
    openLiveChat(request);
    parts.channels.send_a_message({ChannelNotice::Kind::ChatAccept, request.first, request.second});
}

void ChatScreen::onLineInput(InputPhase phase, TextInput& field)
{
    if ((phase != InputPhase::Ended && phase != InputPhase::Submitted) || field.text().isEmpty())
        return;

    // The line shows when the service brings it back.
    const QString line = field.text();
    // The cap drops the oldest entry when a 101st is added; should that line still come back, it
    // no longer counts as own.
    awaitedLines << line;
    if (awaitedLines.size() > mostAwaitedLines)
        awaitedLines.removeFirst();
    // Bound to this chat, so that a late failure cannot put the line into the field of the next
    // one.
    const auto keepUnsent = liveChat.guard([this, line] {
        awaitedLines.removeOne(line);
        unsentLines << line;
        offerUnsentLine();
    });
    // Bound to the whole screen instead, so that a failure is reported even after the chat has
    // closed, though not to another account that has logged in since.
    parts.channels.send_a_message_private(line,
                                          lifetime.guard([this, keepUnsent, sender = state.INPUTOBJECTID] {
                                              if (!state.isAnotherLoggedIn(sender))
                                                  alert.reportLoss("Your chat line could not be sent.");
                                              keepUnsent();
                                          }));
    // The field must be emptied first, as a waiting line goes only into an empty one. With "a" and
    // "b" unsent, the field now takes "a", and "b" waits for the next send.
    field.setText("");
    offerUnsentLine();
}

void ChatScreen::offerUnsentLine()
{
    // What the member has typed since stays; the line waits until it has been sent.
    if (chatField && chatField->text().isEmpty() && !unsentLines.isEmpty())
        chatField->setText(unsentLines.takeFirst());
}

// Each returning line uses up one awaited entry, so after "hi" was sent twice, two returns count
// as own and a third does not. The entry goes even when there is no transcript to show the line.
void ChatScreen::showChatLine(const QString& line)
{
    // The colour is decided as the line comes, though it may show a few frames later.
    const bool isOwn = awaitedLines.removeOne(line);
    if (transcript)
        transcript->add(line, line == parts.channels.lastSentLine ? Qt::blue : Qt::black, isOwn);
}

} // namespace screens
