#pragma once

#include "platform/display/geometry.h"

namespace core {

/// Behind the photo grid.
constexpr QColor bkgcolor = platform::grey(25);
/// The two ends of a panel gradient.
constexpr QColor topcolor = platform::grey(100);
constexpr QColor bottomcolor = platform::grey(0);
/// The loading screen and the flat panels.
constexpr QColor panelGrey = platform::grey(44);

/// The sizes of a device class, in content units.
struct Metrics {
    explicit Metrics(QSizeF contentArea) : W(contentArea.width()), H(contentArea.height()) {}

    double W;
    double H;
    bool isTablet = W == 1536;

    double topbar = isTablet ? 192 : 96;
    double iconSize = isTablet ? 128 : 64;
    double extralargefont = isTablet ? 120 : 60;
    double largefont = isTablet ? 96 : 48;
    double mediumfont = isTablet ? 80 : 40;
    double smallfont = isTablet ? 64 : 32;
    double extrasmallfont = isTablet ? 48 : 24;
    int picsperrow = 3;
    double profilewidth = isTablet ? 0.7 * W : W;
    double profileheight = isTablet ? 0.65 * H : H;
    double menuwidth = W;
    double menuheight = H;
    double logoSize = isTablet ? 1024 : 512;
    /// How much larger than the theme's frames a switch is drawn.
    double scale = isTablet ? 4 : 2;
};

} // namespace core
