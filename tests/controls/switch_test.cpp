/*
 * Taps one on/off switch and reads its state, its handle's offset and a screenshot. A tap changes
 * the state at once, but the callback adds to the shared `events` list only when the handle
 * arrives 200 ms later. The tests therefore let the phone's time pass before they read that list.
 */
#include "tests/controls/controls_test.h"

using namespace controls;
using namespace platform;
using namespace testing;
using namespace tests;

namespace {

struct OnOffSwitch : ControlsTest {
    void tap()
    {
        phone.press(centre);
        phone.release();
    }

    double handleOffset() const { return onOff.children().back()->contentBounds().center().x() - centre.x(); }

    QImage pictureOfState(bool isOn)
    {
        onOff.setState(isOn);
        return phone.screenshot();
    }

    const QPointF centre{300, 300};
    Switch& onOff = widget.newSwitch(
        root, {.centre = centre, .onPress = [this](bool isOn) { events << (isOn ? "on" : "off"); }});
};

TEST_F(OnOffSwitch, ATapFlipsItAtOnceAndIsReportedWhenTheHandleHasArrived)
{
    EXPECT_EQ(onOff.contentBounds(), QRectF(249, 269, 102, 62));
    EXPECT_EQ(handleOffset(), -15);
    phone.drag(centre, {40, 0});
    // The switch spans x from 249 to 351, so this tap at 300 - 53 = 247 just misses it.
    phone.tap(centre - QPointF(53, 0));
    EXPECT_FALSE(onOff.isOn());

    tap();
    EXPECT_TRUE(onOff.isOn());
    phone.wait(199ms);
    EXPECT_THAT(events, IsEmpty());
    phone.wait(1ms);
    EXPECT_THAT(events, ElementsAre("on"));
    EXPECT_EQ(handleOffset(), 15);
}

TEST_F(OnOffSwitch, QuickTapsAreReportedOnceAndEndInTheRightPicture)
{
    const QImage on = pictureOfState(true);
    const QImage off = pictureOfState(false);
    ASSERT_NE(on, off);

    for (const int taps : {1, 2, 3, 2}) {
        // An odd number of taps flips the state. From off, the runs 1, 2, 3, 2 end on, on, off,
        // off.
        const bool endsOn = onOff.isOn() != (taps % 2 == 1);
        for (int count = 0; count < taps; ++count) {
            // Shorter than the handle's 200 ms, so each further tap interrupts a move that was not
            // yet reported.
            phone.wait(120ms);
            tap();
        }
        phone.wait(350ms);
        EXPECT_THAT(takeEvents(), ElementsAre(endsOn ? "on" : "off"));
        EXPECT_EQ(phone.screenshot(), endsOn ? on : off);
    }
}

TEST_F(OnOffSwitch, SettingTheStateOrRemovingTheSwitchReportsNoPress)
{
    tap();
    onOff.setState(false, note("set"));
    phone.wait(1s);
    EXPECT_EQ(handleOffset(), -15);

    tap();
    phone.wait(100ms);
    // Removed halfway through the handle's move, while its report is still pending.
    onOff.removeSelf();
    phone.wait(1s);
    EXPECT_THAT(events, ElementsAre("set"));
}

} // namespace
