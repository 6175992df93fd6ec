#pragma once

#include "platform/display/text.h"

namespace screens {

constexpr double smallestFont = 4;

/// The options of a bold text, which nearly every text of the main screen is.
platform::TextOptions bold(const QString& text, double fontSize, QColor color = Qt::white);

/// Makes a text smaller in steps of 2 % until it keeps within its `maxWidth` and `maxHeight`, or its size
/// is no longer above the smallest. What still does not fit then is cut off.
platform::TextOptions shrunkToFit(platform::TextOptions options, double smallest = smallestFont);

/// A single line, shrunk to a width.
platform::TextOptions shrunkToWidth(platform::TextOptions options, double width,
                                    double smallest = smallestFont);

/// A single line that is whole if it fits a width, and otherwise its longest start of at most 29 bytes that
/// does.
platform::TextOptions cutToWidth(platform::TextOptions options, double width);

} // namespace screens
