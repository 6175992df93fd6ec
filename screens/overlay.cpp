/*
 * Copies the kit first; state, widget and buttons are drawn from it.
 */
#include "screens/overlay.h"

namespace screens {

Overlay::Overlay(const OverlayKit& kit)
    : OverlayKit(kit), state(app.state), widget(app.widget), buttons(widget, sizes)
{}

} // namespace screens
