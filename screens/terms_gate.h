#pragma once

#include "screens/overlay.h"

namespace screens {

/// The terms of service, which cover the grid until the member has accepted them on this device.
class TermsGate : Overlay {
public:
    using Overlay::Overlay;

    /// Shows the gate, unless the terms were accepted before.
    void showTerms();
    bool isShown() const { return static_cast<bool>(termsGroup); }

private:
    void acceptTerms();

    platform::Handle<Panel> termsGroup;
};

} // namespace screens
