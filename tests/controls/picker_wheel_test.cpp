/*
 * Turns picker wheels by taps, drags and flicks and checks that the reported value is the label
 * resting between the wheel's two lines. Most tests share one wheel of ages built by the fixture,
 * whose taps are noted in events as indexes; the last test builds a host and a device of its own
 * for each case. A value is read only after enough frames have passed, since a selection follows
 * the touch with a delay.
 */
#include "tests/controls/controls_test.h"

using namespace controls;
using namespace platform;
using namespace testing;
using namespace tests;

namespace {

// Indexes count from 1 and the first label is no age, so an age has the index age - 16: 25 stands
// at 9 and 33 at 17.
QStringList ages(int oldest)
{
    QStringList labels{"Do not show"};
    for (int age = 18; age <= oldest; ++age)
        labels << QString::number(age);
    return labels;
}

/// The height of the content area that lies midway between a wheel's two lines.
double middleOfGlass(const DisplayObject& object)
{
    // Each line adds half the height of its middle, so two lines sum up to their average, for
    // example 280 / 2 + 320 / 2 = 300. The result is right only if exactly two lines lie below the
    // object; other leaves add 0.
    if (dynamic_cast<const Line*>(&object))
        return object.contentBounds().center().y() / 2;

    double middle = 0;
    if (const auto* group = dynamic_cast<const Group*>(&object)) {
        for (const auto& child : group->children())
            middle += middleOfGlass(*child);
    }
    return middle;
}

struct Wheel : ControlsTest {
    PickerValue value() const { return wheel.getValues().at(0).value(); }

    // The base class is built first, so widget and root are ready when this initializer runs.
    PickerWheel& wheel =
        widget.newPickerWheel(root, {.centre = {320, 300},
                                     .columns = {{ages(99), 9, 320}},
                                     .height = 360,
                                     .fontSize = 40,
                                     .onRowTap = [this](int index) { events << QString::number(index); }});
};

TEST_F(Wheel, StandsOnItsStartRowAtOnceAndATapSelectsOnTheNextFrame)
{
    EXPECT_EQ(value(), PickerValue(9, "25"));
    EXPECT_EQ(phone.styleOf("25").color, Qt::black);

    phone.press(phone.boundsOf("26").center());
    phone.wait(300ms);
    EXPECT_EQ(phone.styleOf("25").color, grey(153));
    phone.release();
    EXPECT_THAT(events, ElementsAre("10"));
    // The release has reported the tap, but the value moves only with the next frame.
    EXPECT_EQ(value().index, 9);

    phone.wait(frame);
    EXPECT_EQ(value(), PickerValue(10, "26"));
    EXPECT_EQ(phone.styleOf("26").color, Qt::black);
    EXPECT_THAT(phone.console, ElementsAre("else not self._didTap"));

    phone.wait(400ms);
    EXPECT_EQ(phone.find("26").object->parent()->contentBounds().top(), 300 - 26);
}

TEST_F(Wheel, ASpinChangesTheValueOnceWhenItHasComeToRest)
{
    phone.drag({320, 400}, {0, -200}, 100ms);
    // Each change is appended, so a label that merely passed the glass would show up between 9 and
    // 17.
    std::vector<int> seen{9};
    for (int frames = 0; frames < 120; ++frames) {
        phone.wait(frame);
        if (value().index != seen.back())
            seen.push_back(value().index);
    }

    EXPECT_THAT(seen, ElementsAre(9, 17));
    EXPECT_EQ(phone.find("33").object->parent()->contentBounds().center().y(), 300 - 6);
}

TEST_F(Wheel, ATouchThatStopsASpinIsNoTapAndACancelledOneSelectsNothing)
{
    phone.drag({320, 400}, {0, -200}, 100ms);
    phone.wait(frame);
    // The wheel is still spinning one frame after the drag, so this touch has to catch it without
    // reporting the label under the finger.
    phone.tap(QPointF(320, 440));
    phone.wait(1s);
    EXPECT_EQ(value().index, 12);
    EXPECT_THAT(events, IsEmpty());

    phone.press({320, 400});
    phone.moveTo({320, 200});
    phone.stage().touch(TouchPhase::Cancelled, {});
    phone.wait(2s);
    EXPECT_EQ(value().index, 12);
}

TEST_F(Wheel, TheLabelThatIsLetGoNearestToTheMiddleOfTheGlassIsSelected)
{
    phone.press({320, 300});
    phone.moveTo({320, 200});
    phone.wait(1s);
    const double offCentre = phone.boundsOf("27").center().y() - middleOfGlass(wheel);
    // The wheel follows the finger, so this leaves "27" 34 points below the middle. It must still
    // win, which requires the label above it to be farther away than that.
    phone.moveTo({320, 200 - offCentre + 34});
    phone.release();
    phone.wait(1s);
    EXPECT_EQ(value().value, "27");
}

TEST_F(Wheel, ColumnsStandSideBySideAndSpinOnTheirOwn)
{
    const QString whole = "A label that is much too long";
    // Both start indexes lie outside the range 1 to 2. The first column is not touched and must
    // answer with index 1 and its whole label.
    const auto& pair = widget.newPickerWheel(
        root, {.centre = {320, 800},
               .columns = {{.labels = {whole, "short"}, .startIndex = 0, .align = Qt::AlignLeft},
                           {.labels = {"x", "y"}, .startIndex = 3, .align = Qt::AlignRight}}});

    phone.tap("y");
    phone.wait(1s);
    phone.saveScreenshot("wheel-columns");

    EXPECT_THAT(pair.getValues(), ElementsAre(PickerValue(1, whole), PickerValue(2, "y")));
    // The labels keep 6 points of distance from the outer edges, which lie 146 to either side of
    // the centre: 180 and 460.
    EXPECT_DOUBLE_EQ(phone.boundsOf("A labe").left(), 320 - 146 + 6);
    EXPECT_DOUBLE_EQ(phone.boundsOf("y").right(), 320 + 146 - 6);
}

TEST(WheelOnEveryDevice, TheLabelUnderTheGlassIsTheValueAndBothEndsCanBeReached)
{
    // themeHeight is what a wheel gets when no height is given. The last two devices share an icon
    // size but not this height, so it cannot be derived from the icon size.
    const struct {
        QString name;
        double iconSize;
        double themeHeight;
    } devices[] = {{"iphone", 64, 316},
                   {"ipad", 128, 636},
                   {"android:1080x1920", 64, 316},
                   {"android:1000x1200", 64, 636}};

    for (const auto& [name, iconSize, themeHeight] : devices) {
        // The given height is 360 for an icon size of 64, as in the fixture above, and 720 for
        // 128.
        for (const auto height : {std::optional(iconSize * 5.625), std::optional<double>()}) {
            SCOPED_TRACE(name.toStdString() + (height ? " with a height" : ""));
            TestHost host;
            Driver device(host, name);
            const QPointF centre = device.stage().bounds().center();
            const auto& wheel = Widget(device.stage(), iconSize, 2)
                                    .newPickerWheel(device.stage().root(),
                                                    {.centre = centre,
                                                     .columns = {{.labels = ages(23), .width = centre.x()}},
                                                     .height = height,
                                                     .fontSize = iconSize * (height ? 0.625 : 0.75)});
            EXPECT_EQ(wheel.height(), height.value_or(themeHeight));

            // Waits until the wheel has come to rest, then checks that the reported value is also
            // the label in the middle, so value and picture cannot drift apart unnoticed.
            const auto settledValue = [&](const QString& moment) {
                device.wait(2s);
                device.saveScreenshot(QString("wheel-%1-%2-%3").arg(name).arg(wheel.height()).arg(moment));
                const QString value = wheel.getValues().at(0).value().value;
                EXPECT_NEAR(device.boundsOf(value).center().y(), middleOfGlass(wheel), 0.01)
                    << moment.toStdString();
                return value;
            };

            EXPECT_EQ(settledValue("new"), "Do not show");
            device.tap("18");
            EXPECT_EQ(settledValue("tapped"), "18");
            // Distances are multiples of the icon size, so that the same drag passes the same
            // number of labels on each device: here two, from "18" to "20".
            device.drag(centre, {0, -2.4 * iconSize});
            EXPECT_EQ(settledValue("dragged"), "20");
            // These flicks are fast enough to run into the ends, where the wheel must settle on
            // the last and the first label.
            device.drag(centre, {0, -3 * iconSize}, 60ms);
            EXPECT_EQ(settledValue("last"), "23");
            device.drag(centre, {0, 7 * iconSize}, 60ms);
            EXPECT_EQ(settledValue("first"), "Do not show");
        }
    }
}

} // namespace
