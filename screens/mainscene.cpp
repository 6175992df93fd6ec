/*
 * Connects the parts of the main screen and starts them. The constructor installs the handlers for
 * errors, alerts and cleared overlays; newScene then hands over to the release's steps, and start
 * builds the view, joins the channels and, for a logged-in member, loads the mail. Later changes
 * come back through callbacks: the mailbox refreshes the badge, the account closes its overlays,
 * and the profile reports its losses as alerts.
 */
#include "screens/mainscene.h"

namespace screens {

using namespace core;
using namespace platform;

// The release is described from the sizes, so sizes must stay declared before release in the
// class: members are initialised in that order. The handlers below may name any part, as all are
// built before the body runs.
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

    channels.connect([this](const ChannelNotice& notice) { notices.dispatchNotice(notice); });
    // Otherwise the banner waits for the callback of the terms gate, which calls showBanner
    // itself.
    if (app.state.REGISTERED)
        showBanner();
    channels.here_now();
    channels.announce();

    if (account.checkLoginStatus()) {
        // When the own record arrives late, lists that updateUserInfo held back can be sent, and
        // the grid is built again from the state as it is then.
        app.user.onLateOwnRecord(lifetime_, [this](bool isNameLost) {
            if (isNameLost)
                onProfileLost(Loss::NameInFullList);
            profile.sendHeldBackLists();
            grid.buildGrid();
        });
        acceptedList.setAcceptedList(app.state);
        mailbox.queryMailBox();
    }
    // Should a loss of power take it, the next start makes it again: the screen need not wait for the disk.
    if (!QFile::exists(profile.mainPhotoPath()))
        writeCacheFile(profile.mainPhotoPath(), {});
}

void MainScreen::onAccountChanged()
{
    overlays.closeAccountOverlays();
    webPopup.forgetPage();
    sideMenu.refresh();
}

void MainScreen::onProfileLost(Loss loss, const QString& field)
{
    // Only the texts that the editor offers can be changed.
    const QHash<QString, QString> textNames{
        {"displayname", "Display Name"}, {"about", "About Me"}, {"postcode", "Gym Postcode"}};
    // Each case returns its own alert and there is no default, so a new kind of loss needs a case
    // here or it passes unreported.
    switch (loss) {
    case Loss::ProfileUntilLogIn:
        return alert.reportLoss("Your profile could not be saved. Please log out and log in again.");
    case Loss::Profile:
        return alert.reportLoss("Your profile could not be saved.");
    case Loss::NameInFullList:
        return alert.reportLoss("This list is full, so the change was not saved.");
    case Loss::RemovalFromLongList:
        return alert.reportLoss("This list is longer than can be saved, so the change was not saved.");
    case Loss::LongText:
        // A field missing from the table appears under its backend name; "about" is shown as
        // "About Me".
        return alert.reportLoss(textNames.value(field, field) +
                                " is longer than can be saved, so the change was not saved.");
    }
}

void MainScreen::showBanner()
{
    if (release.hasBanner && app.settings.ADVERSION)
        app.showBanner();
    // Read even if no banner was asked for, so the height follows what the device reports.
    readAdHeight();
}

void MainScreen::readAdHeight()
{
    // Zero for a release without a banner, and also while the device reports no height.
    adHeight_ = release.hasBanner ? app.device.ads.height().value_or(0) : 0;
}

// The mailbox calls this after each listing, marking or emptying, which keeps the badge and the
// message list in step with the same mail.
void MainScreen::refreshUnreadBadge()
{
    topBar.drawBadge(mailbox.unreadCount());
    messages.refresh();
}

} // namespace screens
