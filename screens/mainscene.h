#pragma once

#include "screens/about_screen.h"
#include "screens/account_screens.h"
#include "screens/alert_overlay.h"
#include "screens/chat_screen.h"
#include "screens/favourites_list.h"
#include "screens/flag_screen.h"
#include "screens/kit/rows.h"
#include "screens/messages_list.h"
#include "screens/photo_grid.h"
#include "screens/photo_source_popup.h"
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

/// The scene "mainscene": the top bar, the grid and every overlay above them. It owns its parts and the logic
/// they share, keeps track of what is open, and acts on the notices of other copies. While it lives, every
/// alert is its own overlay and every unhandled error is printed and swallowed.
class MainScreen : public platform::Scene {
public:
    explicit MainScreen(core::App& app, Release (*describe)(const Sizes&) = liveRelease);
    ~MainScreen() override;

    void newScene() override;

    platform::Group& localGroup() const { return *group(); }
    const platform::Lifetime& lifetime() const { return lifetime_; }

    /// Builds a panel above all that is open, and takes the keys from any field beneath. It stands in its
    /// place until it is told to slide.
    Panel& openPanel(const PanelOptions& options);

    /// An empty group for an overlay that is no panel.
    platform::Group& addOverlay(platform::Group& parent, OverlayKind kind);

    /// Removes an overlay when the member who is logged in now no longer is.
    void closeWithAccount(platform::Group& overlay);

    /// Removes every overlay but the lasting ones at once, with the web page and the keyboard focus, and puts
    /// the top bar back in its place.
    void clearAll();

    /// The same, but sparing one overlay and leaving the top bar where it is.
    void clearOverlays(const platform::Group* spared);

    /// True while the terms or a blocking overlay are up. Otherwise it clears the light overlays.
    bool overlayIsOpen();

    /// Closes the popups of the editor and the search filter.
    void closePopups();

    /// True when a member is logged in; otherwise it opens the log-in prompt.
    bool requireLogin();
    void handleLogoutEvent();

    /// Fetches the directory again and, if that succeeds, clears the screen and rebuilds the grid.
    void refreashData();

    /// Shows the banner, where the release and the settings have one.
    void showBanner();

    /// The room that layouts leave for the banner.
    double adHeight() const { return adHeight_; }

    platform::PushButton& addImageButton(platform::Group& parent, const QString& image, double side,
                                         platform::Callback onRelease) const;

    /// A wide red button, as high as the extra large font unless told otherwise.
    platform::PushButton& addRedButton(platform::Group& parent, const QString& label,
                                       platform::Callback onRelease, std::optional<double> height = {},
                                       double labelShare = 0.8) const;

    /// Fills a panel's body with a form list, which takes no taps while a popup is open.
    FormList& addFormList(Panel& panel, FormStyle style, std::vector<FormRow> rows);

    // Moments at which a release may have something to do.
    virtual void onTermsAccepted();
    virtual void onInboxOpened() {}
    virtual void onSearchOpened(const Panel& /*panel*/) {}

    core::App& app;
    const Sizes sizes;
    const Release release;
    const MemberPhotos photos{app.device.directories, release.photoNames};

    /// The member whose profile or message was opened last, whom the next message or report is about.
    core::Value viewedUsername;
    Channels channels{app};
    AcceptedList acceptedList;
    OwnProfile profile{app, release.damagedList, [this](bool needsLogIn) { onProfileLost(needsLogIn); }};
    Mailbox mailbox{app, channels, [this] { refreshUnreadBadge(); }};
    Account account{app,
                    channels,
                    {profile, mailbox, acceptedList},
                    release.accounts.rules,
                    [this] { onAccountChanged(); },
                    [this] { alert.reportLoss("This device could not store the change of account."); }};

    PhotoGrid grid{*this};
    TopBar topBar{*this};
    TermsGate terms{*this};
    SideMenu sideMenu{*this};
    AboutScreen about{*this};
    AccountScreens accountScreens{*this};
    ProfileView profileView{*this};
    FlagScreen flag{*this};
    FavouritesList favourites{*this};
    MessagesList messages{*this};
    ChatScreen chat{*this};
    ProfileEditor editor{*this};
    SearchFilter search{*this};
    TextPopup textPopup{*this};
    PhotoSourcePopup photoSource{*this};
    WebPopup webPopup{*this};
    AlertOverlay alert{*this};

private:
    struct OpenOverlay {
        platform::Handle<platform::Group> group;
        OverlayKind kind;
    };

    void track(platform::Group& group, OverlayKind kind);
    void readAdHeight();
    void dispatchNotice(const ChannelNotice& notice);
    void refreshUnreadBadge();
    void onProfileLost(bool needsLogIn);
    void onAccountChanged();

    std::vector<OpenOverlay> overlays;
    std::vector<platform::Handle<platform::Group>> accountOverlays;
    double adHeight_ = 0;
    /// Only the latest refresh counts.
    platform::Lifetime refresh;
    platform::Lifetime lifetime_;
};

} // namespace screens
