#include "platform/display/shapes.h"
#include "platform/display/window.h"
#include "tests/support/driver.h"

#include <QPainter>
#include <QTest>

#include <gmock/gmock.h>

using namespace platform;
using namespace testing;
using namespace tests;

namespace {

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
        object.onTouch([=, this](const TouchEvent& event) {
            const QStringList phases{"began", "moved", "ended", "cancelled"};
            events << name + ' ' + phases[static_cast<int>(event.phase)];
            return consumesTouch;
        });
        object.onTap([=, this](const TapEvent&) {
            events << name + " tap";
            return false;
        });
    }

    TestHost host;
    Driver phone{host};
    Group& root = phone.stage().root();
    QStringList events;
};

TEST_F(Display, ATouchGoesDownUntilItIsConsumedAndItsTapGoesNoFurther)
{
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
        Group& group = *panel;
        panel.remove();
        addedAfterwards = group.add<Text>(TextOptions{.text = "late", .fontSize = 20});
        events << name + QString::number(button.width());
        return true;
    });

    phone.tap(QPointF(50, 50));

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
    child.loop().after(child.lifetime(), 60ms, [&] { panel.removeSelf(); });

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
    EXPECT_EQ(red.contentBounds(), QRectF(0, 100, 20, 10));

    red.setVisible(true);
    EXPECT_EQ(phone.screenshot().pixelColor(5, 105), Qt::green);
    EXPECT_EQ(phone.screenshot().pixelColor(15, 105), Qt::red);
}

TEST_F(Display, LettersAndEmojiFadeAlike)
{
    for (const QString text : {"H", "\u2B1C"}) {
        auto& label = root.add<Text>(TextOptions{.text = text, .fontSize = 200});
        const QPoint centre = label.frame().center().toPoint();
        const int full = phone.screenshot().pixelColor(centre).red();
        label.setAlpha(0.5);

        EXPECT_GT(full, 200);
        EXPECT_NEAR(phone.screenshot().pixelColor(centre).red(), full / 2.0, 3);
        label.removeSelf();
    }
}

TEST_F(Display, TheContentAreaIsLetterboxedAndTouchesFollowIt)
{
    root.add<Rect>(QRectF(-1000, 0, 3000, 1136), Qt::green);
    addListener(root, "corner", {0, 0, 100, 100}, true);
    phone.window().resize(1000, 568);

    const QImage picture = phone.screenshot();
    EXPECT_EQ(picture.pixelColor(339, 10), Qt::black);
    EXPECT_EQ(picture.pixelColor(340, 10), Qt::red);
    EXPECT_EQ(picture.pixelColor(659, 10), Qt::green);
    EXPECT_EQ(picture.pixelColor(660, 10), Qt::black);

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
    const auto fingers = [&] { return QTest::touchEvent(phone.window().windowHandle(), touchScreen.get()); };

    fingers().press(0, {50, 50});
    fingers().move(0, {51, 50}).press(1, {250, 50});
    fingers().move(0, {52, 50}).release(1, {250, 50});
    fingers().release(0, {52, 50});
    events.removeAll("left moved");
    EXPECT_THAT(events, ElementsAre("left began", "left ended", "left tap"));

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
    phone.window().resize(213, 378);

    const QImage picture = phone.screenshot();
    int lines = 0;
    for (int y = 0; y < picture.height(); ++y)
        lines += picture.pixelColor(100, y) == Qt::red ? 1 : 0;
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
    phone.release();

    EXPECT_THAT(events, ElementsAre("row began", "row cancelled", "suspend", "resume"));
}

TEST_F(Display, AnImageIsCutToCoverItsBoxAndFollowsAReplacedFile)
{
    const QString path = phone.folder()->filePath("photo.jpg");
    QImage stripes(300, 100, QImage::Format_RGB32);
    stripes.fill(Qt::black);
    QPainter(&stripes).fillRect(100, 0, 100, 100, Qt::white);
    ASSERT_TRUE(saveJpeg(stripes, path));

    root.add<Image>(ImageFile::open(path).value(), square(200), Fit::Cover);
    EXPECT_GT(phone.screenshot().pixelColor(10, 100).lightness(), 240);

    ASSERT_TRUE(saveJpeg(stripes.copy(0, 0, 50, 50), path));
    root.add<Image>(ImageFile::open(path).value(), square(200), Fit::Cover);
    EXPECT_LT(phone.screenshot().pixelColor(10, 100).lightness(), 15);
}

TEST_F(Display, TextKeepsWithinItsLimits)
{
    const QString endless(100'000, 'w');
    const auto& line = root.add<Text>(TextOptions{.text = endless, .fontSize = 30.5, .maxWidth = 200});
    const auto& block =
        root.add<Text>(TextOptions{.text = endless, .fontSize = 20, .width = 300, .maxHeight = 100});
    const auto& paragraphs = root.add<Text>(TextOptions{.text = "one\ntwo", .fontSize = 20, .width = 300});
    const auto& joined = root.add<Text>(TextOptions{.text = "one\ntwo", .fontSize = 20});

    EXPECT_THAT(line.width(), AllOf(Gt(170), Le(200)));
    EXPECT_THAT(block.height(), AllOf(Gt(75), Le(100)));
    EXPECT_FALSE(textFits(line.options()));
    EXPECT_FALSE(textFits(block.options()));
    EXPECT_EQ(paragraphs.lineCount(), 2);
    EXPECT_EQ(joined.lineCount(), 1);
}

TEST_F(Display, ATextEndsAtItsLastAffordableEmojiWhateverItsKind)
{
    // What the emoji font draws is a fact of that font: these are symbols, dashes and letters to Unicode.
    const struct {
        QString unit;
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
        EXPECT_EQ(textWork().layouts - before.layouts, 1) << unit.toStdString();
        EXPECT_EQ(textWork().emoji - before.emoji, emoji) << unit.toStdString();
    }
}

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

    scenes.changeScene("first");
    phone.wait(49ms);
    EXPECT_THAT(phone.visibleTexts(), IsEmpty());
    phone.wait(1ms);
    EXPECT_THAT(phone.visibleTexts(), ElementsAre("first"));

    scenes.changeScene("second", SceneEffect::MoveFromBottom);
    scenes.changeScene("ignored");
    phone.wait(101ms);
    EXPECT_NEAR(phone.boundsOf("first").top(), 560 - 568, 1);
    EXPECT_NEAR(phone.boundsOf("second").top(), 560 + 568, 1);

    phone.wait(99ms);
    EXPECT_EQ(phone.boundsOf("second").top(), 560);
    EXPECT_THAT(root.children(), SizeIs(1));
}

} // namespace
