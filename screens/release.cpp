/*
 * Builds the one description by which the screens set their look and behaviour. Lengths are worked
 * out from the given sizes when liveRelease runs, while choices that depend on the running app are
 * left as functions. Those functions receive the screen, a panel or the member directory when they
 * are called, so the description needs only the sizes to be made.
 */
#include "screens/release.h"

#include "screens/mainscene.h"

namespace screens {

using namespace platform;

namespace {

// The login state is read at each call, so a menu shows the right first item only if it asks again
// after a login or logout. The actions hold the screen by reference and must not outlive it.
std::vector<MenuItem> menuItems(MainScreen& screen)
{
    const MenuItem logIn{"Log In", "images/Menu_Login.png", [&] { screen.accountScreens.promptLogin(); }};
    // Logging out also closes the menu: handleProfileEvent is a toggle, and the grid stands aside
    // while the menu is open.
    const MenuItem logOut{"Log Out", "images/Menu_Logout.png", [&] {
                              screen.account.logOut();
                              screen.sideMenu.handleProfileEvent();
                          }};
    return {screen.account.checkLoginStatus() ? logOut : logIn,
            updateProfileItem(screen.editor),
            aboutItem(screen.about),
            {"Close Menu", "images/CloseMenu.png", [&] { screen.sideMenu.handleProfileEvent(); }}};
}

/// The banner has taken room from the grid, which draws its rows again.
void redrawGrid(MainScreen& screen)
{
    screen.grid.reloadData();
    if (screen.app.state.cropcomplete)
        screen.app.device.console.print("***************** croptimer complete ****************************");
}

void resetData(core::MemberDirectory& user)
{
    // The full list is made first and the blocked members are taken out of it afterwards. In the
    // other order they would be back in the list.
    user.listAllMembers();
    user.deleteBlockedUser();
}

} // namespace

Release liveRelease(const Sizes& sizes)
{
    constexpr PanelLayout wholeScreen{PanelLayout::WholeScreen, PanelLayout::Flush};
    // Level with the panels that open over the list, so that no sliver of a row shows above them.
    const auto messagesListFrame = [top = sizes.barHeight](const Panel& panel) {
        // Only the bar height is captured, by value, because the function is kept in the release
        // and may run after the sizes reference has ended. With a barHeight of 60 and a body that
        // ends at (400, 800), the list is 400 by 740 and starts at (0, 60).
        return QRectF(QPointF(0, top), panel.body().bottomRight());
    };
    // Designated initialisers must keep the order in which Release declares its members. The parts
    // member is not named, so it is an empty std::function, which throws if it is called without a
    // test; inboxOpened and searchOpened are set to do nothing and can be called directly. Lengths
    // are fixed here, so other sizes need a new release. With an iconSize of 50 the back button is
    // ceil(37.5) = 38 and the logo is centred at 150. With a topbar of 80, menu items are 80 apart
    // and each separator lies 41 below its item's centre, just past halfway.
    return {
        .hasBanner = true,
        .steps = {.start = &MainScreen::start,
                  .afterTerms = redrawGrid,
                  .inboxOpened = [](MainScreen&) {},
                  .searchOpened = [](MainScreen&, const Panel&) {}},
        .look = {.panel = {.fill = core::panelGrey,
                           .closeLabel = "       CLOSE",
                           .closeFontSize = 0.5 * sizes.largefont},
                 .accountFill = core::panelGrey,
                 .loginTitleColor = Qt::white,
                 .editor = {PanelLayout::WholeScreen, PanelLayout::Centred},
                 .search = wholeScreen,
                 .favourites = wholeScreen,
                 .messages = wholeScreen,
                 .createAccount = wholeScreen,
                 .hasEmbossedGridNames = true,
                 .backButtonSize = std::ceil(0.75 * sizes.iconSize),
                 .lowerBandHeight = std::ceil(0.3 * sizes.H + sizes.mediumfont),
                 .submitRowHeight = sizes.rowUnit},
        .topBar = {.menuButtonWidth = sizes.iconSize / 2,
                   .menuHitLabel = QString(13, ' '),
                   .menuHitWidth = sizes.iconSize,
                   .buttonSize = std::ceil(0.8 * sizes.iconSize)},
        .menu = {.top = 0,
                 .firstItemCentre = sizes.barCentre,
                 .itemPitch = sizes.topbar,
                 .separator = {grey(255, 128), 1},
                 .separatorStart = {sizes.panelMargin, sizes.topbar / 2 + 1},
                 .movesTopBar = true,
                 .slidesOut = true,
                 .items = menuItems},
        .about = {.title = "Help",
                  .version = "Version 1.5",
                  .logo = "zelvamark.png",
                  .layout = wholeScreen,
                  .hasUnderline = true,
                  .logoCentre = 3 * sizes.iconSize,
                  .versionCentre = 4.5 * sizes.iconSize,
                  .rowHeight = sizes.rowUnit,
                  .lineColor = core::panelGrey,
                  .hasChevrons = true},
        .editor = {.photoHint = "Add a photo to display your profile",
                   .thumbnailGap = 0,
                   .photoChooser = addListChooser,
                   .photoChooserHeight = 0.3 * sizes.menuheight,
                   .unfoldsAfterPhoto = false,
                   .requiresMeet = true},
        .accounts = {.rules = {.resetForgetsUsername = true,
                               .updateListAfterLogin = &core::MemberDirectory::deleteBlockedUser},
                     .promptClosesProfileView = true,
                     .enlargesAndroidFields = true},
        .messages = {.listFrame = messagesListFrame,
                     .fullMessageKind = OverlayKind::Lasting,
                     .pageHead = messagePageHead(
                         "body {font-family: arial; overflow-x:hidden;overflow-y:auto;}</style>"),
                     .escape = [](const QString& text) { return text.toHtmlEscaped(); }},
        .photoNames = {.extensions = {".jpg"}, .prefersShipped = true},
        .damagedList = DamagedList::Kept,
        .searchRows = [](MainScreen& screen) { return basicSearchRows(screen.sizes, screen.textPopup); },
        .resetData = resetData,
    };
}

} // namespace screens
