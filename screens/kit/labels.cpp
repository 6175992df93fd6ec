#include "screens/kit/labels.h"

#include "screens/logic/text_rules.h"

#include <cmath>

namespace screens {

using namespace platform;

namespace {

constexpr double shrinkFactor = 0.98;
constexpr int longestCut = 29;
// A cut halves what is left of its steps at each try, or does better.
constexpr int mostCutTries = 6;

/// The first step at which a text fits, or the last step, as steps make it smaller. Each try guesses the step
/// at which the text would just fit, and the next try is that step, or the middle of what is still open when
/// the guess lies outside it. A good guess needs two or three tries, and nearly every text fits at once.
int firstFittingStep(int lastStep, const std::function<TextFit(int step)>& tryStep)
{
    int tooLarge = -1;
    int fitting = lastStep + 1;
    for (int next = 0; fitting - tooLarge > 1;) {
        const TextFit fit = tryStep(next);
        (fit.fits ? fitting : tooLarge) = next;
        const double guess =
            next + std::ceil(std::log(std::clamp(fit.scale, 1e-9, 1e9)) / std::log(shrinkFactor));
        const bool isInside = guess > tooLarge && guess < fitting;
        if (isInside || tooLarge < 0 || fitting > lastStep)
            next = std::clamp(static_cast<int>(std::clamp<double>(guess, -1, lastStep + 1)), tooLarge + 1,
                              std::max(tooLarge + 1, fitting - 1));
        else
            next = (tooLarge + fitting) / 2;
    }
    return std::min(fitting, lastStep);
}

} // namespace

TextOptions bold(const QString& text, double fontSize, QColor color)
{
    return {.text = text, .fontSize = fontSize, .weight = QFont::Bold, .color = color};
}

TextOptions shrunkToFit(TextOptions options, double smallest)
{
    const auto stepsTo = [](double scale) {
        return std::max(0, static_cast<int>(std::ceil(std::log(scale) / std::log(shrinkFactor))));
    };
    const auto atStep = [&](int step) {
        TextOptions smaller = options;
        smaller.fontSize *= std::pow(shrinkFactor, step);
        return smaller;
    };
    const int lastStep = stepsTo(smallest / options.fontSize);
    return atStep(firstFittingStep(lastStep, [&](int step) { return textFit(atStep(step)); }));
}

TextOptions shrunkToWidth(TextOptions options, double width, double smallest)
{
    options.maxWidth = width;
    return shrunkToFit(std::move(options), smallest);
}

TextOptions cutToWidth(TextOptions options, double width)
{
    options.maxWidth = width;
    const auto atStep = [&](int step) {
        TextOptions shorter = options;
        if (step > 0)
            shorter.text = firstBytes(options.text, longestCut + 1 - step);
        return shorter;
    };
    // How near a cut comes to the width says nothing of the next cut, so that this halves what is left.
    return atStep(firstFittingStep(longestCut, [&](int step) {
        const bool fits = textFits(atStep(step));
        return TextFit{.fits = fits, .scale = fits ? 1.0 : 0.0};
    }));
}

qsizetype cutToWidthCost(const EmojiCounter& counter, const QString& text)
{
    return layoutCost(counter, text) + mostCutTries * layoutCost(counter, firstBytes(text, longestCut));
}

} // namespace screens
