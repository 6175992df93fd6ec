/*
 * Describes one earlier release as a single value that the shared screens are set up from.
 * release13() fills it with sizes worked out from the given Sizes, fixed colours and labels, and
 * callbacks. The functions above it are handed over as such callbacks and act on the screen, app
 * or directory they are passed, so they keep no state of their own.
 */
#include "releases/release13.h"

#include "releases/search_bounds.h"

namespace releases {

using namespace platform;
using namespace screens;

namespace {

std::vector<MenuItem> menuItems(MainScreen& screen)
{
    // Makes the action of a menu item, which shuts the side menu and leaves it to slideShut() to
    // call the chosen member function. The inner lambdas copy `start`, because this parameter is
    // gone by the time the action runs. The screen is held by reference and must outlive the
    // items.
    const auto afterShutting = [&screen](void (AccountScreens::*start)()) {
        return [&screen, start] {
            screen.sideMenu.slideShut([&screen, start] { (screen.accountScreens.*start)(); });
        };
    };
    return {{"Log In", "images/Menu_Login.png", afterShutting(&AccountScreens::startLogin)},
            {"Create Account", "images/Menu_Create_Profile.png",
             afterShutting(&AccountScreens::startCreateAccount)},
            updateProfileItem(screen.editor),
            aboutItem(screen.about)};
}

void addWheelChooser(core::App& app, const Sizes& sizes, Group& parent, const QRectF& box,
                     const QStringList& values, std::function<void(int)> choose)
{
    app.device.console.print("start of updateAge");
    // The wheel has one column, centred in the box and half of sizes.W wide: 200 for a W of 400. A
    // tap on a row goes straight to `choose`, with no step in between to confirm it.
    app.widget.newPickerWheel(parent, {.centre = box.center(),
                                       .columns = {{.labels = values, .width = sizes.W / 2}},
                                       .height = box.height(),
                                       .fontSize = 0.9 * sizes.smallfont,
                                       .onRowTap = std::move(choose)});
}

// As the start step of the release, this has to call screen.start() itself; no other step here
// does. The user is checked only after that.
void start(MainScreen& screen)
{
    screen.start();
    screen.app.device.console.print("topbar height = " + QString::number(screen.sizes.barHeight));
    screen.app.user.checkUser();
}

// Only logs, and changes nothing on the screen. The panel must already have its close button.
void printCancelButton(MainScreen& screen, const Panel& panel)
{
    screen.app.device.console.print("cancelButton.height = " +
                                    QString::number(panel.closeButton()->height()));
    screen.app.device.console.print("cancelButton.width = " + QString::number(panel.closeButton()->width()));
}

/// The own profile stays as it is: any directory is older than what the member has changed since.
void resetData(core::MemberDirectory& user)
{
    // This function serves both as the release's resetData and as the account rule that updates
    // the list after a login, so a change here affects both.
    user.listOtherMembers();
    user.deleteBlockedUser();
}

} // namespace

// The `escape` callback replaces the single quote last, because toHtmlEscaped() leaves that quote
// alone but escapes every ampersand. In the other order, the `&#39;` made from a quote would
// become `&amp;#39;` and show up as text.
Release release13(const Sizes& sizes)
{
    // The editor, search, favourites and about panels share this layout and change together with
    // it.
    constexpr PanelLayout belowTopBar{PanelLayout::BelowTopBar, PanelLayout::Centred};
    // Rounded up to a whole number: a topbar of 44 gives 26.4 + 20 = 46.4, so 47, and
    // lowerBandHeight below becomes 5 * 47 + 20 = 255.
    const double sideButtonPitch = std::ceil(0.6 * sizes.topbar + 20);
    // With a barHeight of 60, a largefont of 20 and a mediumfont of 16, this is 60 + 20 + 8 = 88,
    // which lies 28 below the top of the menu.
    const double firstMenuItem = sizes.barHeight + sizes.largefont + sizes.mediumfont / 2;

    // Designated initialisers must follow the order in which the members are declared, so a new
    // one cannot go just anywhere.
    return {
        .hasBanner = false,
        .steps = {.start = start,
                  .afterTerms = [](MainScreen&) {},
                  .inboxOpened = [](MainScreen& screen) { unopened(screen).collectInviters(); },
                  .searchOpened = printCancelButton},
        .parts =
            [](MainScreen& screen) {
                return std::make_unique<Unopened>(
                    screen.kit,
                    Unopened::Parts{screen.accountScreens, screen.terms, screen.messages, screen.textPopup,
                                    screen.profile, screen.channels, screen.photos});
            },
        .look = {.panel = {.fill = {core::topcolor, core::bottomcolor},
                           .closeLabel = "       X",
                           .closeFontSize = sizes.largefont},
                 .accountFill = core::topcolor,
                 .loginTitleColor = core::panelGrey,
                 .editor = belowTopBar,
                 .search = belowTopBar,
                 .favourites = belowTopBar,
                 .messages = {PanelLayout::BelowTopBar, PanelLayout::Inset},
                 .createAccount = {PanelLayout::BelowStatusBar, PanelLayout::Inset},
                 .hasEmbossedGridNames = false,
                 .backButtonSize = sizes.iconSize,
                 .lowerBandHeight = 5 * sideButtonPitch + 20,
                 .submitRowHeight = 3 * sizes.rowUnit},
        .topBar = {.menuButtonWidth = sizes.iconSize,
                   .menuHitLabel = QString(5, ' '),
                   .buttonSize = sizes.iconSize},
        .menu = {.top = sizes.barHeight,
                 .firstItemCentre = firstMenuItem,
                 .itemPitch = 2 * sizes.largefont,
                 .separator = {Qt::white, 2},
                 .separatorStart = {0, sizes.mediumfont + 2},
                 .movesTopBar = false,
                 .slidesOut = false,
                 .items = menuItems},
        .about = {.title = "About Quorvane",
                  .version = "Version 1.3",
                  .logo = "logo.png",
                  .layout = belowTopBar,
                  .hasUnderline = false,
                  .logoCentre = 2 * sizes.iconSize,
                  .versionCentre = 3.5 * sizes.iconSize,
                  .rowHeight = sizes.memberRowHeight,
                  .lineColor = Qt::red,
                  .hasChevrons = false},
        .editor = {.thumbnailGap = 0.5,
                   .photoChooser = addWheelChooser,
                   .photoChooserHeight = 5 * sizes.iconSize,
                   .unfoldsAfterPhoto = true,
                   .requiresMeet = false},
        .accounts = {.rules = {.resetForgetsUsername = false, .updateListAfterLogin = resetData},
                     .promptClosesProfileView = false,
                     .enlargesAndroidFields = false},
        .messages =
            {.listFrame = frameBelowTitle,
             .fullMessageKind = OverlayKind::Light,
             .pageHead = messagePageHead(
                 "body {font-family: arial; font-size: %@; overflow-x:hidden;overflow-y:auto;}</style> "
                 R"(<style="overflow-x: hidden"</style>)"),
             .escape = [](const QString& text) { return text.toHtmlEscaped().replace('\'', "&#39;"); }},
        .photoNames = {.extensions = {".png", ".jpg"}, .prefersShipped = false},
        .damagedList = DamagedList::Replaced,
        .searchRows = searchRowsWithBounds,
        .resetData = resetData,
    };
}

} // namespace releases
