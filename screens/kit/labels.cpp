#include "screens/kit/labels.h"

#include "screens/logic/text_rules.h"

#include <cmath>

namespace screens {

using namespace platform;

namespace {

constexpr double shrinkFactor = 0.98;
constexpr int longestCut = 29;

/// The first step at which a text fits, or the last step. Halving spares a layout for every step, and a
/// text that fits at once or never, as nearly all do, takes only one or two.
TextOptions firstThatFits(int lastStep, const std::function<TextOptions(int step)>& atStep)
{
    if (TextOptions first = atStep(0); textFits(first))
        return first;
    if (TextOptions last = atStep(lastStep); !textFits(last))
        return last;

    int tooLarge = 0;
    int fitting = lastStep;
    while (fitting - tooLarge > 1) {
        const int middle = (tooLarge + fitting) / 2;
        (textFits(atStep(middle)) ? fitting : tooLarge) = middle;
    }
    return atStep(fitting);
}

} // namespace

TextOptions bold(const QString& text, double fontSize, QColor color)
{
    return {.text = text, .fontSize = fontSize, .weight = QFont::Bold, .color = color};
}

TextOptions shrunkToFit(TextOptions options, double smallest)
{
    const double steps = std::ceil(std::log(smallest / options.fontSize) / std::log(shrinkFactor));
    return firstThatFits(std::max(0, static_cast<int>(steps)), [&](int step) {
        TextOptions smaller = options;
        smaller.fontSize *= std::pow(shrinkFactor, step);
        return smaller;
    });
}

TextOptions shrunkToWidth(TextOptions options, double width, double smallest)
{
    options.maxWidth = width;
    return shrunkToFit(std::move(options), smallest);
}

TextOptions cutToWidth(TextOptions options, double width)
{
    options.maxWidth = width;
    return firstThatFits(longestCut, [&](int step) {
        TextOptions shorter = options;
        if (step > 0)
            shorter.text = firstBytes(options.text, longestCut + 1 - step);
        return shorter;
    });
}

} // namespace screens
