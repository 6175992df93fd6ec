#pragma once

#include "core/metrics.h"
#include "platform/loop/clock.h"

#include <cmath>

namespace screens {

/// How long every panel, the profile view and the side menu take to slide.
constexpr platform::Duration slideTime = std::chrono::milliseconds(125);

/// The pause before a popup leaves or a list is built again, in which the touch that caused it ends.
constexpr platform::Duration settleTime = std::chrono::milliseconds(100);

/// The device's metrics, and the sizes of the main screen that follow from them.
struct Sizes : core::Metrics {
    Sizes(const core::Metrics& metrics, double statusBar)
        : Metrics(metrics), statusBarHeight(std::ceil(statusBar))
    {}

    double statusBarHeight;
    /// The top bar with the status bar above it.
    double barHeight = topbar + statusBarHeight;
    /// The line on which the top bar's controls are centred.
    double barCentre = topbar / 2 + statusBarHeight;
    double panelMargin = std::ceil(0.02 * W);
    double rowUnit = std::ceil(1.8 * mediumfont);
    double memberRowHeight = std::ceil(0.125 * menuheight);
    double menuPanelWidth = 0.8 * W;
};

} // namespace screens
