#pragma once

#include "tests/support/driver.h"

#include <QSize>

namespace tests {

/// An image shipped with the app as a device draws it, in the device's pixels.
struct ShippedImage {
    QString name;
    QSize drawn;
    QSize shipped;

    bool isEnlarged() const { return shipped.expandedTo(drawn) != shipped; }
    std::string describe() const;
};

/// The shipped images that a copy shows now.
std::vector<ShippedImage> shippedImages(const Driver& copy);

} // namespace tests
