/*
 * Drives a list with simulated touches and checks which row events come out and where the content
 * ends up. The options from the fixture note row phases in events as text such as "tap 3", and the
 * tests compare that record or read the content position, which turns negative as the content
 * moves up. Waits and timed drags move the time on, so the order of press, wait, move and release
 * decides what a touch becomes. By the expected numbers, plain rows are 40 points high in a
 * viewport of 400.
 */
#include "tests/controls/controls_test.h"

using namespace controls;
using namespace platform;
using namespace testing;
using namespace tests;

namespace {

struct ListTouch : ControlsTest {
    // Keeps the row notes of the common options and adds one for each limit event. The listener
    // holds this, so the fixture has to outlive the list.
    TableViewOptions optionsNotingLimits()
    {
        auto options = listOptions();
        options.listener = [this](const ListEvent& event) {
            if (event.limitReached)
                events << (event.direction == GlideDirection::Up ? "limit up" : "limit down");
        };
        return options;
    }

    static ScrollBar* scrollBarOf(const TableView& list)
    {
        // The cast gives null when the last child is of another kind, which is how a locked list
        // shows that it has no bar. A list without children must not be passed, as back() needs
        // one.
        return dynamic_cast<ScrollBar*>(list.children().back().get());
    }

    // Row 3 reaches from 80 to 120, so this is its middle.
    const QPointF onRow3{320, 100};
};

TEST_F(ListTouch, EachGestureGivesItsRowPhasesInOrder)
{
    // The cases sit on both sides of the thresholds: 19 points down still leave a tap, 20 start a
    // scroll; 50 sideways give nothing, 51 a swipe. A rest of 60 ms is too short for a press to be
    // reported, so {0, 20} then ends without a phase, while after 200 ms the reported press is
    // taken back by a cancel. With {60, 70} the vertical part is the larger one, and the scroll
    // wins.
    const struct {
        Duration rest;
        QPointF move;
        QStringList phases;
    } gestures[] = {
        {60ms, {0, 0}, {"tap 3"}},
        {60ms, {0, 19}, {"tap 3"}},
        {200ms, {0, 19}, {"press 3", "release 3"}},
        {200ms, {0, 20}, {"press 3", "cancelled 3"}},
        {60ms, {0, 20}, {}},
        {60ms, {-51, -10}, {"swipeLeft 3"}},
        {60ms, {-50, 0}, {}},
        {200ms, {60, 10}, {"press 3", "swipeRight 3", "release 3"}},
        {300ms, {60, 70}, {"press 3", "cancelled 3"}},
    };
    for (const bool isLocked : {false, true}) {
        auto& list = addList(5);
        list.setIsLocked(isLocked);
        for (const auto& gesture : gestures) {
            phone.press(onRow3);
            phone.wait(gesture.rest);
            phone.moveTo(onRow3 + gesture.move);
            // A locked list stays at 0 but owes the same phases as an unlocked one.
            EXPECT_EQ(list.getContentPosition() != 0, !isLocked && gesture.move.y() >= 20);
            phone.release();
            phone.wait(1s);
            EXPECT_EQ(takeEvents(), gesture.phases) << PrintToString(gesture.move);
        }
    }

    // Five rows end at 200, so y 300 is empty, and even a pull long enough for a swipe stays
    // silent.
    phone.drag({320, 300}, {-100, 0}, 200ms);
    EXPECT_THAT(events, IsEmpty()) << "no row lies there";
}

TEST_F(ListTouch, APressComesAtTheFirstFrameAfterTheDelayAndTheListenerSeesAHeldMoveAsABeginning)
{
    std::vector<TouchPhase> phases;
    auto options = listOptions();
    options.listener = [&](const ListEvent& event) { phases.push_back(event.touch->phase); };
    auto& list = addList(30, options);

    phone.press(onRow3);
    phone.moveTo(onRow3 - QPointF(0, 15));
    // Nine frames make 150 ms in the flick test below, so six are about 100 ms: the delay is not
    // over before the seventh.
    phone.wait(6 * frame);
    EXPECT_THAT(events, IsEmpty());
    phone.wait(frame);
    EXPECT_THAT(events, ElementsAre("press 3"));

    phone.moveTo(onRow3 - QPointF(0, 25));
    phone.release();
    // The drag counts from the last held point and not from the press: 25 - 15 = 10.
    EXPECT_EQ(list.getContentPosition(), -10);
    EXPECT_THAT(phases,
                ElementsAre(TouchPhase::Began, TouchPhase::Began, TouchPhase::Moved, TouchPhase::Ended));
}

TEST_F(ListTouch, AnInterruptedTouchIsNoSwipe)
{
    addList(5);
    phone.press(onRow3);
    // The cancel carries the point (0, 0). Measured from the press, that would be 320 points to
    // the left, far more than a swipe needs, so it must not be evaluated.
    phone.stage().touch(TouchPhase::Cancelled, {});
    phone.wait(1s);
    EXPECT_THAT(events, IsEmpty());
}

TEST_F(ListTouch, AFlickGlidesOnWithFrictionHoweverItsMovesFallOnTheFrames)
{
    // Speeds are in points per millisecond: 200 points in 9 frames make 200 / 150. Four frames for
    // 300 points would give 4.5, and moves without any time between them have no finite speed, yet
    // both expect the ceiling of 2. The same 200 points over 18 frames expect no glide.
    const struct {
        int frames;
        int movesPerFrame;
        double distance;
        double speed;
    } drags[] = {
        {9, 1, 200, 200 / 150.0}, {9, 8, 200, 200 / 150.0}, {4, 1, 300, 2}, {18, 1, 200, 0}, {0, 3, 90, 2}};

    for (const auto& drag : drags) {
        SCOPED_TRACE(drag.frames);
        // From speed 2 the friction allows a glide of about 1160 points, so 8000 points of rows
        // keep the limits out of the measurement.
        auto& list = addList(200);
        const int moves = std::max(1, drag.frames) * drag.movesPerFrame;
        phone.press({320, 380});
        for (int move = 1; move <= moves; ++move) {
            phone.moveTo({320, 380 - drag.distance * move / moves});
            if (drag.frames > 0 && move % drag.movesPerFrame == 0)
                phone.wait(frame);
        }
        // A mouse may be silent for a frame, or slip sideways, just before its button comes up.
        phone.wait(drag.frames > 0 ? frame : 0ms);
        phone.moveTo({321, 380 - drag.distance});
        phone.release();

        // Friction already applies in the first frame: 1.333 * 0.972 * 16.67 = 21.6 points, then
        // 21.0.
        for (const double friction : {0.972, 0.972 * 0.972}) {
            const double before = list.getContentPosition();
            phone.wait(frame);
            EXPECT_NEAR(before - list.getContentPosition(), drag.speed * friction * toMilliseconds(frame),
                        0.01);
        }
        phone.wait(4s);
        EXPECT_FALSE(list.isGliding());
    }
}

TEST_F(ListTouch, ATouchThatStopsAGlideChoosesNoRow)
{
    auto& list = addList(200);
    for (const Duration rest : {40ms, 300ms}) {
        phone.drag({320, 380}, {0, -200}, 100ms);
        phone.wait(100ms);
        phone.press(onRow3);
        const double caught = list.getContentPosition();
        phone.wait(rest);
        phone.release();
        phone.wait(1s);
        EXPECT_EQ(list.getContentPosition(), caught);
    }
    EXPECT_THAT(events, IsEmpty());

    phone.tap(onRow3);
    EXPECT_THAT(events, SizeIs(1));
}

TEST_F(ListTouch, BeyondALimitTheContentFollowsByHalfAndSpringsBack)
{
    auto options = optionsNotingLimits();
    options.topPadding = 10;
    options.bottomPadding = 30;
    // The rows make 600 points, so the content may rest between 10, the top padding, and 400 - 600
    // - 30 = -230.
    auto& list = addList(15, options);

    phone.press(onRow3);
    phone.moveTo(onRow3 + QPointF(0, 20));
    phone.moveTo(onRow3 + QPointF(0, 180));
    // The first 20 points count in full because the content still stands at its limit, the other
    // 160 by half: 10 + 20 + 80.
    EXPECT_EQ(list.getContentPosition(), 110);
    phone.release();
    phone.wait(12 * frame);
    // Halfway through 400 ms, a quadratic ease-out leaves a quarter of the 100 points: 10 + 25.
    EXPECT_NEAR(list.getContentPosition(), 35, 0.1);
    phone.wait(200ms);
    EXPECT_EQ(list.getContentPosition(), 10);
    EXPECT_THAT(takeEvents(), ElementsAre("limit down"));

    phone.drag({320, 380}, {0, -150}, 100ms);
    phone.wait(1s);
    EXPECT_EQ(list.getContentPosition(), -230);
    // Row 15 now lies at -230 + 560 = 330 to 370.
    phone.tap(QPointF(320, 350));
    EXPECT_THAT(events, ElementsAre("limit up", "tap 15"));
}

TEST_F(ListTouch, WithoutBounceTheContentStopsAtItsLimits)
{
    auto options = listOptions();
    options.isBounceEnabled = false;
    auto& list = addList(15, options);

    phone.press(onRow3);
    phone.moveTo(onRow3 + QPointF(0, 100));
    EXPECT_EQ(list.getContentPosition(), 0);
    phone.moveTo(onRow3 - QPointF(0, 200));
    EXPECT_EQ(list.getContentPosition(), -200);
}

TEST_F(ListTouch, TheScrollBarShowsDuringADragAndFadesAfterIt)
{
    auto& list = addList(20);
    const Handle bar(*scrollBarOf(list));
    EXPECT_EQ(bar->alpha(), 0);

    phone.press({320, 380});
    phone.moveTo({320, 180});
    EXPECT_EQ(bar->alpha(), 1);
    // The content has moved 200 of its possible 400 points, so the bar stands in the middle: (400
    // - 50) / 2 = 175.
    EXPECT_EQ(bar->frame(), QRectF(636.5, 175, 2, 50));

    phone.wait(18 * frame);
    phone.release();
    phone.wait(13 * frame);
    EXPECT_NEAR(bar->alpha(), 0.25, 0.01);

    for (int row = 0; row < 100; ++row)
        list.insertRow({});
    // Six times the content would shrink the bar from 50 to about 8, so 24 is its least height.
    EXPECT_EQ(bar->height(), 24);
    list.deleteAllRows();
    EXPECT_FALSE(bar);

    auto options = listOptions();
    options.autoHideScrollBar = false;
    EXPECT_EQ(scrollBarOf(addList(20, options))->alpha(), 1);
    options.isLocked = true;
    EXPECT_EQ(scrollBarOf(addList(20, options)), nullptr);
}

TEST_F(ListTouch, AReloadInMidTouchLosesNeitherTheTapNorTheDrag)
{
    auto& list = addList(30);
    phone.press(onRow3);
    list.reloadData();
    phone.release();
    EXPECT_THAT(events, ElementsAre("tap 3"));

    phone.press(onRow3);
    phone.moveTo(onRow3 - QPointF(0, 30));
    list.reloadData();
    phone.moveTo(onRow3 - QPointF(0, 80));
    EXPECT_EQ(list.getContentPosition(), -80);
}

TEST_F(ListTouch, ARowThatIsSwipedAwayIsNotReleasedAndNoOtherTakesItsPlaceInTheTouch)
{
    Handle<TableView> list;
    auto options = listOptions();
    // notePhase is copied before the assignment replaces the option, so the wrapper calls the
    // earlier handler and not itself.
    options.onRowTouch = [&, notePhase = options.onRowTouch](RowPhase phase, RowView& row) {
        notePhase(phase, row);
        if (phase == RowPhase::SwipeLeft)
            list->deleteRow(row.index());
    };
    list = addList(5, options);

    phone.drag(onRow3, {-100, 0}, 300ms);
    phone.tap(onRow3);

    EXPECT_THAT(events, ElementsAre("press 3", "swipeLeft 3", "tap 4"));
}

TEST_F(ListTouch, ControlsInsideARowTakeTheirOwnTouches)
{
    auto& outer = addList(0);
    // The row is taller than the viewport, so the outer list could scroll if a drag reached it.
    outer.insertRow({.id = "outer", .rowHeight = 1000});
    RowView& row = *outer.getRowAtIndex(1);
    auto options = listOptions();
    options.frame = {0, 0, 200, 300};
    auto& inner = widget.newTableView(row, options);
    for (int count = 0; count < 30; ++count)
        inner.insertRow({});
    auto& wheel =
        widget.newPickerWheel(row, {.centre = {480, 160}, .columns = {{.labels = {"a", "b", "c"}}}});
    widget.newSwitch(row, {.centre = {260, 350}});
    widget.newButton(row, {.label = "Go", .textOnly = true}).setPosition({100, 350});

    for (const QPointF point : {QPointF(100, 60), QPointF(480, 200), QPointF(260, 350), QPointF(105, 360)}) {
        phone.tap(point);
        phone.wait(500ms);
        phone.drag(point, {0, -60}, 300ms);
        phone.wait(500ms);
    }

    EXPECT_THAT(events, ElementsAre("tap 2"));
    EXPECT_LT(inner.getContentPosition(), 0);
    EXPECT_EQ(wheel.getValues().front()->value, "c");
    EXPECT_EQ(outer.getContentPosition(), 0);
}

TEST_F(ListTouch, AnyHandlerMayReloadEmptyOrRemoveItsListOrTheOneAroundIt)
{
    const std::function<void(TableView&)> changes[] = {&TableView::reloadData, &TableView::deleteAllRows,
                                                       &TableView::removeSelf};
    for (const auto& change : changes) {
        for (const bool changesOuter : {false, true}) {
            // Every call of the gestures below gets its turn at making the change.
            bool hasChanged = true;
            // The exchange reads the flag and clears it, so another turn follows only if the last
            // one made its change. Turn 0 changes at the first call, turn 1 lets that pass and
            // changes at the second, until no call is left for the turn.
            for (int turn = 0; std::exchange(hasChanged, false); ++turn) {
                const Handle outer(widget.newTableView(root, {}));
                outer->insertRow({.rowHeight = 400});
                Handle<TableView> inner;
                int calls = 0;
                // Taking any arguments lets one lambda serve as listener, render, touch and
                // completion callback.
                const auto handler = [&](auto&&...) {
                    ASSERT_TRUE(inner) << "a removed list has called";
                    // The count rises before the change is made, so calls set off by the change
                    // itself do not repeat it.
                    if (calls++ == turn) {
                        hasChanged = true;
                        change(changesOuter ? *outer : *inner);
                    }
                };
                inner = widget.newTableView(*outer->getRowAtIndex(1), {.frame = {0, 0, 640, 200},
                                                                       .listener = handler,
                                                                       .onRowRender = handler,
                                                                       .onRowTouch = handler});
                // A handler may remove the list during an insertion, so the handle is asked again
                // before each use.
                for (int index = 1; index <= 6 && inner; ++index)
                    inner->insertRow({.rowHeight = 100, .isCategory = index == 3});

                phone.tap(QPointF(320, 50));
                phone.drag({320, 50}, {-100, 0}, 130ms);
                if (inner)
                    inner->insertRowsAtIndex(2, {{}, {}}, {.onComplete = handler});
                if (inner)
                    inner->deleteRowsAtIndex(1, 2, handler);
                phone.wait(200ms);
                phone.drag({320, 120}, {0, -110}, 50ms);
                phone.wait(700ms);
                outer.remove();
            }
        }
    }
    EXPECT_THAT(root.children(), IsEmpty());
}

} // namespace
