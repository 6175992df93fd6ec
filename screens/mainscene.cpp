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
    overlays.whenCleared([this] {
        alert.dismiss();
        webPopup.cancel();
        readAdHeight();
    });
    overlays.whenAllCleared([this] { topBar.setX(0); });
}

MainScreen::~MainScreen() = default;

void MainScreen::newScene()
{
    release.steps.start(*this);
}

void MainScreen::start()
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
    overlays.closeAccountOverlays();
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
        overlays.clearAll();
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
