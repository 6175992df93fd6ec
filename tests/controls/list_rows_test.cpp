/*
 * Tests how a list draws, scrolls, renumbers and clears its rows, through a simulated phone. Rows
 * are 40 high in a list 400 high unless a test says otherwise, so row n starts at 40 * (n - 1),
 * and scrolling down makes the position negative. Each test changes the list or touches the
 * screen, lets time pass, and then checks pixels, positions or the notes kept by the fixture. The
 * waits matter, since presses, scrolls and reloads take effect over time.
 */
#include "platform/display/window.h"
#include "tests/controls/controls_test.h"

#include <QCoreApplication>
#include <QGraphicsScene>

using namespace controls;
using namespace platform;
using namespace testing;
using namespace tests;

namespace {

using ListRendering = ControlsTest;

TEST_F(ListRendering, RowsAreDrawnOnceWhenTheyComeNearAndAReloadReachesOnlyThose)
{
    auto& list = addList(30);
    // Ten rows fill the list, and two more are drawn below its edge.
    EXPECT_THAT(rendered, ElementsAre(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12));
    const Handle first(*list.getRowAtIndex(1));

    list.scrollToY(-400);
    phone.wait(500ms);
    // Rows 13 to 22 join the first 12. WhenSorted(rendered) holds only if sorting changes nothing,
    // so the rows were drawn in ascending order.
    EXPECT_THAT(rendered, AllOf(SizeIs(22), WhenSorted(rendered)));
    EXPECT_EQ(list.getRowAtIndex(23), nullptr);
    EXPECT_FALSE(first->isVisible());

    rendered.clear();
    list.reloadData();
    // Rows 11 to 20 are in view, with two more on either side: 9 to 22, which makes 14.
    EXPECT_THAT(rendered, AllOf(SizeIs(14), Contains(9), Contains(22)));

    list.scrollToIndex(1, 0ms);
    // Row 1 comes back in the same view that was hidden, not in a new one.
    EXPECT_EQ(phone.find("Row 1").object->parent(), first.get());
}

TEST_F(ListRendering, RowsTakeWhatTheyLackFromTheThemeAndKeepAChangedColour)
{
    auto& list = addList(1);
    list.insertRow({.rowColor = {.normal = Qt::red}, .lineColor = Qt::blue});
    list.insertRow({.isCategory = true});
    list.insertRow({.rowColor = {.over = Qt::red}, .isCategory = true});
    list.getRowAtIndex(1)->setRowColor({.normal = Qt::green});
    list.reloadData();

    const QImage resting = phone.screenshot();
    // Lines lie in the last pixel of a row, from x = 16 to 637. The categories, in the third and
    // fourth rows, have none. The fourth has only a pressed colour of its own, and rests in white
    // instead of the grey of the third.
    const std::pair<QPoint, QColor> expected[] = {
        {{20, 20}, Qt::green},  {{15, 39}, Qt::green},  {{16, 39}, {199, 199, 204}},
        {{20, 60}, Qt::red},    {{637, 79}, Qt::blue},  {{638, 79}, Qt::red},
        {{20, 119}, grey(245)}, {{20, 159}, Qt::white}, {{20, 300}, Qt::white}};
    for (const auto& [point, color] : expected)
        EXPECT_EQ(resting.pixel(point), color.rgb()) << point.x() << ", " << point.y();

    phone.press({20, 60});
    phone.wait(200ms);
    list.reloadData();
    const QImage pressed = phone.screenshot();
    // The press outlasts the reload, and hides both the line above the pressed row and its own.
    EXPECT_EQ(pressed.pixelColor(20, 39), Qt::green);
    EXPECT_EQ(pressed.pixelColor(20, 60), Qt::black);
    EXPECT_EQ(pressed.pixelColor(20, 79), Qt::black);

    phone.release();
    EXPECT_EQ(phone.screenshot(), resting);
}

TEST_F(ListRendering, OnlyTheLinesAroundAPressedRowAreHiddenWhileRowsComeAndGo)
{
    auto& list = addList(4);
    // Lists the rows that have a line beneath them, by looking at the last pixel of each: y = 39
    // for row 1, 79 for row 2.
    const auto lines = [&] {
        phone.wait(200ms);
        const QImage picture = phone.screenshot();
        std::vector<int> beneath;
        for (int index = 1; index <= list.getNumRows(); ++index) {
            if (picture.pixelColor(20, 40 * index - 1) == QColor(199, 199, 204))
                beneath.push_back(index);
        }
        return beneath;
    };

    phone.press(centreOf("3"));
    EXPECT_THAT(lines(), ElementsAre(1, 4));
    list.insertRowsAtIndex(3, {{}, {}});
    // The pressed row is now the fifth, so the lines under 4 and 5 are hidden.
    EXPECT_THAT(lines(), ElementsAre(1, 2, 3, 6));
    list.deleteRowsAtIndex(3, 4);
    EXPECT_THAT(lines(), ElementsAre(1, 4));
    list.deleteRowsAtIndex(3, 3);
    // This removed the pressed row itself, so every remaining line shows.
    EXPECT_THAT(lines(), ElementsAre(1, 2, 3));
}

TEST_F(ListRendering, LinesAreEquallyThickAtEveryWindowSizeEvenAboveARowThatIsOnlyItsLine)
{
    auto& list = addList(0);
    for (const double height : {72, 1, 72, 72, 1, 72, 1, 72, 72})
        list.insertRow({.rowHeight = height, .lineColor = Qt::blue});

    // The thickness is the scale, height / 1136, rounded but at least 1: 378 gives 0.33 and still
    // one pixel, 1500 gives 1.32 and one, 1900 gives 1.67 and two.
    for (const auto& [height, thickness] : {std::pair(378, 1), {810, 1}, {1136, 1}, {1500, 1}, {1900, 2}}) {
        // The added pixel makes up for the integer division, so the window is never narrower than
        // 640 to 1136.
        phone.window().resize(height * 640 / 1136 + 1, height);
        for (const double position : {0.0, -0.4, -1.1, -2.5}) {
            list.scrollToY(position, 0ms);
            const QImage picture = phone.screenshot();
            // Nine rows show five lines: each of the three rows of height 1 forms a single line
            // with the row above it, and the last line, at 435, lies below the list.
            EXPECT_THAT(runsOf(Qt::blue, picture.copy(50, 0, 1, height)), AllOf(SizeIs(5), Each(thickness)))
                << height << " high, at " << position;
        }
    }
}

TEST_F(ListRendering, ScrollingToARowEasesOutAndCompletesEvenWhenATouchStopsIt)
{
    auto& list = addList(30);
    list.scrollToIndex(99, 0ms, note("missing"));
    list.scrollToIndex(5, 400ms, note("there"));
    phone.wait(12 * frame);
    // Row 5 starts at 160. Halfway through the time, easing out has covered three quarters of
    // that: 1 - 0.5 * 0.5.
    EXPECT_NEAR(list.getContentPosition(), -120, 1);
    phone.wait(12 * frame);
    EXPECT_EQ(list.getContentPosition(), -160);

    list.scrollToY(-560, 400ms, note("stopped"));
    phone.wait(6 * frame);
    phone.drag({100, 100}, {30, 0}, 100ms);
    phone.wait(1s);
    // Scrolling to a position starts slowly as well: after a quarter of the time it has covered an
    // eighth of the 400, so the touch stops it at -160 - 50. The sideways drag does not move the
    // list, and its touch is not noted for a row.
    EXPECT_NEAR(list.getContentPosition(), -210, 2);
    EXPECT_THAT(events, ElementsAre("there", "stopped"));
}

TEST_F(ListRendering, ScrollingThatBeginsUnderARestingFingerOutlastsItsTremorAndItsLift)
{
    auto& list = addList(30);
    phone.press({100, 100});
    phone.wait(200ms);
    // The finger is already down when this scroll starts, unlike the touch in the test above,
    // which stops one under way.
    list.scrollToY(-500);
    phone.wait(100ms);
    phone.moveTo({101, 102});
    phone.wait(100ms);
    phone.release();
    phone.wait(1s);
    EXPECT_EQ(list.getContentPosition(), -500);
}

TEST_F(ListRendering, EmptyingAGlidingListStartsItAfreshAtItsTop)
{
    auto options = listOptions();
    options.topPadding = 30;
    auto& list = addList(100, options);
    phone.drag({100, 350}, {0, -200}, 100ms);
    phone.wait(100ms);

    list.deleteAllRows();
    EXPECT_EQ(list.getNumRows(), 0);
    for (int row = 0; row < 50; ++row)
        list.insertRow({.id = QString("new %1").arg(row)});
    phone.wait(1s);

    // The padding of 30 and half a row make 50. An offset or speed left over from the glide would
    // have moved the row.
    EXPECT_EQ(centreOf("new 0").y(), 50);
    EXPECT_THAT(phone.visibleTexts(), Each(Truly([](const QString& text) { return text.contains("new"); })));
}

TEST_F(ListRendering, ADeletedRowGoesAtOnceAndTheReloadRenumbersTheRest)
{
    auto& list = addList(3);
    list.insertRow({.isCategory = true});
    list.deleteRow(99, note("missing"));
    list.deleteRow(4, note("category"));
    list.deleteRow(1, note("deleted"));
    EXPECT_EQ(list.getNumRows(), 3);
    EXPECT_FALSE(phone.sees("Row 1"));
    // The row count changes at once, but the views keep their old indices until the reload, which
    // runs during the wait below.
    EXPECT_EQ(list.getRowAtIndex(1)->index(), 2);

    phone.wait(0ms);

    EXPECT_EQ(list.getRowAtIndex(1)->index(), 1);
    EXPECT_EQ(centreOf("2").y(), 20);
    EXPECT_THAT(events, ElementsAre("deleted"));
    EXPECT_THAT(phone.console,
                ElementsAre("WARNING: deleteRow( 99 ) - Row does not exist",
                            "Warning: deleting categories is not supported", "RELOAD DATA!!!"));
}

TEST_F(ListRendering, AListEndsAtItsLastRowAfterADeletion)
{
    auto& list = addList(15);
    list.deleteRow(2);
    phone.drag({100, 380}, {0, -300});
    phone.wait(1s);
    // Fourteen rows are 560 high, so the list can scroll by 160 at most. The drag of 300 goes past
    // that, and the list settles with its last row at the bottom edge.
    EXPECT_EQ(centreOf("15").y(), 380);
}

TEST_F(ListRendering, ACategorySticksToTheTopUntilTheNextOnePushesItOut)
{
    auto& list = addList(1);
    for (const char* category : {"A", "B"}) {
        list.insertRow({.id = category, .isCategory = true});
        for (int row = 0; row < 10; ++row)
            list.insertRow({});
    }
    const auto scrollTo = [&](double y) {
        list.scrollToY(y, 0ms);
        phone.wait(frame);
    };

    phone.tap("Row A");
    scrollTo(-200);
    EXPECT_EQ(centreOf("A").y(), 20);
    phone.tap("Row A");
    phone.drag(centreOf("A"), {0, 100});
    EXPECT_THAT(events, IsEmpty());
    EXPECT_EQ(list.getContentPosition(), -200);

    list.scrollToIndex(8, 0ms);
    // The row stops below the stuck category, which covers the first 40, and not at the top edge.
    EXPECT_EQ(centreOf("8").y(), 60);

    const Handle header(*phone.find("Row A").object);
    scrollTo(-455);
    // B starts at 480, so here its top is at 25. It pushes A up to end there, which puts the
    // centre of A at 25 - 20 = 5.
    EXPECT_EQ(header->contentBounds().center().y(), 5);

    scrollTo(-500);
    EXPECT_EQ(centreOf("B").y(), 20);
    // The handle turns false once its object is gone, so the stuck header was destroyed and not
    // just hidden.
    EXPECT_FALSE(header);

    scrollTo(0);
    EXPECT_EQ(centreOf("A").y(), 60);
    EXPECT_EQ(centreOf("1").y(), 20);
}

TEST_F(ListRendering, AListAtRestCausesNoRepaintAndRefusesToBeScaled)
{
    auto& list = addList(100);
    phone.drag({100, 350}, {0, -200}, 100ms);
    phone.wait(5s);
    int repaints = 0;
    // Ends the connection when the test body ends, since the scene belongs to the fixture and
    // outlives the counter.
    const QObject watcher;
    QObject::connect(&phone.stage().scene(), &QGraphicsScene::changed, &watcher, [&] { ++repaints; });
    const auto repaintsWithin = [&](Duration time) {
        repaints = 0;
        phone.wait(time);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        return repaints;
    };
    // Uses up repaints still pending from the drag, so that they are not counted below.
    repaintsWithin(frame);

    list.setScale(2);
    EXPECT_EQ(repaintsWithin(1s), 0);
    EXPECT_THAT(phone.console, ElementsAre("TableView\tDoes not support scaling"));

    list.scrollToY(0);
    // Shows that the counter does notice repaints, without which the zero above would prove
    // nothing.
    EXPECT_GT(repaintsWithin(1s), 0);
}

} // namespace
