/*
 * Steps through the animations of inserted and deleted rows frame by frame and checks positions,
 * row order and completion callbacks. A full change takes 100 ms in two halves of 50 ms, or three
 * frames each: an insertion first makes room and then brings the row in, a deletion first slides
 * rows out and then closes the gap. Indexes and row counts change at the call, the completion
 * comes at the end. The later tests disturb a running change by a reload, another change or the
 * removal of the list.
 */
#include "tests/controls/controls_test.h"

using namespace controls;
using namespace platform;
using namespace testing;
using namespace tests;

namespace {

struct RowAnimations : ControlsTest {
    /// Replaces a row by a tall one, the way an expandable row opens.
    void expand(TableView& list, int index)
    {
        // The insertion starts in the completion of the deletion, so the whole takes 200 ms. The
        // lambda keeps a reference to the list, which holds only because a removed list calls no
        // completion.
        list.deleteRowsAtIndex(index, index, [this, &list, index] {
            list.insertRowsAtIndex(index, {{.id = "open", .rowHeight = 200}}, {.onComplete = note("opened")});
        });
    }

    /// Expects exactly these rows, each drawn right below the one before.
    static void expectRows(const TableView& list, const QStringList& ids)
    {
        // The rows are counted from 1 but the ids from 0. A failed assertion leaves just this
        // helper, and the calling test runs on.
        ASSERT_EQ(list.getNumRows(), ids.size());
        QPointF corner;
        for (int index = 1; index <= ids.size(); ++index) {
            const RowView* view = list.getRowAtIndex(index);
            ASSERT_TRUE(view);
            EXPECT_EQ(view->id(), ids[index - 1]);
            EXPECT_EQ(view->position(), corner) << index;
            corner = view->frame().bottomLeft();
        }
    }
};

TEST_F(RowAnimations, TheRowsBelowMakeRoomAndThenTheNewRowComesInFromItsSide)
{
    const struct {
        InsertDirection direction;
        QPointF start;
        QEasingCurve::Type easing;
    } cases[] = {{InsertDirection::Left, {960, 80}, QEasingCurve::OutExpo},
                 {InsertDirection::Right, {-640, 80}, QEasingCurve::OutExpo},
                 {InsertDirection::Down, {0, 200 - 568 - 100}, QEasingCurve::OutBounce},
                 {InsertDirection::Up, {0, 200 + 568}, QEasingCurve::OutBounce}};

    for (const auto& [direction, start, easing] : cases) {
        // Moves to the next frame boundary, so that the frames counted below start together with
        // the animation.
        phone.wait(frame - host.clock.now() % frame);
        auto& list = addList(4);
        // Filling the list has rendered rows too; clearing the record leaves the new row as the
        // only one expected.
        rendered.clear();
        list.insertRowsAtIndex(3, {{.id = "new", .rowHeight = 100}}, {direction, note("in place")});
        const RowView& added = *list.getRowAtIndex(3);
        const RowView& below = *list.getRowAtIndex(4);

        phone.wait(2 * frame);
        // After two of its three frames the row has covered just 10 of its 100 points, so it
        // gathers speed towards the end.
        EXPECT_NEAR(below.y(), 90, 0.5);
        EXPECT_EQ(added.position(), start);

        phone.wait(2 * frame);
        // Four frames are 66.7 ms, of which 16.7 belong to the second half: a progress of 1/3.
        const QPointF expected =
            start + (QPointF(0, 80) - start) * QEasingCurve(easing).valueForProgress(1 / 3.0);
        EXPECT_EQ(below.y(), 180);
        EXPECT_LT((added.position() - expected).manhattanLength(), 0.5);
        EXPECT_THAT(events, IsEmpty());

        phone.wait(100ms - 4 * frame);
        EXPECT_THAT(takeEvents(), ElementsAre("in place"));
        EXPECT_THAT(rendered, ElementsAre(3));
        expectRows(list, {"1", "2", "new", "3", "4"});
    }
}

TEST_F(RowAnimations, DeletedRowsSlideOutToTheLeftAndThenTheRestRiseAlreadyDrawn)
{
    auto& list = addList(30);
    list.deleteRowsAtIndex(2, 6, note("gone"));
    EXPECT_EQ(list.getNumRows(), 25);

    phone.wait(frame);
    // One of three frames of a quadratic ease-out gives 1 - (2/3)² = 5/9 of the width. Index 2
    // still answers with a row that is sliding out, although the count is already 25.
    EXPECT_NEAR(list.getRowAtIndex(2)->x(), -640 * 5 / 9.0, 0.1);
    EXPECT_EQ(centreOf("7").y(), 260);

    phone.wait(4 * frame);
    // Two thirds of the second half give 1 - (1/3)² = 8/9 of the 200 points that five rows leave.
    EXPECT_NEAR(centreOf("7").y(), 260 - 200 * 8 / 9.0, 0.1);
    // Row 14 began at 520, below the viewport, and is at about 342 now, so it must be drawn before
    // the rise ends.
    EXPECT_TRUE(phone.sees("Row 14"));
    EXPECT_THAT(events, IsEmpty());

    phone.wait(frame);
    EXPECT_THAT(events, ElementsAre("gone"));
    EXPECT_EQ(centreOf("7").y(), 60);
}

TEST_F(RowAnimations, ADeletionLeavesRowsInSightWhereverTheListStood)
{
    // Where rows in sight would be lost, the position follows the gap. Deleting 2 to 14 leaves row
    // 15 starting at 40, and -40 puts it at the top; deleting 21 to 30 leaves row 20 at 760. In
    // the fourth case nothing has to rise, so only the 50 ms of sliding out remain. In the last
    // one 3 * 40 points vanish above the viewport: -1190 + 120 = -1070.
    const struct {
        double position;
        int first;
        int last;
        Duration time;
        double finalPosition;
    } cases[] = {
        {0, 25, 28, 0ms, 0},         // never drawn
        {-800, 2, 14, 100ms, -40},   // the gap reaches above the viewport
        {-800, 21, 30, 600ms, -760}, // the last rows, and all that were in sight
        {-800, 26, 30, 50ms, -800},  // the last rows, with others left in sight
        {-1190, 14, 16, 0ms, -1070}, // never drawn, above a list that is scrolled to its last row
    };
    for (const auto& [position, first, last, time, finalPosition] : cases) {
        SCOPED_TRACE(first);
        auto& list = addList(30);
        list.scrollToY(position, 0ms);
        phone.wait(frame);

        // Being optional, it tells a completion after 0 ms from one that did not come.
        std::optional<Duration> taken;
        list.deleteRowsAtIndex(first, last,
                               [&, start = host.clock.now()] { taken = host.clock.now() - start; });
        phone.wait(1s);

        EXPECT_EQ(taken, time);
        EXPECT_EQ(list.getContentPosition(), finalPosition);
        EXPECT_THAT(phone.visibleTexts(), Not(IsEmpty()));
        list.removeSelf();
    }
}

TEST_F(RowAnimations, AWrongRangeIsReportedAndChangesNothing)
{
    // The spelled-out first pair gives the braced ones after it their type. The last range is
    // refused as a whole because it ends on the category in row 4.
    auto& list = addList(3);
    list.insertRow({.isCategory = true});
    for (const auto& [first, last] : {std::pair(4, 3), {0, 2}, {2, 9}, {2, 4}})
        list.deleteRowsAtIndex(first, last, note("gone"));
    phone.wait(1s);

    EXPECT_THAT(phone.console,
                ElementsAre("ERROR: EndRowIndex must be greater or equal to StartRowIndex",
                            "ERROR: StartRowIndex: 0 ; Row does not exist",
                            "ERROR: EndRowIndex: 9 ; Row does not exist",
                            "Warning: deleting categories is not supported; Row 4 is a category"));
    EXPECT_THAT(events, IsEmpty());
    expectRows(list, {"1", "2", "3", "4"});
}

TEST_F(RowAnimations, RowsInsertedFarAwayAreThereAtOnce)
{
    auto& list = addList(30);
    list.scrollToY(-400, 0ms);
    list.insertRowsAtIndex(2, {{}, {}}, {.onComplete = note("in place")});

    EXPECT_THAT(events, ElementsAre("in place"));
    // The position stays at -400, so two rows inserted above push "9" to index 11, which starts at
    // 400.
    EXPECT_EQ(centreOf("9").y(), 20);
}

TEST_F(RowAnimations, AReloadAtAnyMomentKeepsTheIndexesAndTheCompletion)
{
    for (Duration moment = 0ms; moment < 200ms; moment += 30ms) {
        auto& list = addList(4);
        expand(list, 2);
        phone.wait(moment);
        const QStringList inSight = phone.visibleTexts();
        list.reloadData();
        // The order is left open, since only the set of texts in sight has to survive the reload.
        EXPECT_THAT(phone.visibleTexts(), UnorderedElementsAreArray(inSight));
        phone.wait(200ms - moment);

        EXPECT_THAT(takeEvents(), ElementsAre("opened"));
        expectRows(list, {"1", "open", "3", "4"});
        EXPECT_EQ(list.getRowAtIndex(4)->index(), 4);
        list.removeSelf();
    }
}

TEST_F(RowAnimations, AFurtherChangeFirstFinishesTheRunningOne)
{
    auto& list = addList(4);
    expand(list, 2);
    phone.wait(30ms);
    // The running deletion is finished first, and with it the insertion that its completion
    // starts, so "opened" comes before "appended". Index 99 means the end, as -5 below means the
    // front.
    list.insertRowsAtIndex(99, {{.id = "last"}}, {.onComplete = note("appended")});
    phone.wait(30ms);
    list.insertRowsAtIndex(-5, {{.id = "first"}});
    list.deleteRowsAtIndex(4, 4, note("gone"));
    phone.wait(1s);
    EXPECT_THAT(takeEvents(), ElementsAre("opened", "appended", "gone"));
    expectRows(list, {"first", "1", "open", "4", "last"});

    expand(list, 2);
    // The opening has to be finished before the rows go; otherwise its tall row would turn up
    // later beside "only".
    list.deleteAllRows();
    list.insertRow({.id = "only"});
    phone.wait(1s);
    EXPECT_THAT(events, ElementsAre("opened"));
    expectRows(list, {"only"});
}

TEST_F(RowAnimations, AListRemovedOnTheWayLeavesNothingAndCallsNothing)
{
    // The moments fall at the start, just before the deletion ends, within the insertion and just
    // before its completion.
    for (const Duration moment : {0ms, 99ms, 150ms, 199ms}) {
        auto& list = addList(4);
        expand(list, 2);
        phone.wait(moment);
        list.removeSelf();
        phone.wait(1s);
    }
    EXPECT_THAT(events, IsEmpty());
    EXPECT_THAT(root.children(), IsEmpty());
}

} // namespace
