/*
 * Provides extra panels and backend requests that a main screen carries as its releaseParts,
 * reached through unopened(). The dialogs share openDialog for the frame and addDialogButton for
 * the buttons, placed by shares of the whole screen. Inviters gather in a member list that the
 * Invites panel later draws, while the mailbox, profile and channel methods send requests and,
 * where they use the reply, handle it in a callback.
 */
#include "releases/unopened.h"

namespace releases {

using namespace controls;
using namespace core;
using namespace platform;
using namespace screens;

namespace {

constexpr auto mailBoxClass = "MailBox";

} // namespace

// The reference cast throws std::bad_cast when the screen's parts are of another type, so call it
// just for screens whose release supplies an Unopened.
Unopened& unopened(const MainScreen& screen)
{
    return dynamic_cast<Unopened&>(*screen.releaseParts);
}

QRectF frameBelowTitle(const Panel& panel)
{
    return {panel.titleLine().bottomLeft(), panel.body().bottomRight()};
}

// closeAt counts in shares of the whole screen, not of the panel: {0.85, 0.27} puts the X's right
// edge at 85% of the width plus a third of largefont, and at 27% of the height.
Panel& Unopened::openDialog(const QString& title, double widthShare, QPointF closeAt)
{
    Panel& dialog = overlays.openPanel({.title = title,
                                        .kind = OverlayKind::Blocking,
                                        .size = QSizeF(widthShare * sizes.W, 0.5 * sizes.H),
                                        .titleCentre = 0.3 * sizes.H,
                                        .titleInset = sizes.largefont / 2});
    widget
        .newButton(dialog, {.label = release.look.panel.closeLabel,
                            .textOnly = true,
                            .fontSize = release.look.panel.closeFontSize,
                            .font = titleButtonFont,
                            .labelColor = Qt::red,
                            .onRelease = [&dialog] { dialog.removeSelf(); }})
        .place(anchor::right, {closeAt.x() * sizes.W + sizes.largefont / 3, closeAt.y() * sizes.H});
    return dialog;
}

void Unopened::addDialogButton(Panel& dialog, const QString& label, double widthShare, double heightOnScreen,
                               Callback next)
{
    const double width = widthShare * sizes.W;
    // Fits the font to the button less a margin on each side; a share of 0.25 on a screen 400 wide
    // leaves 100 minus two margins.
    const TextOptions fitted = shrunkToWidth(
        {.text = label, .fontSize = sizes.largefont, .weight = QFont::Light}, width - 2 * sizes.panelMargin);
    // The dialog is removed before next is called; an empty next, as for CANCEL and DONE, makes
    // the button a plain close.
    const auto onRelease = [&dialog, next = std::move(next)] {
        dialog.removeSelf();
        if (next)
            next();
    };
    widget
        .newButton(dialog, {.label = label,
                            .defaultFile = "images/button.png",
                            .width = width,
                            .height = sizes.largefont,
                            .fontSize = fitted.fontSize,
                            .labelColor = Qt::white,
                            .onRelease = onRelease})
        .place(anchor::centre, {sizes.W / 2, heightOnScreen * sizes.H});
}

void Unopened::showLoginPanel()
{
    if (overlays.overlayIsOpen())
        return;

    Panel& dialog = openDialog("LOG IN TO CONTINUE", 0.8, {0.85, 0.27});
    addDialogButton(dialog, "CREATE NEW ACCOUNT", 0.75, 0.45,
                    [this] { parts.accountScreens.startCreateAccount(); });
    addDialogButton(dialog, "LOG IN", 0.25, 0.55, [this] { parts.accountScreens.startLogin(); });
    addDialogButton(dialog, "CANCEL", 0.25, 0.65);
}

void Unopened::showSettings()
{
    if (overlays.overlayIsOpen())
        return;

    Panel& dialog = openDialog("SETTINGS", 0.7, {0.8, 0.27});
    TextOptions note = bold("We will adjust app settings here. ", sizes.largefont);
    note.width = 0.6 * sizes.W;
    note.align = Qt::AlignHCenter;
    dialog.add<Text>(note).place(anchor::centre, dialog.backing().center());
    addDialogButton(dialog, "DONE", 0.25, 0.65);
}

// A member counts as an inviter when the own nickname stands in that member's decoded list. A list
// that does not decode counts as empty, and a member without a username is passed over.
void Unopened::collectInviters()
{
    for (const UserRecord& member : state.APPUSERDATA.everyone()) {
        for (const QString& invited : decodeNames(member.invited).value_or(QStringList())) {
            if (invited == state.INPUTNICKNAME && member.username)
                invitedMeList << *member.username;
        }
    }
}

// Stays shut while the terms, an earlier Invites panel or the messages list is up. The rows come
// from the names collected so far, so collectInviters has to run first.
void Unopened::displayInvites()
{
    if (parts.terms.isShown() || invitesGroup || parts.messages.isOpen())
        return;

    invitesGroup = overlays.openPanel({.title = "Invites",
                                       .layout = {PanelLayout::BelowTopBar, PanelLayout::Inset},
                                       .closesWithAccount = true,
                                       .onClose = [this] { slideOut(invitesGroup); }});
    auto& list = widget.newTableView(
        *invitesGroup, {.frame = frameBelowTitle(*invitesGroup), .onRowRender = [this](RowView& row) {
                            drawMemberRow(state, sizes, parts.photos, row);
                        }});
    for (const QString& username : std::as_const(invitedMeList))
        list.insertRow(plainRow(sizes.memberRowHeight, username));
    invitesGroup->slideIn();
}

void Unopened::updateHeadline()
{
    parts.textPopup.startUpdateText(
        {.popupTitle = "Headline", .value = &SharedState::INPUTHEADLINE, .isMultiline = true}, {});
}

void Unopened::createMailBox()
{
    QJsonObject newMsg{{"msgTxt", "Set up message"}, {"msgRead", false}};
    setField(newMsg, "sender", state.INPUTOBJECTID);

    // The new id reaches the state first, and the profile update follows. A missing response
    // becomes an empty object, which has no objectId, so nothing is stored then.
    const auto onCreated = [this](const BackendEvent& event) {
        if (const Value objectId = textField(event.response.value_or(QJsonObject()), "objectId")) {
            app.stores.store(&SharedState::INPUTMAILID, objectId);
            parts.profile.updateUserInfo(OnFailure::KeepQuiet);
        }
    };
    app.parse.createObject(app.account, mailBoxClass, {{"newMsg", newMsg}}, lifetime.guard(onCreated));
}

void Unopened::readMailBox()
{
    if (state.INPUTMAILID)
        app.parse.getObject(app.account, mailBoxClass, *state.INPUTMAILID, {});
}

void Unopened::updateNameAndHeight()
{
    if (!state.isLoggedIn())
        return;

    QJsonObject fields;
    setField(fields, "name", state.INPUTNAME);
    setField(fields, "height", state.INPUTHEIGHT);
    // A body that is not JSON raises no alert. Otherwise the reply's "error" text is shown, or the
    // success text when there is none.
    parts.profile.putOwnRecord(app.account, fields, lifetime.guard([this](const HttpReply& reply) {
        if (const auto body = reply.json())
            alert.tell("", textField(*body, "error").value_or("Your Quorvane data has been updated!"));
    }));
}

void Unopened::disconnect(const QString& channel)
{
    parts.channels.chat.unsubscribe(channel);
}

// A successful read replaces the stored messages; a reply without an array keeps the earlier ones,
// through value_or(history).
void Unopened::detailedHistory(const QString& channel, int count, bool reverse)
{
    parts.channels.chat.history(
        lifetime, channel, count, reverse,
        [this](const std::optional<QJsonArray>& messages) { history = messages.value_or(history); });
}

} // namespace releases
