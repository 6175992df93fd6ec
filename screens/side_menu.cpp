/*
 * Slides the menu in from the left while the grid, and in some releases the top bar, moves right
 * by the menu's width. The grid's position, not the menu's handle, decides whether
 * handleProfileEvent opens or closes. The items lie in a group of their own inside the panel, so
 * refresh can replace them while the panel stays.
 */
#include "screens/side_menu.h"

#include "screens/about_screen.h"
#include "screens/photo_grid.h"
#include "screens/profile_editor.h"
#include "screens/top_bar.h"

namespace screens {

using namespace platform;

namespace {

constexpr double iconInset = 10;
constexpr QColor labelTextColor = grey(255);

} // namespace

MenuItem updateProfileItem(ProfileEditor& editor)
{
    return {"Update Profile", "images/Menu_Edit_Profile.png", [&editor] { editor.startUpdateProfile(); }};
}

MenuItem aboutItem(AboutScreen& about)
{
    return {"About Quorvane", "images/Menu_About.png", [&about] { about.startAbout(); }};
}

void SideMenu::handleProfileEvent()
{
    // The menu must be wider than half the screen for this to work: with W 400 and a menu of 300,
    // an open menu puts the grid at 300, past 200. During a slide the grid counts as aside once it
    // is past the middle.
    if (grid.x() > sizes.W / 2) {
        // Without slidesOut the panel is removed here, and slideShut then only moves the grid
        // back.
        overlays.clearOverlays(release.menu.slidesOut ? setupGroup.get() : nullptr);
        slideShut();
    } else {
        overlays.clearAll();
        open();
    }
}

void SideMenu::open()
{
    setupGroup = overlays.addOverlay(sceneGroup, OverlayKind::Blocking);
    setupGroup->add<Rect>(frame(), release.look.panel.fill).onTouch(blockTouchListener);
    refresh();

    setupGroup->setX(-sizes.W);
    overlays.slide(*setupGroup, frame(), {.x = 0, .time = slideTime});
    pushAside(sizes.menuPanelWidth);
}

QRectF SideMenu::frame() const
{
    return {0, release.menu.top, sizes.menuPanelWidth, sizes.H - release.menu.top};
}

void SideMenu::refresh()
{
    if (!setupGroup)
        return;

    itemGroup.remove();
    itemGroup = setupGroup->add<Group>();
    double centre = release.menu.firstItemCentre;
    // Centres grow by one pitch an item: from 30 with a pitch of 80 they are 30, 110, 190 and 270.
    for (const MenuItem& item : items()) {
        addItem(item, centre);
        centre += release.menu.itemPitch;
    }
}

void SideMenu::addItem(const MenuItem& item, double centre)
{
    buttons.image(*itemGroup, item.icon, sizes.iconSize, item.action)
        .place(anchor::left, {iconInset, centre});

    // With an iconSize of 50 and a menu of 300, the label starts at 70 and is 220 wide, which
    // leaves the inset free at the right. Icon and label run the same action.
    const double labelLeft = 2 * iconInset + sizes.iconSize;
    widget
        .newButton(*itemGroup, {.label = item.label,
                                .width = sizes.menuPanelWidth - labelLeft - iconInset,
                                .height = sizes.iconSize,
                                .fontSize = sizes.smallfont,
                                .labelColor = labelTextColor,
                                .labelAlign = Qt::AlignLeft,
                                .onRelease = item.action})
        .place(anchor::left, {labelLeft, centre});

    const QPointF start = release.menu.separatorStart + QPointF(0, centre);
    itemGroup->add<Line>(start, sizes.menuPanelWidth - start.x(), release.menu.separator);
}

void SideMenu::slideShut(Callback onShut)
{
    // Comes before the test, so the grid returns even if the panel is already gone. In that case
    // onShut is not called.
    pushAside(0);
    if (!setupGroup)
        return;

    // An opening slide that is still running would go on pulling the panel towards 0.
    setupGroup->cancelTransitions();
    overlays.slide(
        *setupGroup, frame(),
        {.x = -sizes.menuPanelWidth, .time = slideTime, .onComplete = [this, onShut = std::move(onShut)] {
             // Removed before the call back, so isShown is already false when onShut runs.
             setupGroup.remove();
             if (onShut)
                 onShut();
         }});
}

void SideMenu::pushAside(double x)
{
    grid.slideTo(x);
    if (release.menu.movesTopBar)
        topBar.slideTo(x);
}

} // namespace screens
