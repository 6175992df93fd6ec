#pragma once

#include "screens/overlay.h"

namespace screens {

/// The app's own dialog, which takes the place of the system alert. Only its panel swallows touches.
class AlertOverlay : Overlay {
public:
    using Overlay::Overlay;

    /// Shows the first two buttons, in place of any earlier alert. A listener has to hide the alert itself.
    void showAlert(const platform::Alert& alert);
    void hideAlert();

    /// An alert with the one button "OK", which hides it before it calls back.
    void tell(const QString& title, const QString& message, platform::Callback onOk = {});

    /// A question. Either button hides it; the first then calls back.
    void ask(const QString& title, const QString& question, platform::Callback onAgreed,
             const QStringList& buttons = {"YES", "NO"});

private:
    platform::Handle<platform::Group> alertGroup;
};

} // namespace screens
