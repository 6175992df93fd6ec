#pragma once

#include "screens/account_screens.h"
#include "screens/overlay.h"
#include "screens/web_popup.h"

namespace screens {

/// The logo, the version and the three documents.
class AboutScreen : Overlay {
public:
    AboutScreen(const OverlayKit& kit, AccountScreens& accountScreens, WebPopup& webPopup)
        : Overlay(kit), accountScreens(accountScreens), webPopup(webPopup)
    {}

    /// Does nothing while this screen or the log-in screen is open.
    void startAbout();

    /// Closes an open document.
    void handleDocumentCancelEvent() { showAboutGroup.remove(); }

private:
    void aboutRender(controls::RowView& row);
    void showDocument(int row);

    AccountScreens& accountScreens;
    WebPopup& webPopup;
    platform::Handle<Panel> aboutGroup;
    platform::Handle<Panel> showAboutGroup;
};

} // namespace screens
