#pragma once

#include "screens/overlay.h"
#include "screens/web_popup.h"

namespace screens {

/// The terms of service, which cover the grid until the member has accepted them on this device.
class TermsGate : Overlay {
public:
    /// Calls back when the terms are accepted.
    TermsGate(const OverlayKit& kit, WebPopup& webPopup, platform::Callback onAccepted)
        : Overlay(kit), webPopup(webPopup), onAccepted(std::move(onAccepted))
    {}

    /// Shows the gate, unless the terms were accepted before.
    void showTerms();
    bool isShown() const { return static_cast<bool>(termsGroup); }

private:
    void acceptTerms();

    WebPopup& webPopup;
    const platform::Callback onAccepted;
    platform::Handle<Panel> termsGroup;
};

} // namespace screens
