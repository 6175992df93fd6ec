#include "screens/mainscene.h"

#include "screens/logic/text_rules.h"

namespace screens {

using namespace core;
using namespace platform;

namespace {

// On one line and cut to this, a name leaves room in an alert for what is said about it.
constexpr qsizetype longestNameInAlert = 100;

} // namespace

MainScreen::MainScreen(App& app, Release (*describe)(const Sizes&))
    : Scene(app.device.stage),
      app(app),
      sizes(app.metrics, app.device.facts.statusBarHeight),
      release(describe(sizes))
{
    const auto myUnhandledErrorListener = [&console = app.device.console](const QString& message) {
        console.print(">>> Handling the unhandled error", message);
        return true;
    };
    app.device.loop.setUnhandledErrorListener(lifetime_, myUnhandledErrorListener);
    app.device.alerts.replace(lifetime_, [this](const Alert& shown) { alert.showAlert(shown); });
}

MainScreen::~MainScreen()
{
    // Some lie outside the scene's group.
    for (const OpenOverlay& overlay : overlays)
        overlay.group.remove();
}

void MainScreen::newScene()
{
    app.device.console.print("sb_height = " + QString::number(sizes.statusBarHeight));
    topBar.build();
    grid.buildGrid();
    grid.fadeIn();
    terms.showTerms();

    channels.connect([this](const ChannelNotice& notice) { dispatchNotice(notice); });
    if (app.state.REGISTERED)
        showBanner();
    channels.here_now();
    channels.announce();

    if (account.checkLoginStatus()) {
        app.user.onLateOwnRecord(lifetime_, [this](bool isNameLost) {
            if (isNameLost)
                onProfileLost(Loss::NameInFullList);
            profile.sendHeldBackLists();
            grid.buildGrid();
        });
        acceptedList.setAcceptedList(app.state);
        mailbox.queryMailBox();
    }
    if (!QFile::exists(profile.mainPhotoPath()))
        writeBytes(profile.mainPhotoPath(), {});
}

void MainScreen::onTermsAccepted()
{
    grid.reloadData();
    if (app.state.cropcomplete)
        app.device.console.print("***************** croptimer complete ****************************");
}

void MainScreen::track(Group& group, OverlayKind kind)
{
    std::erase_if(overlays, [](const OpenOverlay& overlay) { return !overlay.group; });
    overlays.push_back({group, kind});
}

Panel& MainScreen::openPanel(const PanelOptions& options)
{
    app.device.keyboard.dropFocus();
    Group& parent = options.isAboveScene ? app.device.stage.root() : localGroup();
    auto& panel = parent.add<Panel>(PanelKit{app.widget, sizes, release.look.panel, adHeight_}, options);
    track(panel, options.kind);
    return panel;
}

Group& MainScreen::addOverlay(Group& parent, OverlayKind kind)
{
    auto& group = parent.add<Group>();
    track(group, kind);
    return group;
}

void MainScreen::closeWithAccount(Group& overlay)
{
    std::erase_if(accountOverlays, [](const Handle<Group>& earlier) { return !earlier; });
    accountOverlays.emplace_back(overlay);
}

void MainScreen::clearAll()
{
    clearOverlays(nullptr);
    topBar.setX(0);
}

void MainScreen::clearOverlays(const Group* spared)
{
    alert.dismiss();
    webPopup.cancel();
    app.device.keyboard.dropFocus();
    for (const OpenOverlay& overlay : overlays) {
        if (overlay.kind != OverlayKind::Lasting && overlay.group.get() != spared)
            overlay.group.remove();
    }
    readAdHeight();
}

bool MainScreen::overlayIsOpen()
{
    const auto blocks = [](const OpenOverlay& overlay) {
        return overlay.group && overlay.kind == OverlayKind::Blocking;
    };
    if (terms.isShown() || std::ranges::any_of(overlays, blocks))
        return true;
    clearAll();
    return false;
}

void MainScreen::closePopups()
{
    photoSource.handlePhotoSourceCancelEvent();
    textPopup.handleUpdateTextCancelEvent();
}

bool MainScreen::requireLogin()
{
    if (!account.checkLoginStatus())
        accountScreens.promptLogin();
    return account.checkLoginStatus();
}

void MainScreen::handleLogoutEvent()
{
    account.logOut();
    sideMenu.handleProfileEvent();
}

void MainScreen::onAccountChanged()
{
    for (const Handle<Group>& overlay : std::exchange(accountOverlays, {}))
        overlay.remove();
    webPopup.forgetPage();
    sideMenu.refresh();
}

void MainScreen::onProfileLost(Loss loss)
{
    alert.reportLoss(loss == Loss::ProfileUntilLogIn
                         ? "Your profile could not be saved. Please log out and log in again."
                     : loss == Loss::Profile ? "Your profile could not be saved."
                                             : "This list is full, so the change was not saved.");
}

void MainScreen::refreashData()
{
    const auto onListed = [this](const BackendEvent& event) {
        if (!event.response || !event.response->value("results").isArray())
            return;

        app.stores.storeDirectory(encodeJson(*event.response));
        alert.setLossAside();
        clearAll();
        release.resetData(app.user);
        acceptedList.setAcceptedList(app.state);
        app.photo.refreashPhoto();
        grid.rebuildAfter(settleTime, [this] { profileView.closeProfileView(); });
    };
    refresh.restart();
    app.parse.getUsers(app.account, listingLimit, refresh.guard(onListed));
}

void MainScreen::showBanner()
{
    if (release.hasBanner && app.settings.ADVERSION)
        app.showBanner();
    readAdHeight();
}

void MainScreen::readAdHeight()
{
    adHeight_ = release.hasBanner ? app.device.ads.height().value_or(0) : 0;
}

PushButton& MainScreen::addImageButton(Group& parent, const QString& image, double side,
                                       Callback onRelease) const
{
    return app.widget.newButton(
        parent, {.defaultFile = image, .width = side, .height = side, .onRelease = std::move(onRelease)});
}

PushButton& MainScreen::addRedButton(Group& parent, const QString& label, Callback onRelease,
                                     std::optional<double> height, double labelShare) const
{
    const double buttonHeight = height.value_or(sizes.extralargefont);
    return app.widget.newButton(parent, {.label = label,
                                         .defaultFile = "images/redbutton.png",
                                         .width = 0.9 * sizes.menuwidth,
                                         .height = buttonHeight,
                                         .fontSize = std::ceil(labelShare * buttonHeight),
                                         .labelColor = Qt::white,
                                         .onRelease = std::move(onRelease)});
}

FormList& MainScreen::addFormList(Panel& panel, FormStyle style, std::vector<FormRow> rows)
{
    const auto popupIsOpen = [this] { return textPopup.isOpen() || photoSource.isOpen(); };
    return panel.add<FormList>(FormKit{app.widget, sizes, app.state, app.stores, popupIsOpen}, panel.body(),
                               style, std::move(rows));
}

void MainScreen::dispatchNotice(const ChannelNotice& notice)
{
    using Kind = ChannelNotice::Kind;
    const SharedState& state = app.state;
    // A guest's username is only what was last typed into an address field.
    if (!state.isLoggedIn())
        return;

    const bool asksMe = notice.first == state.INPUTNICKNAME;
    const bool answersMe = notice.second == state.INPUTNICKNAME;
    const UserRecord* asker = state.APPUSERDATA.withUsername(notice.second);
    const auto askAbout = [this](const Value& name, const QString& request, Callback onAccept) {
        alert.ask("", firstBytes(name ? name->simplified() : " ", longestNameInAlert) + request,
                  std::move(onAccept), {"ACCEPT", "DECLINE"});
    };

    if (notice.kind == Kind::Chat && asksMe) {
        askAbout(asker ? asker->username : std::nullopt, " wants to chat with you.",
                 [this, notice] { chat.onChatRequestComplete(notice); });
    } else if (notice.kind == Kind::Invite && asksMe) {
        askAbout(asker ? asker->displayname : std::nullopt, " invited you to workout.",
                 [this, notice] { profileView.onAcceptComplete(notice); });
    } else if (notice.kind == Kind::ChatAccept && answersMe) {
        chat.openLiveChat(notice);
    } else if (notice.kind == Kind::InviteAccept && answersMe) {
        acceptedList.add(notice.first);
        profileView.refreashChatButton();
    } else if (notice.kind == Kind::NewMessage && notice.first == state.INPUTOBJECTID) {
        mailbox.queryMailBox();
    }
}

void MainScreen::refreshUnreadBadge()
{
    topBar.drawBadge(mailbox.unreadCount());
    messages.refresh();
}

} // namespace screens
