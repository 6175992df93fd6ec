#include "screens/overlay.h"

#include "screens/mainscene.h"

namespace screens {

Overlay::Overlay(MainScreen& screen)
    : screen(screen),
      app(screen.app),
      state(app.state),
      widget(app.widget),
      sizes(screen.sizes),
      release(screen.release),
      overlays(screen.overlays),
      buttons(widget, sizes)
{}

} // namespace screens
