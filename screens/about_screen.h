#pragma once

#include "screens/overlay.h"

namespace screens {

/// The logo, the version and the three documents.
class AboutScreen : Overlay {
public:
    using Overlay::Overlay;

    /// Does nothing while this screen or the log-in screen is open.
    void startAbout();

    /// Closes an open document.
    void handleDocumentCancelEvent() { showAboutGroup.remove(); }

private:
    void aboutRender(controls::RowView& row);
    void showDocument(int row);

    platform::Handle<Panel> aboutGroup;
    platform::Handle<Panel> showAboutGroup;
};

} // namespace screens
