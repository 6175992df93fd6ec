/*
 * Shows one member's profile as a column that slides in at the right, under a bar that stays
 * still. openProfileView stores the username in the shared viewedUsername, then draws photo,
 * facts, About Me text and side buttons into one group, the later ones on top. Most buttons pass
 * through a login check and a question before they act. Names go into the user's own lists through
 * parts.profile, notices to other members through parts.channels. The groups' handles stay set
 * until the closing slide ends, and isOpen goes by them.
 */
#include "screens/profile_view.h"

#include "screens/account_screens.h"
#include "screens/alert_overlay.h"
#include "screens/chat_screen.h"
#include "screens/flag_screen.h"
#include "screens/logic/text_rules.h"
#include "screens/photo_grid.h"
#include "screens/release.h"

namespace screens {

using namespace core;
using namespace platform;

namespace {

// The order is the layout: addSideButton multiplies the slot by the button pitch, so the flag is
// lowest and the chat button highest.
enum Slot { FlagSlot, RemoveSlot, InviteSlot, FavouriteSlot, ChatSlot };

constexpr QColor bandFill = grey(0, 128);
constexpr double lowestButtonCentre = 50;
constexpr double buttonGap = 20;

/// A text on one of the bands. Its shadow keeps even red legible over a pale photo.
TextOptions bandText(const QString& text, double fontSize, QColor color)
{
    TextOptions options = bold(text, fontSize, color);
    options.emboss = Emboss{.highlight = grey(0, 160), .shadow = Qt::black};
    return options;
}

/// The service is never asked who is there, so a live chat is never requested.
bool userIsOnline(const Value& /*username*/)
{
    return false;
}

} // namespace

void ProfileView::openProfileView(const UserRecord& member)
{
    // Returning before viewedUsername is written keeps an open view and its buttons on the same
    // member.
    if (overlays.overlayIsOpen())
        return;

    // Set before the buttons are made, because confirmed copies the username at that moment.
    parts.viewedUsername = member.username;
    displayprofileGroup = overlays.addOverlay(sceneGroup, OverlayKind::Blocking);
    displayprofileGroup->onTouch(blockTouchListener);
    buildBar(member);

    const QRectF column = bodyFrame();
    drawPhoto(member, column);
    drawFacts(member, column);
    drawAbout(member, column);

    refreashChatButton();
    addSideButton(
        FavouriteSlot, "images/Profile_Favourites.png",
        confirmed("Add to Favourites", "Would you like to add this profile to your Favourites?",
                  [this](const QString& name) { parts.profile.addName(&SharedState::INPUTLIKED, name); }));
    addSideButton(InviteSlot, "images/Profile_InviteToWorkout.png",
                  confirmed("Invite to Workout", "Would you like to invite this person to Workout?",
                            [this](const QString& name) { invite(name); }));
    addSideButton(RemoveSlot, "images/Profile_Trash.png",
                  confirmed("Remove this Profile", "Would you like to remove this profile from view?",
                            [this](const QString& name) { removeFromView(name); }));
    addSideButton(FlagSlot, "images/FlagUser.png", [this] {
        alert.ask("", "Flag this account for inappropriate content?", [this] { parts.flag.flagUser(); });
    });

    // All was drawn at its final screen position with the group at x 0. Moving the group one
    // screen width to the right hides it, and sliding back to 0 puts each part where it was drawn.
    displayprofileGroup->setX(sizes.W);
    overlays.slide(*displayprofileGroup, column, {.x = 0, .time = slideTime});
}

void ProfileView::closeProfileView()
{
    if (!displayprofileGroup)
        return;

    // Both handles are emptied only when the slide ends, so until then isOpen is still true and
    // the bar still covers the top.
    overlays.slide(*displayprofileGroup, bodyFrame(), {.x = sizes.W, .time = slideTime, .onComplete = [this] {
                                                           displayprofileGroup.remove();
                                                           displayprofileBarGroup.remove();
                                                       }});
}

QRectF ProfileView::bodyFrame() const
{
    // With W 400, H 800, profilewidth 300 and barHeight 60, the column starts at (100, 60) and is
    // 300 by 740, so it ends at the screen's right and bottom edges.
    return {sizes.W - sizes.profilewidth, sizes.barHeight, sizes.profilewidth, sizes.H - sizes.barHeight};
}

void ProfileView::buildBar(const UserRecord& member)
{
    // The bar has a group of its own because the slides move displayprofileGroup. Within that
    // group it would travel with the column.
    Group& bar = overlays.addOverlay(sceneGroup, OverlayKind::Blocking);
    displayprofileBarGroup = bar;
    bar.add<Rect>(QRectF(0, 0, sizes.W, sizes.barHeight), release.look.panel.fill)
        .onTouch(blockTouchListener);
    buttons.image(bar, "images/Home_Back.png", release.look.backButtonSize, [this] { closeProfileView(); })
        .place(anchor::centre, {sizes.topbar / 2, sizes.barCentre});
    if (member.displayname) {
        TextOptions name = bold(*member.displayname, sizes.largefont, Qt::red);
        name.maxWidth = 0.75 * sizes.W;
        const QPointF place(sizes.W - sizes.panelMargin, sizes.barCentre);
        // The fitted text may arrive some frames later. So place is captured by value, while bar
        // is held by reference and the work is tied to the bar's lifetime.
        fitInParts(texts, bar.lifetime(), name, [&bar, place](const TextOptions& fitted) {
            bar.add<Text>(fitted).place(anchor::right, place);
        });
    }
}

void ProfileView::drawPhoto(const UserRecord& member, const QRectF& column)
{
    displayprofileGroup->add<Rect>(column, Qt::black);

    // A photo is scaled to the column's width: 600 by 900 in a column of 300 gives a height of
    // 450. One of 100 by 1000 would give 3000, but is held to 1600 on a screen 800 high. Without a
    // photo, a fixed height is used.
    const auto photo = parts.photos.mainPhoto(member.objectId);
    // A photo far taller than the screen is not decoded whole.
    const double height =
        photo ? std::min(column.width() * photo->size.height() / photo->size.width(), 2 * sizes.H)
              : sizes.profileheight - sizes.barHeight;
    addPhoto(*displayprofileGroup, photo, {column.topLeft(), QSizeF(column.width(), height)});
}

void ProfileView::drawFacts(const UserRecord& member, const QRectF& column)
{
    const double margin = sizes.panelMargin;
    const double linePitch = sizes.smallfont + margin;

    // The band lies partly beneath the bar. On a short screen it comes further down, to back both lines.
    const double bandBottom = std::max(sizes.topbar + 0.15 * sizes.H, column.top() + 2.75 * linePitch);
    // With topbar 80, barHeight 60 and a pitch of 30, a screen 800 high puts the band's bottom at
    // max(200, 142.5) = 200. At a height of 400 it is max(140, 142.5) = 142.5, still below the
    // second line at 120.
    displayprofileGroup->add<Rect>(
        boxAt(anchor::bottomLeft, {column.left(), bandBottom}, {column.width(), 0.3 * sizes.H}), bandFill);

    // Lines count from 1 and lie whole pitches below the column's top. The side chooses both the
    // anchor and the edge, and the width limit of half a column less the margin keeps left and
    // right texts apart. A missing fact leaves its line empty; the others do not move up.
    const auto write = [&](const QString& text, QColor color, Anchor side, int line) {
        TextOptions options = bandText(text, sizes.smallfont, color);
        options.maxWidth = column.width() / 2 - margin;
        const double x = side.x == 0 ? column.left() + margin : column.right() - margin;
        displayprofileGroup->add<Text>(options).place(side, {x, column.top() + line * linePitch});
    };
    if (member.age)
        write(withUnit(*member.age, " yo"), Qt::red, anchor::right, 1);
    if (member.height)
        write(withUnit(*member.height, " cm"), Qt::red, anchor::right, 2);
    if (member.postcode) {
        write("Gym Postcode", Qt::red, anchor::left, 1);
        write(*member.postcode, Qt::white, anchor::left, 2);
    }
}

void ProfileView::drawAbout(const UserRecord& member, const QRectF& column)
{
    const double bandHeight = release.look.lowerBandHeight + adHeight;
    displayprofileGroup->add<Rect>(
        boxAt(anchor::bottomLeft, column.bottomLeft(), {column.width(), bandHeight}), bandFill);
    if (!member.about)
        return;

    // Measured from the screen's height, as the band is. With H 800, a banner of 50 and a
    // mediumfont of 20, the live release's band is 310 high and starts at 490, and the label lies
    // at 510. A change to lowerBandHeight must keep the two in step.
    const QPointF label(column.left() + sizes.panelMargin, 0.7 * sizes.H - adHeight);
    displayprofileGroup->add<Text>(bandText("About Me", sizes.smallfont, Qt::red)).place(anchor::left, label);

    TextOptions about = bold(*member.about, sizes.smallfont);
    // The side buttons stand on the same band, so the text gives up their column as well as both
    // margins.
    about.width = column.width() - sideColumnWidth() - 2 * sizes.panelMargin;
    about.maxHeight = 0.28 * sizes.H - 2 * sizes.panelMargin;
    Group& group = *displayprofileGroup;
    const QPointF place = label + QPointF(0, sizes.smallfont);
    fitInParts(texts, group.lifetime(), about,
               [&group, place](const TextOptions& fitted) { group.add<Text>(fitted).setPosition(place); });
}

PushButton& ProfileView::addSideButton(int slot, const QString& image, Callback onRelease)
{
    const double side = std::ceil(sideColumnWidth() / 2);
    auto& button = buttons.image(*displayprofileGroup, image, side, std::move(onRelease));
    // A tablet's buttons are too large to be centred that low.
    const double lowest = sizes.H - adHeight - std::max(lowestButtonCentre, (side + buttonGap) / 2);
    button.place(anchor::centre, {sizes.W - sideColumnWidth() / 2, lowest - slot * (buttonGap + side)});
    return button;
}

Callback ProfileView::confirmed(const QString& title, const QString& question,
                                std::function<void(const QString&)> action)
{
    // The username is copied here, so the action still concerns this member if viewedUsername
    // changes while the question is open. Without a username, a yes does nothing.
    const auto onYes = [username = parts.viewedUsername, action = std::move(action)] {
        if (username)
            action(*username);
    };
    return [this, title, question, onYes] {
        if (parts.accountScreens.requireLogin())
            alert.ask(title, question, onYes);
    };
}

void ProfileView::refreashChatButton()
{
    if (!displayprofileGroup)
        return;

    // The answer picks the image and is also captured by the button, so the two agree. A change to
    // the accepted list has no effect on the button until this method runs again. The old button
    // goes first, or two would lie in the same slot.
    const bool isAccepted = parts.acceptedList.contains(parts.viewedUsername);
    chatButton.remove();
    chatButton = addSideButton(ChatSlot, isAccepted ? "images/Chat.png" : "images/gChat.png",
                               [this, isAccepted] { offerChat(isAccepted); });
}

void ProfileView::offerChat(bool isAccepted)
{
    if (!parts.accountScreens.requireLogin())
        return;

    if (!isAccepted) {
        alert.tell("CHAT", "User hasn't accepted invite request.");
    } else if (userIsOnline(parts.viewedUsername)) {
        parts.channels.send_a_message(
            {ChannelNotice::Kind::Chat, parts.viewedUsername.value(), state.INPUTNICKNAME.value_or("")});
        alert.tell("CHAT", "Sending chat request.");
    } else {
        alert.ask("", "Would you like to send a message?", [this] { parts.chat.openCompose(); });
    }
}

void ProfileView::invite(const QString& username)
{
    // The invited member hears of no invitation that the member is told was not saved.
    if (!parts.profile.hasRoomFor(&SharedState::INPUTINVITED, username))
        return;

    parts.channels.send_a_message({ChannelNotice::Kind::Invite, username, state.INPUTNICKNAME.value_or("")});
    parts.profile.addName(&SharedState::INPUTINVITED, username);
}

void ProfileView::removeFromView(const QString& username)
{
    // If the name is not stored, the member stays in the grid and the view stays open.
    if (!parts.profile.addName(&SharedState::INPUTDELETEUSER, username))
        return;

    app.user.deleteBlockedUser();
    // The view is not closed here but when rebuildAfter calls back.
    parts.grid.rebuildAfter(settleTime, [this] { closeProfileView(); });
}

void ProfileView::onAcceptComplete(const ChannelNotice& invitation)
{
    const QString& inviter = invitation.second;
    if (!parts.profile.hasRoomFor(&SharedState::INPUTACCEPTED, inviter))
        return;

    // The accepted list takes the inviter only when the profile did. The notice below goes out
    // either way, once hasRoomFor has agreed.
    if (parts.profile.addName(&SharedState::INPUTACCEPTED, inviter))
        parts.acceptedList.add(inviter);
    parts.channels.send_a_message({ChannelNotice::Kind::InviteAccept, invitation.first, inviter});
    // Comes last, because the button is drawn from the accepted list. It does nothing when no
    // profile is open.
    refreashChatButton();
}

} // namespace screens
