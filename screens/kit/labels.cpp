#include "screens/kit/labels.h"

#include "screens/logic/text_rules.h"

#include <cmath>
#include <memory>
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

/// Searches for the first step at which a text fits, or the last step, as steps make it smaller, one try at
/// a time. From how near a try came, it guesses the step at which the text would just fit, and the next try
/// is that step. A guess that lies outside what is still open is nearly right, so the next try is the open
/// step next to it; a second such guess in a row, or a try that cannot guess, halves what is open instead,
/// and so does every try once `mostGuesses` have been made. Nearly every text fits at once, and a good guess
/// needs two or three tries more.
class StepSearch {
public:
    explicit StepSearch(int lastStep) : lastStep(lastStep), fitting(lastStep + 1) {}

    bool isDone() const { return fitting - tooLarge <= 1; }
    /// The step to try next, while the search is not done.
    int next() const { return nextStep; }
    /// The step found, once it is done.
    int found() const { return std::min(fitting, lastStep); }

    /// Tries the steps that are left, and gives the one found.
    int finish(const std::function<StepTry(int step)>& tryStep)
    {
        while (!isDone())
            tried(tryStep(nextStep));
        return found();
    }

    void tried(const StepTry& fit)
    {
        (fit.fits ? fitting : tooLarge) = nextStep;
        // Steps to the first that fits: up to the nearest from below, or down to the furthest from above.
        const auto stepsAway = [&](double scale) {
            const double steps = std::log(std::clamp(scale, 1e-9, 1e9)) / std::log(shrinkFactor);
            return fit.fits ? std::floor(steps) : std::ceil(steps);
        };
        const std::optional<double> guess =
            fit.scale ? std::optional(nextStep + stepsAway(*fit.scale)) : std::nullopt;
        const auto nearest = [&](double step) {
            return std::clamp(static_cast<int>(std::clamp<double>(step, -1, lastStep + 1)), tooLarge + 1,
                              std::max(tooLarge + 1, fitting - 1));
        };
        const bool isInside = guess && *guess > tooLarge && *guess < fitting;
        const bool mayGuess = guess && tries < mostGuesses;
        if (fitting > lastStep)
            nextStep = nearest(mayGuess ? *guess : lastStep);
        else if (mayGuess && (isInside || !wasOutside))
            nextStep = nearest(*guess);
        else
            nextStep = (tooLarge + fitting) / 2;
        wasOutside = guess && !isInside;
        ++tries;
    }

private:
    int lastStep;
    int tooLarge = -1;
    int fitting;
    bool wasOutside = false;
    int nextStep = 0;
    int tries = 1;
};

/// The steps by which a text shrinks to its limits, down to the smallest size.
class Shrinking {
public:
    Shrinking(TextOptions options, double smallest) : options(std::move(options)), search(lastStep(smallest))
    {}

    TextOptions atStep(int step) const
    {
        TextOptions smaller = options;
        smaller.fontSize *= std::pow(shrinkFactor, step);
        return smaller;
    }

    StepTry at(int step) const
    {
        const TextFit fit = textFit(atStep(step));
        return {.fits = fit.fits, .scale = fit.scale};
    }

    TextOptions options;
    StepSearch search;

private:
    int lastStep(double smallest) const
    {
        return std::max(
            0, static_cast<int>(std::ceil(std::log(smallest / options.fontSize) / std::log(shrinkFactor))));
    }
};

} // namespace

TextOptions bold(const QString& text, double fontSize, QColor color)
{
    return {.text = text, .fontSize = fontSize, .weight = QFont::Bold, .color = color};
}

TextOptions shrunkToFit(TextOptions options, double smallest)
{
    Shrinking shrinking(std::move(options), smallest);
    return shrinking.atStep(shrinking.search.finish([&](int step) { return shrinking.at(step); }));
}

void fitInParts(FrameBudget& budget, const Lifetime& owner, TextOptions options,
                std::function<void(const TextOptions& fitted)> onFitted, double smallest)
{
    auto shrinking = std::make_shared<Shrinking>(std::move(options), smallest);
    // Each try is a part, and adding the text that the search found one more.
    budget.addInParts(owner, [shrinking, onFitted = std::move(onFitted)](Duration) {
        StepSearch& search = shrinking->search;
        if (!search.isDone()) {
            search.tried(shrinking->at(search.next()));
            return false;
        }
        onFitted(shrinking->atStep(search.found()));
        return true;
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
    const auto atStep = [&](int step) {
        TextOptions shorter = options;
        if (step > 0)
            shorter.text = firstBytes(options.text, longestCut + 1 - step);
        return shorter;
    };
    // How near a cut comes to the width says nothing of the next cut, so that this halves what is left.
    return atStep(
        StepSearch(longestCut).finish([&](int step) { return StepTry{.fits = textFits(atStep(step))}; }));
}

} // namespace screens
