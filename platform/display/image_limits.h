#pragma once

#include <QtGlobal>

/// What the app admits of a picture before it decodes any of it: every file within the sizes, and a foreign
/// file within the rest as well.
namespace platform::imageLimits {

/// No side is longer, which bounds what a decoder holds for one row of pixels.
constexpr int longestSide = 16'384;

/// Nor are there more pixels: enough for the photos of a 108-megapixel phone, which are decoded at the size
/// drawn.
constexpr qint64 mostPixels = 110'000'000;

/// A foreign JPEG, which is admitted only if it decodes at any size, has fewer, counted with its padding: not
/// much above this, Qt refuses the memory to decode a picture whole.
constexpr double mostForeignJpegPixels = 25e6;

/// A foreign file is decoded in at most about this long on a desktop processor, in nanoseconds.
constexpr double mostDecodingTime = 500e6;

} // namespace platform::imageLimits
