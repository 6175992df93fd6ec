/*
 * Opens a panel with the terms document and a Yes button unless state.REGISTERED holds; the button
 * removes the panel, stores the flag and then calls onAccepted.
 */
#include "screens/terms_gate.h"

namespace screens {

using namespace platform;

void TermsGate::showTerms()
{
    if (state.REGISTERED)
        return;

    termsGroup = overlays.openPanel({.title = "Terms of Service", .kind = OverlayKind::Gate});
    const QRectF& body = termsGroup->body();
    // Two icon heights stay free below the page for the button.
    webPopup.showDocument(*termsGroup, body.adjusted(0, 0, 0, -2 * sizes.iconSize), "terms");
    buttons.image(*termsGroup, "images/Yes.png", sizes.iconSize, [this] { acceptTerms(); })
        .place(anchor::bottom, {body.center().x(), body.bottom() - sizes.iconSize / 2 - sizes.panelMargin});
}

void TermsGate::acceptTerms()
{
    termsGroup.remove();
    app.stores.storeRegistered(true);
    onAccepted();
}

} // namespace screens
