#pragma once

#include "platform/display/text.h"
#include "platform/loop/frame_budget.h"

namespace screens {

constexpr double smallestFont = 4;

/// The options of a bold text, which nearly every text of the main screen is.
platform::TextOptions bold(const QString& text, double fontSize, QColor color = Qt::white);

/// Makes a text smaller in steps of 2 % until it keeps within its `maxWidth` and `maxHeight`, or its size
/// is no longer above the smallest. What still does not fit then is cut off.
platform::TextOptions shrunkToFit(platform::TextOptions options, double smallest = smallestFont);

/// Shrinks a text as `shrunkToFit` does, to the same size, but each try at a size is a piece of `budget` of
/// its own, since in a costly script a try may take much of a frame. `onFitted` then gets what `shrunkToFit`
/// would return, in a piece after the last try: in the same frame where it affords them. Nothing more is
/// tried once `owner` has ended.
void fitInParts(platform::FrameBudget& budget, const platform::Lifetime& owner, platform::TextOptions options,
                std::function<void(const platform::TextOptions& fitted)> onFitted,
                double smallest = smallestFont);

/// A single line, shrunk to a width.
platform::TextOptions shrunkToWidth(platform::TextOptions options, double width,
                                    double smallest = smallestFont);

/// A single line that is whole if it fits a width, and otherwise its longest start of at most 29 bytes that
/// does.
platform::TextOptions cutToWidth(platform::TextOptions options, double width);

} // namespace screens
