#include "platform/display/shapes.h"
#include "platform/display/window.h"
#include "platform/loop/frame_budget.h"
#include "platform/native/web_page.h"
#include "tests/support/driver.h"
#include "tests/support/marks.h"
#include "tests/support/photos.h"

#include <QApplication>
#include <QClipboard>
#include <QColorSpace>
#include <QImageWriter>
#include <QInputMethodEvent>
#include <QMimeData>
#include <QPainter>

#include <ranges>

#include <gmock/gmock.h>

using namespace platform;
using namespace testing;
using namespace tests;

namespace {

TEST(Devices, HaveTheContentAreaOfTheirClass)
{
    const std::pair<const char*, QSize> cases[] = {
        {"iphone", {640, 1136}},
        {"iphone-small", {640, 960}},
        {"ipad", {1536, 2048}},
        {"android:480x720", {800, 1200}},
        {"android:1080x1920", {800, 1423}},
        {"android:1536x2048", {900, 1200}},
    };
    for (const auto& [name, area] : cases)
        EXPECT_EQ(DeviceFacts::named(name).value().contentArea(), area) << name;
    for (const char* name : {"", "tv", "android", "android:0x0", "android:800x", "android:100x9000"})
        EXPECT_FALSE(DeviceFacts::named(name)) << name;
}

/// Which rows of a frame on the screen have ink on them.
std::vector<bool> inkedRows(const QImage& screen, const QRect& frame)
{
    std::vector<bool> inked;
    for (int y = frame.top(); y <= frame.bottom(); ++y) {
        bool any = false;
        for (int x = frame.left(); x <= frame.right() && !any; ++x)
            any = qGray(screen.pixel(x, y)) < 128;
        inked.push_back(any);
    }
    return inked;
}

struct Native : Test {
    TextInput& addInput(const QString& name, double y, TextInputOptions options = {})
    {
        options.size = {500, 100};
        options.hint = name;
        options.listener = [this, name](InputPhase phase, TextInput& input) {
            const QStringList phases{"began", "editing", "submitted", "ended"};
            events << (name + ' ' + phases[static_cast<int>(phase)] + ' ' + input.text()).trimmed();
            if (phase == InputPhase::Submitted && input.text() == "bye")
                input.removeSelf();
        };
        auto& input = root.add<TextInput>(phone.device().keyboard, options);
        input.setY(y);
        return input;
    }

    WebPage& addPage(const QString& html)
    {
        const QString path = phone.folder()->filePath("page.html");
        writeBytes(path, html.toUtf8());
        return root.add<WebPage>(QRectF(0, 0, 640, 400), path);
    }

    /// Drags the page up, a frame at each step of the finger, until it moves no further. Each step goes
    /// through `aroundStep`, so that it can look before and after.
    void dragToTheEnd(
        const WebPage& page,
        const std::function<void(const Callback& step)>& aroundStep = [](const Callback& step) { step(); })
    {
        for (int offset = -1; std::exchange(offset, page.scrollOffset()) != page.scrollOffset();) {
            phone.press({300, 390});
            for (double y = 350; y >= 0; y -= 50) {
                aroundStep([&] {
                    phone.moveTo({300, y});
                    phone.wait(EventLoop::frameInterval);
                });
            }
            // At rest, so that it does not glide.
            phone.wait(200ms);
            phone.release();
        }
    }

    /// The file that the app is given when the member chooses one of these bytes; empty after a cancel.
    QByteArray choosePhoto(const QByteArray& bytes)
    {
        const QTemporaryDir folder;
        writeCacheFile(folder.filePath("chosen"), bytes);
        phone.device().media.getPhoto(root.lifetime(), PhotoSource::PhotoLibrary, folder.filePath("given"),
                                      [](bool) {});
        host.photoSources.chooseFile(folder.filePath("chosen"));
        return readBytes(folder.filePath("given")).value_or("");
    }

    TestHost host;
    Driver phone{host};
    Group& root = phone.stage().root();
    QStringList events;
};

TEST_F(Native, InputsReportWhatTheMemberDoes)
{
    auto& field = addInput("field", 0);
    addInput("box", 200, {.isMultiline = true});

    phone.tap("field");
    phone.type("a\n");
    field.setText("set by the app");
    phone.tap("box");
    phone.type("b\nc");
    phone.device().keyboard.dropFocus();
    phone.type("lost");

    EXPECT_THAT(events, ElementsAre("field began", "field editing a", "field submitted a",
                                    "field ended set by the app", "box began", "box editing b",
                                    "box editing b", "box editing b\nc", "box ended b\nc"));
}

TEST_F(Native, AFieldTakesSelectionPasteInputMethodsAndTheTabKey)
{
    auto& field = addInput("field", 0, {.text = "old"});
    auto& secret = addInput("secret", 200, {.isSecure = true});

    phone.drag({400, 50}, {-399, 0});
    phone.paste("new ");
    QInputMethodEvent composed;
    composed.setCommitString("日本");
    QApplication::sendEvent(&phone.window(), &composed);
    phone.pressKey(Qt::Key_Tab);
    phone.type("hush");

    EXPECT_EQ(field.text(), "new 日本");
    EXPECT_EQ(secret.text(), "hush");
    EXPECT_THAT(events, Contains("secret began"));
    EXPECT_THAT(phone.visibleTexts(), Not(Contains("hush")));
}

TEST_F(Native, AnInputTakesAPasteFromAClipboardThatOffersNothingAsNothing)
{
    // So it is once the program that copied the text has ended.
    auto& field = addInput("field", 0, {.text = "old"});
    auto& box = addInput("box", 200, {.text = "old", .isMultiline = true});
    for (TextInput* input : {&field, &box}) {
        phone.device().keyboard.setFocus(*input);
        QApplication::clipboard()->setMimeData(new QMimeData);
        phone.pressKey(Qt::Key_V, Qt::ControlModifier);
        phone.pressKey(Qt::Key_Insert, Qt::ShiftModifier);
        phone.type("a");

        EXPECT_EQ(input->text(), "olda") << (input == &box);
    }
    EXPECT_THAT(events, ElementsAre("field began old", "field editing olda", "field ended olda",
                                    "box began old", "box editing olda"));
}

TEST_F(Native, AnInputTakesOnlyTheEmojiThatItCanAffordToLayOutAtEveryKey)
{
    const QString wave = QString(QChar(0x3030));
    for (const bool isMultiline : {false, true}) {
        events.clear();
        const QString name = isMultiline ? "box" : "field";
        const double y = isMultiline ? 200 : 0;
        auto& input =
            addInput(name, y, {.text = wave.repeated(mostEmoji - 10) + "ab", .isMultiline = isMultiline});
        phone.tap(QPointF(50, y + 50));
        phone.pressKey(Qt::Key_End);
        phone.pressKey(Qt::Key_Left);
        phone.pressKey(Qt::Key_Left);
        phone.paste(wave.repeated(20) + "cd");
        phone.type("e");
        phone.type(wave + "f");

        // What the paste had room for, in its place, and the letters typed after it.
        EXPECT_EQ(input.text(), wave.repeated(mostEmoji) + "efab") << qPrintable(name);
        EXPECT_EQ(events.last(), name + " editing " + input.text());
        input.removeSelf();
    }
}

TEST_F(Native, AnInputThatHoldsAllTheEmojiItCanAffordTakesNoMoreOfTheSameKindAnywhere)
{
    // With every character alike, the unchanged start and end of an edit can each take in the whole text.
    for (const QString& emoji : {QString(QChar(0x3030)), QString::fromUtf8("😀")}) {
        for (const bool isMultiline : {false, true}) {
            for (const Qt::Key place : {Qt::Key_End, Qt::Key_Home, Qt::Key_Left}) {
                const QString full = emoji.repeated(mostEmoji);
                auto& input = addInput("input", 0, {.text = full, .isMultiline = isMultiline});
                phone.tap(QPointF(50, 50));
                phone.pressKey(Qt::Key_End);
                phone.pressKey(place);
                phone.type(emoji);
                phone.paste(emoji.repeated(3));

                EXPECT_EQ(input.text(), full) << emoji.toStdString() << ' ' << isMultiline << ' ' << place;
                input.removeSelf();
                phone.wait({});
            }
        }
    }
}

TEST_F(Native, AnInputKeepsWhatTheMemberWritesButNoHighStackOfMarks)
{
    // Syriac, which no font here has: the member's own text is sent as it is, to devices that may have one.
    const QString own = "\u0710\u0712 Vi\u1EC7t " + underMarks("e", mostMarksOnOneCharacter);
    for (const bool isMultiline : {false, true}) {
        const QString name = isMultiline ? "box" : "field";
        const double y = isMultiline ? 200 : 0;
        auto& input = addInput(name, y, {.text = "ab", .isMultiline = isMultiline});
        phone.tap(QPointF(50, y + 50));
        phone.pressKey(Qt::Key_End);
        phone.pressKey(Qt::Key_Left);
        phone.paste(underMarks("x", 4095).repeated(3) + own);
        // A mark typed onto a full stack is left out too.
        phone.paste("\u0301");
        phone.type("y");

        EXPECT_EQ(input.text(), "a" + underMarks("x", mostMarksOnOneCharacter).repeated(3) + own + "yb")
            << qPrintable(name);
        EXPECT_EQ(events.last(), name + " editing " + input.text());
        input.removeSelf();
    }
}

TEST_F(Native, AnInputKeepsTheStartOfAPasteThatFitsEachOfItsLimits)
{
    // One limit counts UTF-16 units and the other bytes of UTF-8, and either may be the one that binds.
    const TextLimit units{.measure = [](QStringView text) { return text.size(); }, .most = 6};
    const TextLimit bytes{.measure = [](QStringView text) { return text.toUtf8().size(); }, .most = 9};
    const std::pair<QString, QString> cases[] = {
        {"abcdefgh", "abcdef"},
        {"éééééé", "ééééz"},
        {"一二三四", "一二三"},
        {"a🏋🏋🏋", "a🏋🏋"},
    };
    for (const bool isMultiline : {false, true}) {
        for (const auto& [pasted, kept] : cases) {
            auto& input = addInput("input", 0, {.isMultiline = isMultiline, .limits = {units, bytes}});
            phone.tap(QPointF(50, 50));
            phone.paste(pasted);
            phone.type("z");

            EXPECT_EQ(input.text(), kept) << pasted.toStdString() << ' ' << isMultiline;
            input.removeSelf();
            phone.wait({});
        }
    }
}

TEST_F(Native, ACoveredFieldCannotBeTouchedAndAFieldMayRemoveItself)
{
    addInput("field", 0);
    auto& cover = root.add<Rect>(phone.stage().bounds(), Qt::gray);
    cover.onTouch([](const TouchEvent&) { return true; });
    phone.tap(QPointF(50, 50));
    phone.type("x");
    EXPECT_THAT(events, IsEmpty());

    cover.removeSelf();
    phone.tap("field");
    phone.type("bye\nmore");
    EXPECT_EQ(events.last(), "field submitted bye");
    EXPECT_EQ(phone.device().keyboard.focus(), nullptr);
}

TEST_F(Native, APageScrollsByDragAtItsViewportWidth)
{
    auto& page =
        addPage(R"(<meta name="viewport" content="width=320;"/>)" + QString("<p>line</p>").repeated(100));

    phone.press({300, 300});
    phone.moveTo({300, 100});
    phone.wait(200ms);
    phone.release();
    phone.wait(1s);

    EXPECT_EQ(page.scrollOffset(), 100);
}

TEST_F(Native, AHugePageCanBeReadToItsEndAndIsLaidOutAStretchAtATime)
{
    for (const QString& text : {QString("a😀").repeated(100) + QString(12'000, 'W'),
                                QString(16'000, u'\u3030'), QString("😀").repeated(8'000)}) {
        auto& page = addPage(text + R"(<p style="background: red">End<br><br></p>)");
        const EmojiCounter counter;
        const auto emojiLaidOut = [&] { return counter.span(page.laidOutText()).emoji; };
        EXPECT_EQ(page.text().remove('\n').trimmed(), text + "End");
        EXPECT_LE(emojiLaidOut(), mostEmoji);
        // Each emoji laid out costs as much as a frame's share affords a hundred of.
        host.clock.setCostOfWork([&] { return emojiLaidOut() * 80us; });

        dragToTheEnd(page, [&](const Callback& move) {
            // However far the finger goes, a frame lays out a stretch for it and one that follows.
            const qsizetype before = emojiLaidOut();
            move();
            EXPECT_LE(emojiLaidOut() - before, 2 * mostEmoji);
        });
        EXPECT_EQ(phone.screenshot().pixelColor(400, 340), Qt::red);
        host.clock.setCostOfWork({});
        page.removeSelf();
        phone.wait(0ms);
    }
}

TEST_F(Native, OpeningAPageCostsNoMoreForALongerText)
{
    for (const QString unit : {"Lorem ipsum dolor sit amet ", "w", "😀", "\u3030", "a\u0301\u0302\u0303"}) {
        std::vector<qsizetype> examined;
        for (const qsizetype length : {12'000, 48'000}) {
            auto& page = addPage(unit.repeated(length / unit.size()).toHtmlEscaped());
            examined.push_back(page.charactersExamined());
            EXPECT_GT(page.laidOutText().size(), 0) << unit.toStdString();
            page.removeSelf();
            phone.wait(0ms);
        }
        EXPECT_LE(examined[1], examined[0]) << unit.toStdString();
    }
}

TEST_F(Native, APageIsDrawnAgainOnlyWhenItChanges)
{
    // On a tablet every letter of it is drawn from its outline, which makes each drawing costly.
    auto& page = addPage(QString("Lorem ipsum dolor sit amet ").repeated(2000));
    const QImage first = phone.screenshot();
    const int paints = page.paints();
    EXPECT_GE(paints, 1);

    for (int frame = 0; frame < 3; ++frame)
        EXPECT_EQ(phone.screenshot(), first);
    EXPECT_EQ(page.paints(), paints);

    phone.press({300, 300});
    phone.moveTo({300, 100});
    phone.wait(200ms);
    phone.release();
    const QImage scrolled = phone.screenshot();
    EXPECT_NE(scrolled, first);
    EXPECT_GT(page.paints(), paints);
}

TEST_F(Native, AMagnifiedPageFillsInOverAFewFramesAndDrawsNoMoreThanItCanAffordInOne)
{
    // Whether the page's text reaches nearly to the bottom of the frame, which holds at most a line more, or
    // a few where marks stacked high make lines taller. The text is darker than the page's white, and
    // lighter than the black beneath the page.
    const auto isInkedToTheBottom = [](const QImage& screen, const QRect& frame, int lines) {
        int lowest = frame.bottom();
        for (bool any = false; lowest > frame.top() && !any; --lowest)
            for (int x = frame.left(); x <= frame.right() && !any; ++x)
                any = qGray(screen.pixel(x, lowest)) < 128 && qGray(screen.pixel(x, lowest)) > 0;
        return lowest > frame.height() - lines * frame.width() * 2 * 17 / 320;
    };
    // On the tablet the page's letters are too large for the glyph cache; on the phone they are not.
    for (const auto& [device, width, atOnce] : {std::tuple{"ipad", 1536, false}, {"iphone", 640, true}}) {
        Driver screen{host, device};
        const QString path = screen.folder()->filePath("page.html");
        // Narrow letters under marks hold many characters on a line, and so does Arabic under its marks.
        const QString narrowUnderMarks = "i" + QString(30, u'\u0301');
        const QString arabicUnderMarks = "\u0628" + QString("\u064E\u0651\u0652").repeated(10);
        // Marks stacked high leave blank rows between them, which are no seams. Each letter drawn from its
        // outline costs as much as a frame's share affords 80 of, and in a costly script ten times more.
        for (const auto& [unit, isSolid, perLetter] :
             {std::tuple{QString("Lorem ipsum dolor sit amet "), true, Duration(100us)},
              {QString("a\u0301\u0302\u0303"), true, Duration(100us)},
              {QString("\u0001\u200B"), true, Duration(100us)},
              {narrowUnderMarks, false, Duration(100us)},
              {arabicUnderMarks, false, Duration(1ms)}}) {
            writeBytes(path, unit.repeated(50'000 / unit.size()).toHtmlEscaped().toUtf8());
            const QRect frame(0, 0, width, width * 2 / 3);
            auto& page = screen.stage().root().add<WebPage>(frame, path);
            host.clock.setCostOfWork([&page, perLetter] { return page.drawnFromOutlines() * perLetter; });
            // As it opens, and again after the member drags it along.
            for (const bool dragged : {false, true}) {
                if (dragged) {
                    screen.drag(frame.center(), {0, -frame.height() / 3.0});
                    screen.wait(1s);
                }
                // In every frame, which draws softly what it cannot afford sharp, the page is drawn to the
                // bottom.
                const QImage first = screen.screenshot();
                QImage last = first;
                const int linesMore = isSolid ? 1 : 3;
                EXPECT_TRUE(isInkedToTheBottom(first, frame, linesMore)) << device;
                for (int frames = 0; frames < 20; ++frames) {
                    const Duration before = host.clock.workTime();
                    screen.wait(EventLoop::frameInterval);
                    last = screen.screenshot();
                    EXPECT_TRUE(isInkedToTheBottom(last, frame, linesMore)) << device << " frame " << frames;
                    // Once a band is measured, a frame stops by the time it took, and no line costs more
                    // than a frame's share, however costly its letters.
                    EXPECT_LE(host.clock.workTime() - before, 2 * FrameBudget::share)
                        << device << ' ' << unit.toStdString() << " frame " << frames;
                }
                screen.wait(1s);
                EXPECT_EQ(screen.screenshot(), last) << device;
                const std::vector<bool> inked = inkedRows(last, frame);
                // A blank row with ink just above and below it is a seam between two drawings.
                for (std::size_t row = 1; isSolid && row + 1 < inked.size(); ++row)
                    EXPECT_TRUE(inked[row] || !inked[row - 1] || !inked[row + 1]) << device << " row " << row;
                if (!dragged) {
                    EXPECT_EQ(first == last, atOnce) << device;
                }
            }
            EXPECT_GT(page.scrollOffset(), 0);
            if (!atOnce) {
                EXPECT_LE(page.mostDrawnFromOutlinesAtOnce(), 400) << device << ' ' << unit.toStdString();
            }
            // A line that holds more letters than a frame draws is broken between two of them, never between
            // a letter and its marks, and once: no paint leaves an empty line.
            const QString shown = page.text();
            for (qsizetype at = shown.indexOf('\n'); at >= 0; at = shown.indexOf('\n', at + 1))
                EXPECT_TRUE(at + 1 == shown.size() ||
                            !(shown[at + 1].isLowSurrogate() || isMark(shown[at + 1].unicode()) ||
                              shown[at + 1] == '\n'))
                    << device << ' ' << unit.toStdString() << " at " << at;
            EXPECT_EQ(QString(shown).remove('\n'), withMarksCapped(unit.repeated(50'000 / unit.size())))
                << device;
            host.clock.setCostOfWork({});
            page.removeSelf();
            screen.wait(0ms);
        }
    }
}

TEST_F(Native, AMagnifiedPageStaysDrawnWhileItIsDragged)
{
    Driver screen{host, "ipad"};
    const QString path = screen.folder()->filePath("page.html");
    const QRect frame(0, 0, 1536, 1024);
    // The share of the frame's rows with ink on them, in the frame that is drawn next.
    const auto inked = [&] {
        screen.wait(EventLoop::frameInterval);
        const QImage shot = screen.screenshot();
        int rows = 0;
        for (int y = frame.top(); y <= frame.bottom(); ++y) {
            for (int x = frame.left(); x <= frame.right(); x += 2) {
                if (qGray(shot.pixel(x, y)) < 128) {
                    ++rows;
                    break;
                }
            }
        }
        return double(rows) / frame.height();
    };
    for (const QString unit : {"Lorem ipsum dolor sit amet ", "a\u0301\u0302\u0303"}) {
        writeBytes(path, unit.repeated(50'000 / unit.size()).toUtf8());
        auto& page = screen.stage().root().add<WebPage>(frame, path);
        // Each letter drawn from its outline costs as much as a frame's share affords 80 of.
        host.clock.setCostOfWork([&page] { return page.drawnFromOutlines() * 100us; });
        for (int frames = 0; frames < 20; ++frames)
            inked();
        const double atRest = inked();
        ASSERT_GT(atRest, 0.5);

        screen.press(frame.center());
        for (int step = 1; step <= 10; ++step) {
            screen.moveTo(frame.center() - QPointF(0, 20.0 * step));
            EXPECT_GT(inked(), 0.8 * atRest) << "step " << step;
        }
        screen.release();
        // Each frame of the drag drew the page whole, from outlines no more than one that is at rest.
        EXPECT_LE(page.mostDrawnFromOutlinesAtOnce(), 400);
        host.clock.setCostOfWork({});
        page.removeSelf();
        screen.wait(0ms);
    }
}

/// Another frame budget of a loop, which spends all of each frame's share as the frame begins.
class BudgetThatSpendsEveryFrame {
public:
    BudgetThatSpendsEveryFrame(EventLoop& loop, ManualClock& clock) : budget(loop)
    {
        budget.addInParts(owner, [&clock](Duration) {
            clock.spend(FrameBudget::share);
            return false;
        });
    }

private:
    FrameBudget budget;
    Lifetime owner;
};

/// A page on the tablet, magnified so much that its letters are too large for the glyph cache: each that it
/// draws from its outline costs what the test says.
struct MagnifiedPage : Native {
    /// Opens a page of a text, or with `asMail` of the text as the mail screen writes it, in larger letters.
    WebPage& open(const QString& text, Duration perLetter, bool asMail = false)
    {
        const QString path = tablet.folder()->filePath("page.html");
        writeBytes(path, ((asMail ? "<FONT SIZE=+2>" : "") + text.toHtmlEscaped()).toUtf8());
        auto& page = tablet.stage().root().add<WebPage>(frame, path);
        host.clock.setCostOfWork([&page, perLetter] { return page.drawnFromOutlines() * perLetter; });
        return page;
    }

    void close(WebPage& page)
    {
        host.clock.setCostOfWork({});
        page.removeSelf();
        tablet.wait(0ms);
    }

    /// Draws the page in every frame until it is drawn sharp whole.
    QImage drawnWhole(WebPage& page)
    {
        QImage shot;
        for (int frames = 0; frames < 60 && (shot.isNull() || !page.isDrawnWhole()); ++frames) {
            tablet.wait(EventLoop::frameInterval);
            shot = tablet.screenshot();
        }
        EXPECT_TRUE(page.isDrawnWhole());
        return shot;
    }

    /// The page of a text as it is drawn sharp whole, with nothing else in its frames.
    QImage drawnAlone(const QString& text, Duration perLetter)
    {
        auto& page = open(text, perLetter);
        QImage shot = drawnWhole(page);
        close(page);
        return shot;
    }

    /// The rows of the frame in which two drawings of the page differ by more than a number of levels of
    /// grey, beside its scroll bar, which is as long as the part of the page that is laid out says.
    std::vector<int> differentRows(const QImage& one, const QImage& other, int levels = 0) const
    {
        std::vector<int> rows;
        for (int y = frame.top(); y <= frame.bottom(); ++y)
            for (int x = frame.left(); x < frame.right() - scrollBarWidth; ++x)
                if (std::abs(qGray(one.pixel(x, y)) - qGray(other.pixel(x, y))) > levels ||
                    (levels == 0 && one.pixel(x, y) != other.pixel(x, y))) {
                    rows.push_back(y);
                    break;
                }
        return rows;
    }

    Driver tablet{host, "ipad"};
    const QRect frame{0, 0, 1536, 1024};
    const int scrollBarWidth = 16;
    const QString words = QString("Lorem ipsum dolor sit amet ").repeated(2000);
};

TEST_F(MagnifiedPage, StackedMarksAreWholeOnEveryLineWhereverOneBandMeetsTheNext)
{
    // Marks stacked high on a letter reach up out of its line, into the one above.
    const QString unit = underMarks("a", mostMarksOnOneCharacter) + ' ';
    const QString text = unit.repeated(20'000 / unit.size());
    // In bands of a line or two over a few paints, and in a paint of bands of many lines.
    EXPECT_THAT(differentRows(drawnAlone(text, 40us), drawnAlone(text, 2us)), IsEmpty());
}

TEST_F(MagnifiedPage, EachPaintDrawsALineSharpWhileAnotherBudgetSpendsItsFrameFirst)
{
    const QImage sharp = drawnAlone(words, 100us);
    // The rows with ink on them that are drawn as in the page drawn sharp, and how many the first line has.
    const std::vector<bool> inked = inkedRows(sharp, frame);
    const auto sharpRows = [&](const QImage& shot) {
        const std::vector<int> different = differentRows(shot, sharp);
        return std::ranges::count_if(std::views::iota(frame.top(), frame.bottom() + 1), [&](int row) {
            return inked[row - frame.top()] && !std::ranges::binary_search(different, row);
        });
    };
    const auto firstLine = std::ranges::find(inked, true);
    const auto rowsOfALine = std::find(firstLine, inked.end(), false) - firstLine;

    const BudgetThatSpendsEveryFrame other(tablet.device().loop, host.clock);
    auto& page = open(words, 100us);
    for (int frames = 0; frames < 20; ++frames) {
        const int paints = page.paints();
        const qsizetype before = page.drawnFromOutlines();
        const QImage shot = tablet.screenshot();
        if (page.paints() > paints) {
            EXPECT_GT(page.drawnFromOutlines(), before) << "frame " << frames;
            EXPECT_GE(sharpRows(shot), rowsOfALine) << "frame " << frames;
        }
        tablet.wait(EventLoop::frameInterval);
    }
    EXPECT_GT(page.paints(), 0);
    close(page);
}

TEST_F(MagnifiedPage, IsDrawnSharpWithinASecondWhileAnotherBudgetSpendsEveryFrame)
{
    const QImage sharp = drawnAlone(words, 100us);

    const BudgetThatSpendsEveryFrame other(tablet.device().loop, host.clock);
    auto& page = open(words, 100us);
    QImage shot;
    for (int frames = 0; frames < 60; ++frames) {
        tablet.wait(EventLoop::frameInterval);
        shot = tablet.screenshot();
    }
    EXPECT_TRUE(page.isDrawnWhole());
    // Where one paint's rest meets what the paint before drew, an edge of a letter may come out a level of
    // grey darker; a letter drawn soft differs by far more.
    EXPECT_THAT(differentRows(shot, sharp, 2), IsEmpty());
    close(page);
}

TEST_F(MagnifiedPage, WhatAPaintTakesLeavesTheWorkThatFollowsInItsFrameLess)
{
    FrameBudget budget(tablet.device().loop);
    Lifetime owner;
    // A paint that takes all of the frame's share, and one that takes some of it.
    for (const Duration perLetter : {100us, 5us}) {
        auto& page = open(words, perLetter);
        const Duration start = host.clock.workTime();
        tablet.screenshot();
        const Duration painted = host.clock.workTime() - start;
        EXPECT_GT(painted, 2ms) << perLetter;
        for (int piece = 0; piece < 20; ++piece)
            budget.add(owner, [this] { host.clock.spend(1ms); });
        // The work after the paint gets what the paint left of the frame's share, and at least a piece.
        EXPECT_LE(host.clock.workTime() - start, std::max(painted, FrameBudget::share) + 1ms) << perLetter;
        close(page);
        tablet.wait(1s);
    }
}

TEST_F(MagnifiedPage, WhileItMovesItsLettersAreDrawnFromTheGlyphCache)
{
    for (const bool asMail : {false, true}) {
        auto& page = open(words, 100us, asMail);
        drawnWhole(page);
        const qsizetype atRest = page.drawnFromOutlines();
        const QPointF centre = QRectF(frame).center();
        tablet.press(centre);
        for (int step = 1; step <= 5; ++step) {
            const int paints = page.paints();
            tablet.moveTo(centre - QPointF(0, 40.0 * step));
            tablet.screenshot();
            EXPECT_GT(page.paints(), paints) << "step " << step << (asMail ? " of mail" : "");
            EXPECT_EQ(page.drawnFromOutlines(), atRest) << "step " << step << (asMail ? " of mail" : "");
            tablet.wait(EventLoop::frameInterval);
        }
        tablet.release();
        close(page);
    }
}

TEST_F(Native, AHugePageIsReadToItsEndWhileAnotherBudgetSpendsEveryFrame)
{
    const BudgetThatSpendsEveryFrame other(phone.device().loop, host.clock);
    auto& page = addPage(QString("Lorem ipsum dolor sit amet ").repeated(500) +
                         R"(<p style="background: red">End<br><br></p>)");
    dragToTheEnd(page);
    EXPECT_EQ(phone.screenshot().pixelColor(400, 340), Qt::red);
}

TEST_F(Native, APageLoadsNothingButItself)
{
    QImage red(300, 300, QImage::Format_RGB32);
    red.fill(Qt::red);
    const QString picture = phone.folder()->filePath("red.png");
    red.save(picture);

    addPage(QString(R"(<img src="%1" width="300" height="300"><script>x</script>)").arg(picture));

    EXPECT_EQ(phone.screenshot().pixelColor(200, 200), Qt::white);
}

TEST_F(Native, TheSystemAlertBlocksTheAppUntilAnsweredAndCanBeReplaced)
{
    Alerts& alerts = phone.device().alerts;
    addInput("field", 0);
    alerts.showAlert({"Title", "Message", {"OK"}, [&](const QString& label) { events << label; }});
    phone.saveScreenshot("system-alert");
    phone.tap("field");
    phone.tap("OK");
    EXPECT_THAT(events, ElementsAre("OK"));

    Lifetime owner;
    alerts.replace(owner, [&](const Alert& alert) { events << alert.message; });
    alerts.showAlert({"", "In the app", {"OK"}});
    EXPECT_EQ(events.last(), "In the app");
    EXPECT_THAT(phone.visibleTexts(), ElementsAre("field"));
}

TEST_F(Native, AChosenPhotoIsWrittenUprightAndAnythingElseIsACancel)
{
    QImage sideways(200, 100, QImage::Format_RGB32);
    sideways.fill(Qt::white);
    QPainter(&sideways).fillRect(0, 0, 100, 100, Qt::black);
    const QString chosen = phone.folder()->filePath("sideways.jpg");
    {
        QImageWriter writer(chosen);
        writer.setTransformation(QImageIOHandler::TransformationRotate90);
        ASSERT_TRUE(writer.write(sideways));
    }
    const QString notes = phone.folder()->filePath("notes.jpg");
    writeBytes(notes, "no picture");

    const QString target = phone.folder()->filePath("target.jpg");
    for (const QString& file : {chosen, notes, QString()}) {
        phone.device().media.getPhoto(
            root.lifetime(), PhotoSource::PhotoLibrary, target,
            [&](bool completed) { events << (completed ? "written" : "cancelled"); });
        host.photoSources.chooseFile(file);
    }

    EXPECT_THAT(events, ElementsAre("written", "cancelled", "cancelled"));
    const QImage written(target);
    EXPECT_EQ(written.size(), QSize(100, 200));
    EXPECT_LT(written.pixelColor(50, 20).lightness(), 15);
}

TEST_F(Native, WhateverTheMemberChoosesBecomesAPhotoThatOthersAdmit)
{
    QImage vast(12'000, 9000, QImage::Format_Grayscale8);
    vast.fill(Qt::gray);
    const std::pair<QByteArray, QSize> cases[] = {{encoded(vast, "jpeg"), {2048, 1536}},
                                                  {encoded(noise({2048, 2048}), "bmp"), {2048, 2048}},
                                                  {encoded(noise({300, 400}), "webp"), {300, 400}}};

    for (const auto& [chosen, size] : cases) {
        const QByteArray photo = choosePhoto(chosen);
        EXPECT_EQ(QImage::fromData(photo, "jpeg").size(), size);
        EXPECT_TRUE(isImage(photo));
    }
}

TEST_F(Native, AChosenPhotoKeepsItsColoursAndNothingButItsPixels)
{
    QImage plain(16, 16, QImage::Format_RGB32);
    plain.fill(grey(128));
    QImage telling = plain;
    telling.setText("GPS", "51.5 N, 0.1 W");
    telling.setDotsPerMeterX(1234);
    telling.setColorSpace(QColorSpace::SRgb);
    telling.convertToColorSpace(QColorSpace::SRgbLinear);

    for (const char* format : {"jpeg", "png"})
        EXPECT_EQ(choosePhoto(encoded(telling, format)), toJpeg(plain)) << format;
}

} // namespace
