#pragma once

#include "screens/overlay.h"

namespace screens {

/// The app's own dialog, which takes the place of the system alert. Only its panel swallows touches.
class AlertOverlay : Overlay {
public:
    using Overlay::Overlay;

    /// Shows the first two buttons, in place of any earlier alert. A listener has to hide the alert itself.
    void showAlert(const platform::Alert& shown);
    void hideAlert();

    /// An alert with the one button "OK", which hides it before it calls back.
    void tell(const QString& title, const QString& message, platform::Callback onOk = {});

    /// A question. Either button hides it; the first then calls back.
    void ask(const QString& title, const QString& question, platform::Callback onAgreed,
             const QStringList& buttons = {"YES", "NO"});

    /// The same for a question that others raise, maybe many at once: its texts, which may cost much to
    /// shrink into place, are laid out after the present event, and those of an alert that the next one
    /// replaces in the meantime never are. Its buttons answer at once.
    void askSoon(const QString& title, const QString& question, platform::Callback onAgreed,
                 const QStringList& buttons);

    /// Tells the member that something they entered was lost. It waits while another alert is up, and comes
    /// back when one takes its place.
    void reportLoss(const QString& message);

    /// Takes the alert away, as the member does by opening another screen.
    void dismiss();

    /// Takes a loss off the screen without its counting as read.
    void setLossAside() { lossGroup.remove(); }

private:
    QRectF panelFrame() const;
    void present(const platform::Alert& shown, bool textsAtOnce);
    platform::Alert questionOf(const QString& title, const QString& question, platform::Callback onAgreed,
                               const QStringList& buttons);
    void showNextLoss();
    void markLossRead();

    platform::Handle<platform::Group> alertGroup;
    /// Those that the member has yet to read, and the alert while it shows the first of them.
    QStringList losses;
    platform::Handle<platform::Group> lossGroup;
};

} // namespace screens
