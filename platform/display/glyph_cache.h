#pragma once

namespace platform {

/// Qt keeps pictures of glyphs up to this size in device pixels, and draws larger ones from their outlines at
/// every paint, each at the cost of some hundred small ones.
constexpr double largestCachedGlyph = 64;

/// Whether Qt draws the glyphs of a font of this pixel size, on a device that magnifies it so much, from
/// their outlines rather than from the pictures that it keeps.
constexpr bool isLargeGlyph(double pixelSize, double deviceScale)
{
    return pixelSize * deviceScale > largestCachedGlyph;
}

} // namespace platform
