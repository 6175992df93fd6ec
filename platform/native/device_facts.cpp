/*
 * Describes the device that a name stands for, and derives from its pixel size the area the app
 * lays itself out in and the scale that fits this area to the screen. An unknown name gives
 * nothing.
 */
#include "platform/native/device_facts.h"

#include <QRegularExpression>

#include <malloc.h>

namespace platform {

namespace {

constexpr QSize smallPhoneArea{640, 960};
constexpr QSize phoneArea{640, 1136};
constexpr QSize tabletArea{1536, 2048};
constexpr QSize leastAndroidArea{800, 1200};
constexpr int smallPhonePixelHeight = 1000;
constexpr int mostExtremeAspect = 3;

int dividedUp(int dividend, int divisor)
{
    return (dividend + divisor - 1) / divisor;
}

DeviceFacts iosDevice(const QString& model, QSize pixels)
{
    return {.platformName = "iPhone OS",
            .model = model,
            .pixelSize = pixels,
            .statusBarHeight = 40,
            .unitsPerPoint = 1.75};
}

} // namespace

std::optional<DeviceFacts> DeviceFacts::named(const QString& name)
{
    if (name == "iphone")
        return iosDevice("iPhone", phoneArea);
    if (name == "iphone-small")
        return iosDevice("iPhone", smallPhoneArea);
    if (name == "ipad")
        return iosDevice("iPad", tabletArea);

    // Each side has three or four digits and no leading zero, so it lies between 100 and 9999 and
    // can be divided by later. Without a match both sides read as 0, and the check below refuses
    // the name.
    const auto match = QRegularExpression(R"(\Aandroid:([1-9]\d{2,3})x([1-9]\d{2,3})\z)").match(name);
    const QSize pixels(match.captured(1).toInt(), match.captured(2).toInt());
    const auto [shorter, longer] = std::minmax({pixels.width(), pixels.height()});
    // A side may be exactly three times the other: 500x1500 passes, 500x1501 does not.
    if (!match.hasMatch() || longer > mostExtremeAspect * shorter)
        return std::nullopt;
    return DeviceFacts{.platformName = "Android",
                       .model = "Android",
                       .pixelSize = pixels,
                       .statusBarHeight = 37.5,
                       .unitsPerPoint = 1.5};
}

QSize DeviceFacts::contentArea() const
{
    if (isAndroid()) {
        // The least area, lengthened along one side to the shape of the screen.
        const int width = dividedUp(leastAndroidArea.height() * pixelSize.width(), pixelSize.height());
        const int height = dividedUp(leastAndroidArea.width() * pixelSize.height(), pixelSize.width());
        // For 1080x1920 the sides come to 675 and 1423, so the area is 800x1423; a square screen
        // gets 1200x1200. Rounding up keeps the area from falling short of the screen's shape.
        return leastAndroidArea.expandedTo({width, height});
    }
    if (model.startsWith("iPad"))
        return tabletArea;
    return pixelSize.height() < smallPhonePixelHeight ? smallPhoneArea : phoneArea;
}

double DeviceFacts::pixelsPerUnit() const
{
    const QSizeF area = contentArea();
    // The smaller ratio lets the whole area fit: 1080x1920 over 800x1423 gives 1.35 across and
    // about 1.349 down, so 1.349 is used.
    return std::min(pixelSize.width() / area.width(), pixelSize.height() / area.height());
}

double heapKilobytes()
{
    const auto heap = mallinfo2();
    // The allocator counts large blocks that it maps separately apart from those in its arenas, so
    // both are added.
    return static_cast<double>(heap.uordblks + heap.hblkhd) / 1024;
}

} // namespace platform
