/*
 * Shows one of two steady backgrounds and slides a handle across it, with a third image bridging
 * the change between them. The state in isOn_ is what the images and the handle's place are
 * derived from, so it's set before either is updated. A toggle first shows the old state at rest,
 * then flips it and starts the background and the handle separately; the handle's arrival is what
 * calls onPress.
 */
#include "controls/widget_switch.h"

namespace controls {

using namespace platform;

namespace {

constexpr double handleSide = 40;
constexpr double handleOverhang = 4;
constexpr double shrunkScale = 0.1;
constexpr Duration slideTime = std::chrono::milliseconds(200);
constexpr Duration shrinkTime = std::chrono::milliseconds(250);
constexpr Duration fadeTime = std::chrono::milliseconds(100);

} // namespace

Switch::Switch(Stage& stage, const SwitchTheme& theme, double scale, SwitchOptions options)
    : Group(stage, theme.backgroundSize * scale),
      background(add<Group>()),
      onImage(background.add<Image>(theme.backgroundOnFrame, size())),
      interImage(background.add<Image>(theme.backgroundInterFrame, size())),
      offImage(background.add<Image>(theme.backgroundFrame, size())),
      handle(add<Image>(theme.handleDefaultFrame, square(handleSide * scale))),
      onPress(std::move(options.onPress))
{
    place(anchor::centre, options.centre);
    handle.setY((height() - handle.height()) / 2);
    setState(options.initialSwitchState);

    background.onTouch([](const TouchEvent&) { return true; });
    background.onTap([this](const TapEvent&) {
        toggle();
        return true;
    });
}

void Switch::setState(bool isOn, const Callback& onComplete)
{
    isOn_ = isOn;
    showSteadyBackground();
    // A slide still under way would carry the handle off again after it has been placed.
    handle.cancelTransitions();
    handle.setX(handleX());
    if (onComplete)
        onComplete();
}

void Switch::toggle()
{
    // Whatever an earlier tap has left half done ends here, so every animation starts from the same images.
    showSteadyBackground();
    isOn_ = !isOn_;
    interImage.setVisible(true);
    if (isOn_)
        animateOn();
    else
        animateOff();

    const auto report = [this] {
        if (onPress)
            onPress(isOn_);
    };
    handle.cancelTransitions();
    handle.transitionTo({.x = handleX(), .time = slideTime, .onComplete = report});
}

// The off image shrinks for 250 ms, then the on image appears and the bridging image fades over it
// for 100 ms. That makes 350 ms against the handle's 200, so onPress can be called while the
// background is still changing.
void Switch::animateOn()
{
    const auto reveal = [this] {
        offImage.setVisible(false);
        onImage.setVisible(true);
        interImage.transitionTo(
            {.alpha = 0, .time = fadeTime, .onComplete = [this] { showSteadyBackground(); }});
    };
    offImage.transitionTo({.scale = shrunkScale, .time = shrinkTime, .onComplete = reveal});
}

void Switch::animateOff()
{
    const auto reveal = [this] {
        onImage.setVisible(false);
        offImage.setVisible(true);
        interImage.transitionTo(
            {.scale = shrunkScale, .time = shrinkTime, .onComplete = [this] { showSteadyBackground(); }});
    };
    onImage.transitionTo({.alpha = 0, .time = fadeTime, .onComplete = reveal});
}

void Switch::showSteadyBackground()
{
    // Alpha and scale are reset on all three, since a cancelled transition can leave either of
    // them partway.
    for (Image* image : {&onImage, &interImage, &offImage}) {
        image->cancelTransitions();
        image->setAlpha(1);
        image->setScale(1);
        image->setVisible(image == (isOn_ ? &onImage : &offImage));
    }
}

double Switch::handleX() const
{
    // With a width of 60 and a handle of 40, x is 60 + 4 - 40 = 24 when on and -4 when off: 4
    // beyond the edge on either side.
    return isOn_ ? width() + handleOverhang - handle.width() : -handleOverhang;
}

} // namespace controls
