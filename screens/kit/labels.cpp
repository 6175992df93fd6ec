#include "screens/kit/labels.h"

#include "screens/logic/text_rules.h"

#include <cmath>
#include <optional>

namespace screens {

using namespace platform;

namespace {

constexpr double shrinkFactor = 0.98;
constexpr int longestCut = 29;
// Guesses that keep missing by a little would otherwise try the steps one by one.
constexpr int mostGuesses = 4;

/// How a try at a step came out, and, when it can tell, about how much larger the text could be to just fit.
struct StepTry {
    bool fits;
    std::optional<double> scale;
};

/// The first step at which a text fits, or the last step, as steps make it smaller. From how near a try came,
/// it guesses the step at which the text would just fit, and the next try is that step. A guess that lies
/// outside what is still open is nearly right, so the next try is the open step next to it; a second such
/// guess in a row, or a try that cannot guess, halves what is open instead, and so does every try once
/// `mostGuesses` have been made. Nearly every text fits at once, and a good guess needs two or three tries
/// more.
int firstFittingStep(int lastStep, const std::function<StepTry(int step)>& tryStep)
{
    int tooLarge = -1;
    int fitting = lastStep + 1;
    bool wasOutside = false;
    for (int next = 0, tries = 1; fitting - tooLarge > 1; ++tries) {
        const StepTry fit = tryStep(next);
        (fit.fits ? fitting : tooLarge) = next;
        // Steps to the first that fits: up to the nearest from below, or down to the furthest from above.
        const auto stepsAway = [&](double scale) {
            const double steps = std::log(std::clamp(scale, 1e-9, 1e9)) / std::log(shrinkFactor);
            return fit.fits ? std::floor(steps) : std::ceil(steps);
        };
        const std::optional<double> guess =
            fit.scale ? std::optional(next + stepsAway(*fit.scale)) : std::nullopt;
        const auto nearest = [&](double step) {
            return std::clamp(static_cast<int>(std::clamp<double>(step, -1, lastStep + 1)), tooLarge + 1,
                              std::max(tooLarge + 1, fitting - 1));
        };
        const bool isInside = guess && *guess > tooLarge && *guess < fitting;
        const bool mayGuess = guess && tries < mostGuesses;
        if (fitting > lastStep)
            next = nearest(mayGuess ? *guess : lastStep);
        else if (mayGuess && (isInside || !wasOutside))
            next = nearest(*guess);
        else
            next = (tooLarge + fitting) / 2;
        wasOutside = guess && !isInside;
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
    return atStep(firstFittingStep(lastStep, [&](int step) {
        const TextFit fit = textFit(atStep(step));
        return StepTry{.fits = fit.fits, .scale = fit.scale};
    }));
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
    return atStep(
        firstFittingStep(longestCut, [&](int step) { return StepTry{.fits = textFits(atStep(step))}; }));
}

} // namespace screens
