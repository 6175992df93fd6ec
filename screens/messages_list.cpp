/*
 * Shows the member's mail as a sliding list and opens a tapped message in full above it. Opening
 * the inbox and refreshing it both end in slideInWithMail, which builds a table whose row
 * callbacks share one copy of the mail. A tap leads to displayFullMessage, which stores the
 * sender's username both in the shared viewedUsername and in senderUsername, so that replyMessage
 * can put it back before the chat opens. The panel handles double as state: they read as empty
 * once a panel is gone, and refresh decides by them whether there is anything to do.
 */
#include "screens/messages_list.h"

#include "screens/account_screens.h"
#include "screens/alert_overlay.h"
#include "screens/chat_screen.h"
#include "screens/kit/rows.h"
#include "screens/logic/text_rules.h"
#include "screens/release.h"
#include "screens/terms_gate.h"
#include "screens/web_popup.h"

namespace screens {

using namespace controls;
using namespace platform;

namespace {

constexpr qsizetype previewBytes = 130;
constexpr double rowInset = 10;
// Of a line of text, the part above its letters and below them, and the whole line, in font sizes.
constexpr double leadingShare = 0.15;
constexpr double lineShare = 1.2;

} // namespace

void MessagesList::openMessages()
{
    // The terms are tested first, so no login is asked for while they are shown.
    if (parts.terms.isShown() || !parts.accountScreens.requireLogin())
        return;

    overlays.clearAll();
    // Runs before the mail is looked at, and so also when there is none and only the alert
    // appears.
    parts.inboxOpened();
    if (parts.mailbox.mailMessages().isEmpty())
        return alert.tell("", "You haven't received any messages .");
    displayMessages();
}

void MessagesList::refresh()
{
    if (displayFullMessageGroup || !inviteGroup)
        return;

    // The panel itself stays, hidden and without its table, until slideInWithMail fills it and
    // shows it again.
    inviteView.remove();
    inviteGroup->setVisible(false);
    // Above the badge that has just risen, but beneath a reply that is being written.
    inviteGroup->toFront();
    parts.chat.toFront();
    // Drops a slide-in that is still waiting, so that refreshes in quick succession end in one.
    reopening.restart();
    // Guarded by the panel's lifetime because slideInWithMail dereferences inviteGroup, and the
    // list may be closed during the wait.
    app.device.loop.after(reopening, settleTime,
                          inviteGroup->lifetime().guard([this] { slideInWithMail(); }));
}

void MessagesList::displayMessages()
{
    inviteGroup = overlays.openPanel({.title = "Messages",
                                      .layout = release.look.messages,
                                      .closesWithAccount = true,
                                      .blocksTouches = false,
                                      .onClose = [this] { slideOut(inviteGroup); }});
    slideInWithMail();
}

void MessagesList::slideInWithMail()
{
    // The rows keep the mail that they were made from, whatever arrives meanwhile.
    const QList<MailMessage> mail = parts.mailbox.mailMessages();
    // Row indexes count from one and the mail from zero, so row 1 shows mail.at(0).
    inviteView = widget.newTableView(
        *inviteGroup,
        {.frame = release.messages.listFrame(*inviteGroup),
         .onRowRender = [this, mail](RowView& row) { messageRender(row, mail.at(row.index() - 1)); },
         .onRowTouch =
             onRowChosen([this, mail](RowView& row) { displayFullMessage(mail.at(row.index() - 1)); })});

    // No row may be taller than the room under the title. With an icon size of 40 and 150 of room,
    // a message with text wants 180 and gets 150, while one without gets its 100.
    const double tallestRow = inviteGroup->backing().bottom() - inviteGroup->titleLine().bottom();
    for (const MailMessage& message : mail)
        inviteView->insertRow(plainRow(std::min((message.msgTxt ? 4.5 : 2.5) * sizes.iconSize, tallestRow)));
    inviteGroup->setVisible(true);
    inviteGroup->slideIn();
}

void MessagesList::drawSender(Group& parent, const core::UserRecord& sender, const QRectF& area,
                              double nameTop)
{
    // With an icon size of 40 and a margin of 10, the photo spans 10 to 90 and textInset() is 100,
    // which leaves one margin between photo and name.
    const QPointF corner = area.topLeft() + QPointF(sizes.panelMargin, sizes.panelMargin);
    addPhoto(parent, parts.photos.cachedPhoto(sender.objectId), {corner, square(2 * sizes.iconSize)});
    if (sender.displayname) {
        TextOptions name = bold(*sender.displayname, sizes.mediumfont, Qt::black);
        name.maxWidth = area.width() - textInset() - sizes.panelMargin;
        parent.add<Text>(name).setPosition({textInset(), area.top() + nameTop});
    }
}

void MessagesList::messageRender(RowView& row, const MailMessage& message)
{
    // A message from someone who is not in the member list leaves its row blank but keeps its
    // place, so that row indexes still match the mail.
    const core::UserRecord* sender = state.APPUSERDATA.withObjectId(message.sender);
    if (!sender)
        return;

    // A text that needs all of its height rises, and the name with it, so that neither leaves the row.
    double nameTop = rowInset;
    if (const core::Value text = message.shownText()) {
        auto& drawn = row.add<Text>(shrunkToFit({.text = firstBytes(*text, previewBytes),
                                                 .fontSize = sizes.mediumfont,
                                                 .color = Qt::blue,
                                                 .width = row.width() - textInset() - 2 * sizes.panelMargin,
                                                 .maxHeight = std::min(4 * sizes.iconSize, row.height())}));
        // With an icon size of 40, a margin of 10 and a row of 180, a text 60 high sits at the
        // usual 40, but one 160 high has to start at 20.
        const double top =
            std::min(rowInset + sizes.iconSize / 2 + sizes.panelMargin, row.height() - drawn.height());
        drawn.setPosition({textInset(), top});
        // The blank strips below the name's letters and above the text's may overlap, hence
        // leadingShare of both fonts. With both at 20 and the text at 20, the name goes to 20 + 6
        // - 24 = 2 instead of 10.
        nameTop = std::min(nameTop, top + leadingShare * (drawn.options().fontSize + sizes.mediumfont) -
                                        sizes.mediumfont * lineShare);
    }
    drawSender(row, *sender, {QPointF(), row.size()}, nameTop);
}

void MessagesList::displayFullMessage(const MailMessage& message)
{
    // At most one message is open in full, so an earlier one goes first.
    displayFullMessageGroup.remove();
    Panel& panel = overlays.openPanel({.layout = {PanelLayout::BelowTopBar, PanelLayout::Inset},
                                       .kind = release.messages.fullMessageKind,
                                       .closesWithAccount = true,
                                       .fill = Qt::white,
                                       .onClose = [this] { closeFullMessage(); }});
    displayFullMessageGroup = panel;

    // Placed before the text, because the page below is measured down to this button.
    auto& reply = buttons.red(panel, "Reply", [this] { replyMessage(); });
    reply.place(anchor::bottom, {sizes.W / 2, panel.body().bottom() - sizes.panelMargin});

    // A reply to someone who is not listed has no recipient, rather than the member viewed before.
    const core::UserRecord* sender = state.APPUSERDATA.withObjectId(message.sender);
    parts.viewedUsername = senderUsername = sender ? sender->username : std::nullopt;
    if (sender)
        drawSender(panel, *sender, panel.backing().adjusted(0, 0, -1.25 * sizes.iconSize, 0),
                   sizes.iconSize / 2);

    if (const core::Value text = message.shownText()) {
        // The page starts one margin below the photo, which ends at a margin plus two icon sizes,
        // and stops one margin short of the reply button.
        const QRectF page(QPointF(0, panel.backing().top() + textInset()),
                          QPointF(sizes.W, reply.y() - sizes.panelMargin));
        parts.webPopup.initWebPopup(panel, page, text, PageKind::Message);
    }
    // Reported for a message without text too, although no page is opened for it.
    parts.mailbox.updateMailBox(message.objectId);
}

// Serves both the panel's own closing and a reply. The page is cancelled before the panel starts
// to slide, whether or not this message had one.
void MessagesList::closeFullMessage()
{
    parts.webPopup.cancel();
    slideOut(displayFullMessageGroup);
}

void MessagesList::replyMessage()
{
    // A profile may have been viewed over the message since it opened.
    parts.viewedUsername = senderUsername;
    closeFullMessage();
    parts.chat.openCompose();
}

} // namespace screens
