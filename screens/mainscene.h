#pragma once

#include "screens/about_screen.h"
#include "screens/account_screens.h"
#include "screens/alert_overlay.h"
#include "screens/chat_screen.h"
#include "screens/directory_refresh.h"
#include "screens/favourites_list.h"
#include "screens/flag_screen.h"
#include "screens/kit/overlay_stack.h"
#include "screens/kit/rows.h"
#include "screens/messages_list.h"
#include "screens/notices.h"
#include "screens/photo_grid.h"
#include "screens/photo_source_popup.h"
#include "screens/popups.h"
#include "screens/profile_editor.h"
#include "screens/profile_view.h"
#include "screens/release.h"
#include "screens/search_filter.h"
#include "screens/side_menu.h"
#include "screens/terms_gate.h"
#include "screens/text_popup.h"
#include "screens/top_bar.h"
#include "screens/web_popup.h"

namespace screens {

/// The scene "mainscene": the top bar, the grid and every overlay above them, as the release describes them.
/// It owns its parts, the stack they open in and the logic they share, and hands each part what it uses; a
/// part may be handed one that is built after it, but none uses another before the screen is built. While the
/// screen lives, every alert is its own overlay and every unhandled error is printed and swallowed.
class MainScreen : public platform::Scene {
public:
    explicit MainScreen(core::App& app, Release (*describe)(const Sizes&) = liveRelease);
    ~MainScreen() override;

    /// Does what the release does when the scene starts.
    void newScene() override;

    /// Builds the top bar and the grid, shows the terms unless they were accepted, and starts listening.
    void start();

    platform::Group& localGroup() const { return *group(); }
    const platform::Lifetime& lifetime() const { return lifetime_; }

    /// Shows the banner, where the release and the settings have one.
    void showBanner();

    core::App& app;
    const Sizes sizes;
    const Release release;
    const MemberPhotos photos{app.device.directories, release.photoNames};
    OverlayStack overlays{
        localGroup(), app.device.keyboard, {app.widget, sizes, release.look.panel, adHeight_}};
    const OverlayKit kit{app, sizes, release, overlays, localGroup(), adHeight_, alert, lifetime_};

    /// The member whose profile or message was opened last, whom the next message or report is about.
    core::Value viewedUsername;
    Channels channels{app};
    AcceptedList acceptedList;
    OwnProfile profile{app, release.damagedList,
                       [this](Loss loss, const QString& field) { onProfileLost(loss, field); }};
    Mailbox mailbox{app, channels, [this] { refreshUnreadBadge(); }};
    Account account{app,
                    channels,
                    {profile, mailbox, acceptedList},
                    release.accounts.rules,
                    [this] { onAccountChanged(); },
                    [this] { alert.reportLoss("This device could not store the change of account."); }};
    Popups popups{app, sizes, textPopup, photoSource};

    PhotoGrid grid{kit, photos, sideMenu, profileView};
    TopBar topBar{kit, {sideMenu, search, messages, favourites, profileView}};
    TermsGate terms{kit, webPopup, [this] {
                        showBanner();
                        release.steps.afterTerms(*this);
                    }};
    SideMenu sideMenu{kit, grid, topBar, [this] { return release.menu.items(*this); }};
    AboutScreen about{kit, accountScreens, webPopup};
    AccountScreens accountScreens{kit, account, profileView, editor, directory};
    ProfileView profileView{
        kit, {photos, profile, acceptedList, channels, viewedUsername, flag, chat, grid, accountScreens}};
    FlagScreen flag{kit, {terms, search, mailbox, viewedUsername}};
    FavouritesList favourites{kit, {photos, profile, terms, accountScreens, profileView}};
    MessagesList messages{kit,
                          {terms, accountScreens, mailbox, photos, chat, webPopup, viewedUsername,
                           [this] { release.steps.inboxOpened(*this); }}};
    ChatScreen chat{kit, {profileView, about, mailbox, channels, viewedUsername}};
    ProfileEditor editor{kit, {accountScreens, popups, profile, photos}};
    SearchFilter search{kit,
                        {terms, popups, grid, [this] { return release.searchRows(*this); },
                         [this](const Panel& panel) { release.steps.searchOpened(*this, panel); }}};
    TextPopup textPopup{kit};
    PhotoSourcePopup photoSource{kit, profile};
    WebPopup webPopup{kit};
    AlertOverlay alert{kit};

    DirectoryRefresh directory{app, release, {alert, overlays, acceptedList, grid, profileView}};
    Notices notices{app.state, {alert, chat, profileView, acceptedList, mailbox}};
    /// What the release adds.
    const std::unique_ptr<ReleaseParts> releaseParts = release.parts ? release.parts(*this) : nullptr;

private:
    void readAdHeight();
    void refreshUnreadBadge();
    void onProfileLost(Loss loss, const QString& field = {});
    void onAccountChanged();

    double adHeight_ = 0;
    platform::Lifetime lifetime_;
};

} // namespace screens
