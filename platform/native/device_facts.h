#pragma once

#include <QSize>
#include <QString>

#include <optional>

namespace platform {

/// What the app knows of the device that it runs on.
struct DeviceFacts {
    /// The facts of "iphone", "iphone-small", "ipad" or "android:WIDTHxHEIGHT"; nothing for another name.
    static std::optional<DeviceFacts> named(const QString& name);

    bool isAndroid() const { return platformName == "Android"; }

    /// The size, in content units, that every screen is laid out in.
    QSize contentArea() const;

    /// The device's pixels for each content unit.
    double pixelsPerUnit() const;

    QString platformName;
    QString model;
    QSize pixelSize;
    /// In content units. The status bar is translucent, so the app draws beneath it.
    double statusBarHeight = 0;
    /// Native fields take their font size in points; this many content units make one.
    double unitsPerPoint = 1;
};

/// The heap memory that this process has in use.
double heapKilobytes();

} // namespace platform
