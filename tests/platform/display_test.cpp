/*
 * Exercises the display layer through a simulated phone: touches, stacking, removal, scaling,
 * images, text and scene changes. A test builds objects under the root group, then sends input or
 * lets time pass through the Driver. It judges the outcome by the events that listeners noted in
 * order, by pixels of a screenshot, or by the state of the objects. The text tests also read the
 * running counters of textWork(), always as a difference from a value taken earlier, so that work
 * done before does not count.
 */
#include "platform/display/shapes.h"
#include "platform/display/window.h"
#include "tests/support/driver.h"
#include "tests/support/marks.h"

#include <QGlyphRun>
#include <QPainter>
#include <QTest>
#include <QTextLayout>

#include <gmock/gmock.h>

using namespace platform;
using namespace testing;
using namespace tests;

namespace {

/// One letter each of scripts that need shaping and that none of the fonts installed with the app has. The
/// last few lie beyond the first plane, where a letter takes two UTF-16 units.
QString lettersWithoutFont()
{
    const char32_t letters[] = {0x0710,  0x0780,  0x1820,  0x0F40,  0x1000,  0x0D15,  0x0D95,
                                0x1780,  0x1208,  0x0995,  0x0B95,  0x0C15,  0x0C95,  0x0A95,
                                0x11005, 0x11103, 0x11191, 0x11315, 0x11400, 0x10D00, 0x1E900};
    // The length counts code points, not UTF-16 units: the 21 letters become a string of 28 units,
    // since the last seven take two each. Code that needs the number of letters therefore goes
    // through toUcs4().
    return QString::fromUcs4(letters, std::size(letters));
}

/// The longest run of marks on one character, as a member sees them stacked.
qsizetype longestStack(const QString& text)
{
    // Counts upwards while marks follow one another and starts again at zero on any other
    // character: "a" with three marks, then "b" with one, gives 3. Format characters count as
    // marks too, so joiners and zero-width spaces cannot be used to break up a stack unnoticed.
    qsizetype longest = 0;
    qsizetype run = 0;
    for (const char32_t character : text.toUcs4()) {
        const auto category = QChar::category(character);
        const bool isMark = category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining ||
                            category == QChar::Mark_Enclosing || category == QChar::Other_Format;
        run = isMark ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    return longest;
}

/// How many glyphs of a text no font drew: Qt searches all fonts for each of them again at every size.
qsizetype missingGlyphs(const QString& text)
{
    QTextLayout layout(text, systemFont(20));
    layout.beginLayout();
    // The body is empty because createLine() itself takes the next line and returns an invalid one
    // when the text is used up. The glyph runs below cover only text that was put into lines.
    // Glyph index 0 is the one that a font keeps for characters it lacks.
    while (layout.createLine().isValid()) {
    }
    layout.endLayout();
    qsizetype missing = 0;
    for (const QGlyphRun& run : layout.glyphRuns())
        missing += std::ranges::count(run.glyphIndexes(), 0u);
    return missing;
}

// Holds the phone and the list of events that most touch tests compare in full, so that an
// unexpected extra event fails a test as surely as a missing one.
struct Display : Test {
    /// A rectangle that notes its touches and taps under its name.
    Rect& addListener(Group& parent, const QString& name, QRectF frame, bool consumesTouch)
    {
        auto& rect = parent.add<Rect>(frame, Qt::red);
        listen(rect, name, consumesTouch);
        return rect;
    }

    void listen(DisplayObject& object, const QString& name, bool consumesTouch)
    {
        // The name is captured by value, as the handler outlives this call. The list of phases is
        // indexed by the value of the enum, so its order has to match that of the phases in
        // TouchEvent.
        object.onTouch([=, this](const TouchEvent& event) {
            const QStringList phases{"began", "moved", "ended", "cancelled"};
            events << name + ' ' + phases[static_cast<int>(event.phase)];
            return consumesTouch;
        });
        object.onTap([=, this](const TapEvent&) {
            events << name + " tap";
            // A tap is never consumed here. Where a tap stops in a test is therefore decided by
            // the display layer and not by the listener.
            return false;
        });
    }

    TestHost host;
    Driver phone{host};
    // A reference into the phone, which in turn is built from the host, so these three members
    // must keep their order.
    Group& root = phone.stage().root();
    QStringList events;
};

TEST_F(Display, ATouchGoesDownUntilItIsConsumedAndItsTapGoesNoFurther)
{
    // The grid lies beneath the panel and would take the touch if it got through. The label and
    // the backing let it pass, the panel consumes it, and from then on the panel alone hears of
    // its end. The tap starts again at the label and climbs as far as the panel, although no
    // handler consumed it.
    addListener(root, "grid", {0, 0, 600, 600}, true);
    auto& panel = root.add<Group>();
    listen(panel, "panel", true);
    addListener(panel, "backing", {0, 0, 300, 300}, false);
    addListener(panel, "label", {0, 0, 100, 100}, false);

    phone.tap(QPointF(50, 50));

    EXPECT_THAT(events, ElementsAre("label began", "backing began", "panel began", "panel ended", "label tap",
                                    "backing tap", "panel tap"));
}

TEST_F(Display, TheConsumerKeepsATouchThatLeavesItAndADragIsNoTap)
{
    addListener(root, "other", {0, 200, 100, 100}, true);
    addListener(root, "first", {0, 0, 100, 100}, true);

    phone.press({50, 50});
    // This point lies inside "other", yet the move goes to "first", which took the touch. Going
    // back to the starting point does not make it a tap again, so the list ends without one.
    phone.moveTo({50, 250});
    phone.moveTo({50, 50});
    phone.release();

    EXPECT_THAT(events, ElementsAre("first began", "first moved", "first moved", "first ended"));
}

TEST_F(Display, WhatIsHiddenOrClippedAwayTakesNoTouch)
{
    auto& hidden = root.add<Group>();
    addListener(hidden, "hidden", {0, 0, 600, 600}, true);
    hidden.setVisible(false);
    // In the coordinates of the root the child reaches from 0 to 600, but the container leaves
    // only 100 to 200 of it. The point (50, 50) thus lies on the child and outside its clip, and
    // (150, 150) inside both.
    addListener(root.add<Container>(QRectF(100, 100, 100, 100)), "clipped", {-100, -100, 600, 600}, true);

    phone.tap(QPointF(50, 50));
    EXPECT_THAT(events, IsEmpty());
    EXPECT_NE(phone.screenshot().pixelColor(50, 50), Qt::red);

    phone.tap(QPointF(150, 150));
    EXPECT_THAT(events, Contains("clipped tap"));
    EXPECT_EQ(phone.screenshot().pixelColor(150, 150), Qt::red);
}

TEST_F(Display, AnObjectMayRemoveItsOwnGroupInsideItsHandler)
{
    addListener(root, "beneath", {0, 0, 600, 600}, true);
    const Handle panel = root.add<Group>();
    auto& button = addListener(*panel, "button", {0, 0, 100, 100}, true);
    Handle<Text> addedAfterwards;
    button.onTouch([&, panel, name = QString("captured")](const TouchEvent&) {
        // The reference is taken first, because the handle is empty after remove(). The group and
        // the button must stay usable until the handler returns: a text is still added, the
        // captured name is read and the width is asked for, which gives "captured100".
        Group& group = *panel;
        panel.remove();
        addedAfterwards = group.add<Text>(TextOptions{.text = "late", .fontSize = 20});
        events << name + QString::number(button.width());
        return true;
    });

    phone.tap(QPointF(50, 50));

    // One entry means that the touch did not go on to "beneath" and that the removed button heard
    // of neither its end nor a tap. The text that was added to the removed group has gone with it.
    EXPECT_THAT(events, ElementsAre("captured100"));
    EXPECT_FALSE(panel);
    EXPECT_FALSE(addedAfterwards);
    EXPECT_THROW(panel->setX(1), std::logic_error);
    EXPECT_THAT(phone.console, IsEmpty());
}

TEST_F(Display, RemovalSilencesTheTransitionsAndTimersOfAllInside)
{
    auto& panel = root.add<Group>();
    auto& child = panel.add<Rect>(QRectF(0, 0, 10, 10), Qt::red);
    child.transitionTo({.x = 100, .alpha = 0, .time = 100ms, .onComplete = [&] { events << "transition"; }});
    child.loop().after(child.lifetime(), 80ms, [&] { events << "timer"; });
    // This timer belongs to the child that it removes along with the panel. It fires at 60 ms,
    // ahead of the other timer at 80 ms and the end of the transition at 100 ms, which must then
    // both stay silent.
    child.loop().after(child.lifetime(), 60ms, [&] { panel.removeSelf(); });

    // Still before the removal: x is halfway from 0 to 100 and alpha halfway from 1 to 0, which
    // shows that the transition was really running. The second that follows passes every deadline.
    phone.wait(51ms);
    EXPECT_NEAR(child.x(), 50, 0.01);
    EXPECT_NEAR(child.alpha(), 0.5, 0.01);
    phone.wait(1s);

    EXPECT_THAT(events, IsEmpty());
    EXPECT_THAT(root.children(), IsEmpty());
    EXPECT_THAT(phone.console, IsEmpty());
}

TEST_F(Display, StackingFollowsInsertionAndToFront)
{
    auto& red = root.add<Rect>(QRectF(0, 0, 10, 10), Qt::red);
    root.add<Rect>(QRectF(0, 0, 10, 10), Qt::green);
    // The blue one is already a child when it is inserted, so this moves it to the back. The order
    // is then blue, red, green, and green is seen.
    root.insert(root.add<Rect>(QRectF(0, 0, 10, 10), Qt::blue), 0);
    EXPECT_EQ(phone.screenshot().pixelColor(5, 5), Qt::green);

    red.toFront();
    EXPECT_EQ(phone.screenshot().pixelColor(5, 5), Qt::red);
}

TEST_F(Display, AHiddenObjectMovesWithItsGroupAndComesBackInItsPlace)
{
    auto& group = root.add<Group>();
    auto& red = group.add<Rect>(QRectF(0, 0, 20, 10), Qt::red);
    group.add<Rect>(QRectF(0, 0, 10, 10), Qt::green);

    red.setVisible(false);
    group.setY(100);
    // The bounds follow the group even while the object is hidden.
    EXPECT_EQ(red.contentBounds(), QRectF(0, 100, 20, 10));

    red.setVisible(true);
    // Both cover x = 5, where green must still be on top, so red came back beneath it and not at
    // the end of the group. At x = 15 there is only red.
    EXPECT_EQ(phone.screenshot().pixelColor(5, 105), Qt::green);
    EXPECT_EQ(phone.screenshot().pixelColor(15, 105), Qt::red);
}

TEST_F(Display, LettersAndEmojiFadeAlike)
{
    // The centre of an H is on its crossbar and the second character is a filled white square, so
    // the pixel in the middle is inked in both cases.
    for (const QString text : {"H", "\u2B1C"}) {
        auto& label = root.add<Text>(TextOptions{.text = text, .fontSize = 200});
        const QPoint centre = label.frame().center().toPoint();
        const int full = phone.screenshot().pixelColor(centre).red();
        label.setAlpha(0.5);

        EXPECT_GT(full, 200);
        // On the black background, half the alpha must give half the brightness, with 3 levels of
        // tolerance for rounding. The label is removed afterwards so that it does not shine
        // through the next one.
        EXPECT_NEAR(phone.screenshot().pixelColor(centre).red(), full / 2.0, 3);
        label.removeSelf();
    }
}

TEST_F(Display, TheContentAreaIsLetterboxedAndTouchesFollowIt)
{
    // Far wider than the content area, so that it would show in the side bars if they were not
    // kept clear.
    root.add<Rect>(QRectF(-1000, 0, 3000, 1136), Qt::green);
    addListener(root, "corner", {0, 0, 100, 100}, true);
    // The height of 568 halves the content's 1136, so its width of 640 becomes 320 pixels. That
    // leaves 680, or 340 on each side, and the content takes the columns 340 to 659.
    phone.window().resize(1000, 568);

    const QImage picture = phone.screenshot();
    EXPECT_EQ(picture.pixelColor(339, 10), Qt::black);
    EXPECT_EQ(picture.pixelColor(340, 10), Qt::red);
    EXPECT_EQ(picture.pixelColor(659, 10), Qt::green);
    EXPECT_EQ(picture.pixelColor(660, 10), Qt::black);

    // In content coordinates this is just inside the corner. On the window it is near (389.5,
    // 49.5), so the touch has to be converted with the same scale and offset as the picture.
    phone.tap(QPointF(99, 99));
    EXPECT_THAT(events, Contains("corner tap"));
}

TEST_F(Display, AFingerOnATouchScreenTouchesOnceAndASecondFingerIsIgnored)
{
    addListener(root, "left", {0, 0, 100, 100}, true);
    addListener(root, "right", {200, 0, 100, 100}, true);
    // An input makes Qt's view ask for touch events of its own.
    root.add<TextInput>(phone.device().keyboard, TextInputOptions{.size = {500, 100}, .isMultiline = true})
        .setY(500);
    const std::unique_ptr<QPointingDevice> touchScreen(QTest::createTouchDevice());
    // The sequence is sent when the temporary object ends, so each statement below delivers one
    // touch event with all the fingers named in it.
    const auto fingers = [&] { return QTest::touchEvent(phone.window().windowHandle(), touchScreen.get()); };

    fingers().press(0, {50, 50});
    fingers().move(0, {51, 50}).press(1, {250, 50});
    fingers().move(0, {52, 50}).release(1, {250, 50});
    fingers().release(0, {52, 50});
    // How many moves are reported is left open. What counts is that the touch begins, ends and
    // taps once, and that nothing comes from "right".
    events.removeAll("left moved");
    EXPECT_THAT(events, ElementsAre("left began", "left ended", "left tap"));

    // This point is in the input, which reaches from y = 500 to 600. The tap has to give it the
    // focus, or the typed text would go nowhere.
    fingers().press(0, {50, 550});
    fingers().release(0, {50, 550});
    phone.type("hello");
    EXPECT_TRUE(phone.sees("hello"));
}

TEST_F(Display, AHairlineSurvivesInASmallWindow)
{
    constexpr int rows = 10;
    for (int row = 0; row < rows; ++row) {
        root.add<Rect>(QRectF(0, row * 71, 640, 71), Qt::white);
        root.add<Rect>(QRectF(0, row * 71 + 70, 640, 1), Qt::red);
    }
    // The scale is about a third, so a line one unit high covers a third of a pixel. Smoothing
    // would blend it with the white, and plain rounding could skip it.
    phone.window().resize(213, 378);

    const QImage picture = phone.screenshot();
    int lines = 0;
    for (int y = 0; y < picture.height(); ++y)
        lines += picture.pixelColor(100, y) == Qt::red ? 1 : 0;
    // Exactly one pure red pixel for each row: no line is lost, blended or drawn two pixels high.
    EXPECT_EQ(lines, rows);
}

TEST_F(Display, MinimisingTheWindowSuspendsTheAppAndCancelsTheTouch)
{
    addListener(root, "row", {0, 0, 100, 100}, true);
    root.loop().onSystemEvent(root.lifetime(), [&](SystemEvent event) {
        events << (event == SystemEvent::Suspend ? "suspend" : "resume");
    });

    phone.press({50, 50});
    phone.window().setWindowState(Qt::WindowMinimized);
    phone.window().setWindowState(Qt::WindowNoState);
    // The touch was cancelled when the window was minimised, so this release must add neither an
    // end nor a tap.
    phone.release();

    EXPECT_THAT(events, ElementsAre("row began", "row cancelled", "suspend", "resume"));
}

TEST_F(Display, AnImageIsCutToCoverItsBoxAndFollowsAReplacedFile)
{
    const QString path = phone.folder()->filePath("photo.jpg");
    QImage stripes(300, 100, QImage::Format_RGB32);
    stripes.fill(Qt::black);
    // The painter is a temporary, so it has finished with the image before the file is saved.
    QPainter(&stripes).fillRect(100, 0, 100, 100, Qt::white);
    ASSERT_TRUE(saveJpeg(stripes, path));

    // To cover 200 by 200, the picture of 300 by 100 is doubled to 600 by 200 and loses 200 on
    // either side, which leaves the white stripe. Fitted whole, it would be black near the left
    // edge.
    root.add<Image>(ImageFile::open(path).value(), square(200), Fit::Cover);
    EXPECT_GT(phone.screenshot().pixelColor(10, 100).lightness(), 240);

    // The same path now holds an all-black picture. Anything remembered by path alone would still
    // show the white stripe. The limits of 240 and 15 leave room for the losses of JPEG.
    ASSERT_TRUE(saveJpeg(stripes.copy(0, 0, 50, 50), path));
    root.add<Image>(ImageFile::open(path).value(), square(200), Fit::Cover);
    EXPECT_LT(phone.screenshot().pixelColor(10, 100).lightness(), 15);
}

TEST_F(Display, TextKeepsWithinItsLimits)
{
    // One word without a place to break, so it cannot keep within a limit by wrapping between
    // words.
    const QString endless(100'000, 'w');
    const auto& line = root.add<Text>(TextOptions{.text = endless, .fontSize = 30.5, .maxWidth = 200});
    const auto& block =
        root.add<Text>(TextOptions{.text = endless, .fontSize = 20, .width = 300, .maxHeight = 100});
    const auto& paragraphs = root.add<Text>(TextOptions{.text = "one\ntwo", .fontSize = 20, .width = 300});
    const auto& joined = root.add<Text>(TextOptions{.text = "one\ntwo", .fontSize = 20});

    // The lower bounds matter as well: a text that was cut to almost nothing would also keep
    // within its limits.
    EXPECT_THAT(line.width(), AllOf(Gt(170), Le(200)));
    EXPECT_THAT(block.height(), AllOf(Gt(75), Le(100)));
    EXPECT_FALSE(textFits(line.options()));
    EXPECT_FALSE(textFits(block.options()));
    // With a width, a line break in the text starts a new line. Without one, the text is a single
    // line and the break does not count.
    EXPECT_EQ(paragraphs.lineCount(), 2);
    EXPECT_EQ(joined.lineCount(), 1);
}

TEST_F(Display, AShownTextTakesWhatFittingLaidOutOfTheSameTextAlone)
{
    const QString words = QString("Deadlifts and a long run on Sundays ").repeated(4);
    const TextOptions wrapped{.text = words, .fontSize = 20, .width = 300, .maxHeight = 200};
    const TextOptions line{.text = words, .fontSize = 20, .maxWidth = 300};
    const auto changed = [](TextOptions options, const std::function<void(TextOptions&)>& change) {
        change(options);
        return options;
    };
    const auto stopsAtOnce = [](TextOptions options) {
        options.mayGoOn = [] { return false; };
        return options;
    };
    const TextOptions tooLarge = changed(wrapped, [](auto& o) { o.fontSize = 40; });
    const TextOptions smaller = changed(wrapped, [](auto& o) { o.fontSize = 19; });
    // Each case fits the texts of "fitted" in order, then shows "shown" and states how many
    // layouts showing it may cost. 0 means that a layout left by fitting was taken over, which
    // needs everything that affects the lines to be equal. A line that is too wide costs one more
    // for its ellipsis, hence 2 for the wider line.
    const struct {
        const char* name;
        std::vector<TextOptions> fitted;
        TextOptions shown;
        qsizetype layouts;
    } cases[] = {
        {"the same text", {wrapped}, wrapped, 0},
        {"in other colours",
         {wrapped},
         changed(wrapped,
                 [](auto& o) {
                     // Colour and emboss change how letters are painted but not where they stand,
                     // so the layout can still be used.
                     o.color = Qt::red;
                     o.emboss = Emboss{};
                 }),
         0},
        {"the last size that fitted", {wrapped, tooLarge}, wrapped, 0},
        {"the size that did not fit", {wrapped, tooLarge}, tooLarge, 0},
        // Only the ellipsis is laid out of a line that is too wide.
        {"a line cut short", {line}, line, 1},
        {"another text", {wrapped}, changed(wrapped, [&](auto& o) { o.text = words + "!"; }), 1},
        {"another size", {wrapped}, changed(wrapped, [](auto& o) { o.fontSize = 20.5; }), 1},
        {"another weight", {wrapped}, changed(wrapped, [](auto& o) { o.weight = QFont::Bold; }), 1},
        {"another width", {wrapped}, changed(wrapped, [](auto& o) { o.width = 301; }), 1},
        {"another height", {wrapped}, changed(wrapped, [](auto& o) { o.maxHeight = 201; }), 1},
        {"another alignment", {wrapped}, changed(wrapped, [](auto& o) { o.align = Qt::AlignRight; }), 1},
        {"another direction", {wrapped}, changed(wrapped, [](auto& o) { o.direction = Qt::RightToLeft; }), 1},
        {"a text that goes on", {wrapped}, changed(wrapped, [](auto& o) { o.goesOn = true; }), 1},
        {"a wider line", {line}, changed(line, [](auto& o) { o.maxWidth = 301; }), 2},
        {"a wrapped text of the line", {line}, changed(line, [](auto& o) { o.width = 300; }), 1},
        {"what may stop", {wrapped}, stopsAtOnce(wrapped), 1},
        // Of a text that nothing else left a layout of.
        {"what was stopped", {stopsAtOnce(smaller)}, smaller, 1},
    };
    for (const auto& [name, fitted, shown, layouts] : cases) {
        for (const TextOptions& options : fitted)
            textFit(options);
        // Read after the fitting, so that only the layouts made by showing the text are counted.
        const qsizetype before = textWork().layouts;
        const auto& text = root.add<Text>(shown);
        EXPECT_EQ(textWork().layouts - before, layouts) << name;
        // Laid out afresh, once what fitting made is taken, it shows alike.
        const auto& again = root.add<Text>(shown);
        EXPECT_EQ(text.shownText(), again.shownText()) << name;
        EXPECT_EQ(text.lineCount(), again.lineCount()) << name;
        EXPECT_EQ(text.size(), again.size()) << name;
    }
}

TEST_F(Display, ATextEndsAtItsLastAffordableEmojiWhateverItsKind)
{
    // What the emoji font draws is a fact of that font: these are symbols, dashes and letters to Unicode.
    const struct {
        QString unit;
        // By how much the emoji counter must rise for 5000 repeats: up to the limit for what is
        // drawn as emoji, and not at all for the rest.
        qsizetype emoji;
    } cases[] = {{"\u3030", mostEmoji},
                 {"\u2194", mostEmoji},
                 {"\u2934", mostEmoji},
                 {"\u2139", mostEmoji},
                 {"😀", mostEmoji},
                 {"\u2764\uFE0F", mostEmoji},
                 {"w", 0},
                 {"a\u0301\u0302", 0},
                 {"\u0001\u200B", 0},
                 {"\u05D0", 0}};
    for (const auto& [unit, emoji] : cases) {
        const TextWork before = textWork();
        root.add<Text>(TextOptions{.text = unit.repeated(5000), .fontSize = 20, .width = 300});
        // A single layout, although the text is far too long: the place to cut is found without
        // laying it out again and again.
        EXPECT_EQ(textWork().layouts - before.layouts, 1) << unit.toStdString();
        EXPECT_EQ(textWork().emoji - before.emoji, emoji) << unit.toStdString();
    }
}

TEST_F(Display, AStrangersTextShowsNoHighStackAndNothingThatNoFontHas)
{
    const struct {
        QString name;
        QString text;
    } cases[] = {{"a letter under 4095 marks", underMarks("a", 4095, 0x0300, 0x036F)},
                 {"letters under 30 marks", underMarks("a", 30, 0x0300, 0x036F).repeated(40)},
                 {"pointed Hebrew", underMarks("\u05E9", 4095, 0x0591, 0x05BD)},
                 {"Arabic under marks", underMarks("\u0628", 30, 0x064B, 0x0652).repeated(40)},
                 {"marks on nothing", underMarks("\u200B", 500, 0x0300, 0x036F)},
                 {"joiners", underMarks("\u0915", 500, 0x200C, 0x200D)},
                 {"scripts without a font", lettersWithoutFont().repeated(20)},
                 {"marks on a script without a font", underMarks("\u0710", 100, 0x0730, 0x074A)},
                 {"unassigned", QString::fromUcs4(U"\U000E0080\U0003FFFD\u0378")},
                 {"mixed", "Hi \u05E9\u05B8\u05DC\u05D5\u05B9\u05DD \u0645\u064E\u0631\u0652 😀 \u4F60 " +
                               lettersWithoutFont() + underMarks("e", 40, 0x0300, 0x036F)}};
    for (const auto& [name, text] : cases) {
        // The same text once wrapped and once as a single line cut to a width, as both ways of
        // laying out have to keep these limits.
        for (const TextOptions& options : {TextOptions{.text = text, .fontSize = 20, .width = 300},
                                           TextOptions{.text = text, .fontSize = 13, .maxWidth = 300}}) {
            const QString shown = root.add<Text>(options).shownText();
            EXPECT_LE(longestStack(shown), mostMarksOnOneCharacter) << qPrintable(name);
            EXPECT_EQ(missingGlyphs(shown), 0) << qPrintable(name);
            // Whatever stands in for a character must not make the text longer than it was.
            EXPECT_LE(shown.size(), text.size()) << qPrintable(name);
        }
    }

    // What the fonts have is shown as it is, and what they lack each stands in its place.
    // Joiners, selectors and tags steer the emoji: a heart, a family and the flag of Scotland.
    const QString emoji =
        QString::fromUcs4(U"\u2764\uFE0F \U0001F468\u200D\U0001F469\u200D\U0001F467 "
                          U"\U0001F3F4\U000E0067\U000E0062\U000E0073\U000E0063\U000E0074\U000E007F ");
    const QString words =
        emoji + "Vi\u1EC7t \u05E9\u05C1\u05B8\u05DC\u05D5\u05B9\u05DD \u0628\u0650\u0651 na\u00EFve 😀";
    // Here nothing may be replaced or dropped, as the stacks are low and the fonts have all of it.
    // It guards against a filter that is too eager.
    EXPECT_EQ(root.add<Text>(TextOptions{.text = words, .fontSize = 20}).shownText(), words);
    EXPECT_EQ(
        root.add<Text>(TextOptions{.text = "a" + lettersWithoutFont() + "b", .fontSize = 20}).shownText(),
        "a" + QString(lettersWithoutFont().toUcs4().size(), QChar(missingCharacter)) + "b");
    // A Syriac letter under its own marks, which no font has either, stands in as one.
    EXPECT_EQ(
        root.add<Text>(TextOptions{.text = underMarks("\u0710", 3, 0x0730, 0x074A) + "b", .fontSize = 20})
            .shownText(),
        QString(QChar(missingCharacter)) + "b");
    // Beyond the first plane a character is looked up as itself, not as the one that shares its low 16 bits:
    // a font has the bold A of mathematics, and none has this Hangul syllable.
    const QString boldA = QString::fromUcs4(U"\U0001D400");
    EXPECT_EQ(root.add<Text>(TextOptions{.text = "\uD400" + boldA + "\uD400", .fontSize = 20}).shownText(),
              QChar(missingCharacter) + boldA + QChar(missingCharacter));
}

TEST_F(Display, WhatNoFontHasIsLookedUpOnceWhateverTheSizesItIsLaidOutAt)
{
    const QString about = lettersWithoutFont().repeated(50);
    // 21 different letters, while the text has 1050 characters. The limit on lookups below is set
    // by the former.
    const qsizetype letters = lettersWithoutFont().toUcs4().size();
    const TextWork before = textWork();
    // As a shrinking text tries one size after another.
    for (double size = 30; size > 10; size *= 0.9)
        EXPECT_FALSE(textFit({.text = about, .fontSize = size, .width = 200, .maxHeight = 40}).fits);
    root.add<Text>(TextOptions{.text = about, .fontSize = 10, .width = 200});
    // The loop tries eleven sizes, from 30 down to about 10.5, and the text is then shown at a
    // twelfth. All of them together may look up each letter once.
    EXPECT_LE(textWork().fontLookups - before.fontLookups, letters);

    const TextWork again = textWork();
    // A new size, and a single line in place of a wrapped text, must still need no further lookup.
    root.add<Text>(TextOptions{.text = about, .fontSize = 17, .maxWidth = 100});
    EXPECT_EQ(textWork().fontLookups, again.fontLookups);
}

// A scene that shows its own name, so that a test can tell from the visible texts which scenes are
// there and from their bounds how far they have moved.
struct NamedScene : Scene {
    NamedScene(Stage& stage, QString name) : Scene(stage), name(std::move(name)) {}
    void newScene() override { group()->add<Text>(TextOptions{.text = name, .fontSize = 20}).setY(560); }
    QString name;
};

TEST_F(Display, ScenesChangeOneAtATime)
{
    SceneManager& scenes = phone.device().scenes;
    for (const QString name : {"first", "second", "ignored"})
        scenes.addScene(name, [&, name] { return std::make_unique<NamedScene>(phone.stage(), name); });

    // A change without an effect takes 50 ms: nothing shows at 49 ms and the scene is there at 50.
    scenes.changeScene("first");
    phone.wait(49ms);
    EXPECT_THAT(phone.visibleTexts(), IsEmpty());
    phone.wait(1ms);
    EXPECT_THAT(phone.visibleTexts(), ElementsAre("first"));

    scenes.changeScene("second", SceneEffect::MoveFromBottom);
    // Asked for while the change to "second" is under way, so it is dropped and not queued. At the
    // end "second" is still the scene shown.
    scenes.changeScene("ignored");
    // About half of the 200 ms that this effect takes. Both scenes travel the height of 1136
    // upwards, so each is 568 from its resting place: the first above it, the second below.
    phone.wait(101ms);
    EXPECT_NEAR(phone.boundsOf("first").top(), 560 - 568, 1);
    EXPECT_NEAR(phone.boundsOf("second").top(), 560 + 568, 1);

    phone.wait(99ms);
    EXPECT_EQ(phone.boundsOf("second").top(), 560);
    // The group of the first scene has been removed, not merely moved out of sight.
    EXPECT_THAT(root.children(), SizeIs(1));
}

TEST_F(Display, LargeLettersAreDrawnFromPicturesMadeOnceInTheirPlaces)
{
    // The ink of letters on black in one channel, and where it lies.
    const auto ink = [&](const Text& label, int (QColor::*channel)() const = &QColor::red) {
        const QImage picture = phone.screenshot();
        double sum = 0;
        QRect inked;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                if (const int level = (picture.pixelColor(x, y).*channel)(); level > 0) {
                    sum += level;
                    // Uniting with the empty rectangle of the start gives the pixel itself, so the
                    // first one needs no special case.
                    inked |= QRect(x, y, 1, 1);
                }
        EXPECT_TRUE(sum == 0 || label.frame().adjusted(-2, -2, 2, 2).contains(QRectF(inked)));
        return sum;
    };
    // Unhinted letters scale exactly, so their ink grows with the square of the size; Qt's own drawing from
    // the outlines gives 22.3 times the ink of its small pictures, which are a little bolder.
    const QString text = "wWiw wiWi Ww";
    auto& small = root.add<Text>(TextOptions{.text = text, .fontSize = 40, .width = 200});
    const double smallInk = ink(small);
    const int smallLines = small.lineCount();
    // Removed before the next measurement, which takes in the ink of everything on the screen.
    small.removeSelf();

    const TextWork before = textWork();
    // Size and width are both five times those of the small text, so the lines must break at the
    // same places.
    auto& large = root.add<Text>(TextOptions{.text = text, .fontSize = 200, .width = 1000});
    EXPECT_EQ(large.lineCount(), smallLines);
    const double largeInk = ink(large);
    EXPECT_NEAR(largeInk / smallInk, 22.3, 0.5);
    // Drawn a second time without using the result: the count below starts before the first
    // drawing, so pictures made anew for each frame would exceed it.
    ink(large);
    // One picture for each of the three letters, and the space.
    EXPECT_LE(textWork().largeGlyphPictures - before.largeGlyphPictures, 4);

    // The same letters in another colour are drawn from pictures in that colour.
    large.setColor(Qt::red);
    // White has full red as well, so turning the text red leaves this channel as it was and
    // empties the green one.
    EXPECT_DOUBLE_EQ(ink(large), largeInk);
    EXPECT_EQ(ink(large, &QColor::green), 0);
    // Four pictures in the first colour and four in the second. None of the letters may have been
    // drawn from its outline instead, which the next line checks.
    EXPECT_LE(textWork().largeGlyphPictures - before.largeGlyphPictures, 8);
    EXPECT_EQ(textWork().glyphsFromOutlines, before.glyphsFromOutlines);
}

} // namespace
