/*
 * Draws the bar in one scene group and the unread badge in a second, so that the badge can be
 * raised alone. build() fills the bar with buttons whose callbacks open the screens in parts, and
 * drawBadge() replaces the badge for each new count. setX() and slideTo() treat both groups alike,
 * which keeps the badge over its button while the bar moves.
 */
#include "screens/top_bar.h"

#include "screens/favourites_list.h"
#include "screens/messages_list.h"
#include "screens/profile_view.h"
#include "screens/release.h"
#include "screens/search_filter.h"
#include "screens/side_menu.h"

namespace screens {

using namespace platform;

namespace {

constexpr double buttonGap = 10;
constexpr int searchButton = 0;
constexpr int inboxButton = 1;
constexpr int favouritesButton = 2;
constexpr int largestFullSizeCount = 999;

} // namespace

TopBar::TopBar(const OverlayKit& kit, Parts parts)
    : Overlay(kit), parts(parts), topGroup(sceneGroup.add<Group>()), badgeGroup(sceneGroup.add<Group>())
{}

QPointF TopBar::buttonCentre(int index) const
{
    // Index 0 leaves one gap at the right edge. With W 320 and iconSize 40, the centres lie at
    // 290, 240 and 190, each 50 left of the one before.
    return {sizes.W + sizes.iconSize / 2 - (index + 1) * (sizes.iconSize + buttonGap), sizes.barCentre};
}

// Has to run only once, as it adds to topGroup without clearing it.
void TopBar::build()
{
    const Release::TopBar& look = release.topBar;
    topGroup->add<Rect>(QRectF(0, 0, sizes.W, sizes.barHeight), release.look.panel.fill);

    const QPointF menuCentre(sizes.topbar / 2, sizes.barCentre);
    const auto toggleMenu = [this] { parts.sideMenu.handleProfileEvent(); };
    widget
        .newButton(*topGroup, {.defaultFile = "images/Home_Menu.png",
                               .width = look.menuButtonWidth,
                               .height = sizes.iconSize,
                               .onRelease = toggleMenu})
        .place(anchor::centre, menuCentre);
    // A second, text-only button at the same centre shares the callback, so the width that reacts
    // can differ from that of the picture.
    widget
        .newButton(*topGroup, {.label = look.menuHitLabel,
                               .textOnly = true,
                               .width = look.menuHitWidth,
                               .height = sizes.iconSize,
                               .onRelease = toggleMenu})
        .place(anchor::centre, menuCentre);

    topGroup->add<Image>("logo.png", square(sizes.topbar))
        .place(anchor::centre, {std::ceil(1.5 * sizes.topbar), sizes.barCentre});

    const auto addButton = [&](int index, const QString& image, Callback onRelease) {
        buttons.image(*topGroup, image, look.buttonSize, std::move(onRelease))
            .place(anchor::centre, buttonCentre(index));
    };
    addButton(searchButton, "images/Home_Search.png", [this] { parts.search.openSearch(); });
    addButton(inboxButton, "images/Home_Inbox.png", [this] { parts.messages.openMessages(); });
    addButton(favouritesButton, "images/Home_Favourites.png", [this] { parts.favourites.openFavourites(); });
}

void TopBar::drawBadge(int unreadCount)
{
    // The old badge goes first, so a count of 0 leaves none.
    unreadBadge.remove();
    if (unreadCount == 0)
        return;

    const QPointF centre = buttonCentre(inboxButton) - QPointF(1, 1) * sizes.iconSize / 4;
    // 999 keeps the full font size and 1000 gets half of it, since the circle does not grow with
    // the number.
    const double fontSize = sizes.extrasmallfont / (unreadCount > largestFullSizeCount ? 2 : 1);
    unreadBadge = badgeGroup->add<Group>();
    unreadBadge->add<Circle>(centre, std::ceil(sizes.iconSize / 3), Qt::blue);
    unreadBadge->add<Text>(TextOptions{.text = QString::number(unreadCount), .fontSize = fontSize})
        .place(anchor::centre, centre);

    // The profile view's own bar covers this one, badge and all.
    if (!parts.profileView.isOpen())
        badgeGroup->toFront();
}

void TopBar::setX(double x)
{
    for (const auto& group : {topGroup, badgeGroup}) {
        // A slide still under way would go on moving the group away from x.
        group->cancelTransitions();
        group->setX(x);
    }
}

void TopBar::slideTo(double x)
{
    for (const auto& group : {topGroup, badgeGroup}) {
        group->cancelTransitions();
        group->transitionTo({.x = x, .time = slideTime});
    }
}

} // namespace screens
