#include "bench/hostile_text.h"

#include "bench/notice_bursts.h"

#include "core/fields.h"
#include "platform/device.h"
#include "platform/display/window.h"
#include "platform/loop/frame_budget.h"
#include "platform/loop/system_clock.h"
#include "platform/native/desktop_photo_sources.h"
#include "platform/native/text_input.h"
#include "platform/native/web_page.h"
#include "platform/storage/system_keyring.h"
#include "screens/kit/labels.h"
#include "screens/kit/sizes.h"
#include "screens/kit/transcript.h"
#include "screens/logic/text_rules.h"
#include "screens/web_popup.h"
#include "tests/support/marks.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QTemporaryDir>

namespace bench {

using namespace platform;

namespace {

constexpr qsizetype chatLineLength = 4096;
constexpr int chatLinesAtOnce = 20;
// As much of a message as its row in the list shows.
constexpr qsizetype previewBytes = 130;

using tests::underMarks;

/// One letter each of scripts that need shaping and that no font on the machine has.
QString scriptsWithoutFont()
{
    const char32_t letters[] = {0x0710, 0x0780, 0x07CA, 0x1820,  0x0F40,  0x1000, 0x0D15, 0x0D95,
                                0x1780, 0x1208, 0x0995, 0x0B95,  0x0C15,  0x0C95, 0x0A95, 0x0A15,
                                0xA984, 0x1B15, 0x0840, 0x1E900, 0x11013, 0x1A20, 0xAA80};
    QString text;
    for (const char32_t letter : letters)
        text += QString::fromUcs4(&letter, 1);
    return text + ' ';
}

const QList<std::pair<QString, QString>> kinds{
    {"letters", "Lorem ipsum dolor sit amet "},
    {"letters without spaces", "w"},
    {"emoji", "😀"},
    {"wavy dashes", "\u3030"},
    {"arrows", "\u2194"},
    {"combining marks", "a\u0301\u0302\u0303"},
    {"control characters", "\u0001\u200B"},
    {"letters under 30 marks", underMarks("a", 30, 0x0300, 0x036F)},
    {"a letter under 4095 marks", underMarks("a", 4095, 0x0300, 0x036F)},
    {"narrow letters under marks", underMarks("i", 30, 0x0300, 0x036F)},
    {"marks on nothing", underMarks("\u200B", 30, 0x0300, 0x036F)},
    {"pointed Hebrew", underMarks("\u05E9", 4095, 0x0591, 0x05BD)},
    {"pointed Hebrew words", "\u05E9\u05C1\u05B8\u05DC\u05D5\u05B9\u05DD "
                             "\u05D1\u05BC\u05B0\u05E8\u05B5\u05D0\u05E9\u05B4\u05C1\u05D9\u05EA "},
    {"Arabic under marks", underMarks("\u0628", 30, 0x064B, 0x0652)},
    {"scripts without a font", scriptsWithoutFont()},
    {"mixed scripts",
     "Hi \u05E9\u05B8\u05DC\u05D5\u05B9\u05DD \u0645\u064E\u0631\u0652\u062D\u064E\u0628\u064B\u0627 😀 "
     "\u4F60\u597D \u0928\u092E\u0938\u094D\u0924\u0947 \u0710\u0712 " +
         underMarks("e", 12, 0x0300, 0x036F)}};

/// Letters of two scripts in turn, each of which a line shapes apart.
const QList<std::pair<QString, QString>> scriptsInTurn{{"Latin and Hebrew in turn", "a\u05D0"},
                                                       {"Arabic and English in turn", "\u0628a"},
                                                       {"Arabic and Hebrew in turn", "\u0628\u05D0"}};

/// One device in a window, with nothing on its stage but what is measured.
class TextRun {
public:
    explicit TextRun(const DeviceFacts& facts)
        : device({clock, keyring, photoSources, [](const QString&) {}}, facts,
                 Directories::inFolder(folder.path())),
          sizes(core::Metrics(facts.contentArea()), facts.statusBarHeight)
    {
        window.resize(facts.pixelSize / window.devicePixelRatio());
        window.show();
        settle();
    }

    /// The work of one event with the repaint after it, and the longest of the frames that follow.
    double step(const std::function<void(Group&)>& work)
    {
        return stepUntil([&](Group& root) {
            work(root);
            return [] { return true; };
        });
    }

    /// The same for work that goes on over frames: they follow until it says that it is done, however
    /// many that takes on a busy machine. Then `more` may do more with what is shown, and say how long the
    /// longest of its own steps took.
    double stepUntil(const std::function<std::function<bool()>(Group&)>& work,
                     const std::function<double()>& more = {})
    {
        Group& root = device.stage.root();
        const Stopwatch stopwatch;
        const std::function<bool()> isDone = work(root);
        window.viewport()->repaint();
        double longest = stopwatch.milliseconds();
        for (int frame = 0; frame < framesAfter || !isDone(); ++frame)
            longest = std::max(longest, timed([this] {
                                   runFor(EventLoop::frameInterval);
                                   window.viewport()->repaint();
                               }));
        if (more)
            longest = std::max(longest, more());
        std::vector<DisplayObject*> shown;
        for (const auto& child : root.children())
            shown.push_back(&*child);
        for (DisplayObject* child : shown)
            child->removeSelf();
        settle();
        return longest;
    }

    /// A finger dragged from a point of the content by a distance, one move a frame, and the longest of
    /// those frames with the frames that follow the lift.
    double drag(QPointF from, QPointF by)
    {
        constexpr int moves = 10;
        touch(QEvent::MouseButtonPress, from);
        double longest = 0;
        for (int move = 1; move <= moves; ++move)
            longest = std::max(longest, timed([&] {
                                   touch(QEvent::MouseMove, from + by * move / moves);
                                   window.viewport()->repaint();
                                   runFor(EventLoop::frameInterval);
                               }));
        touch(QEvent::MouseButtonRelease, from + by);
        for (int frame = 0; frame < framesAfter; ++frame)
            longest = std::max(longest, timed([this] {
                                   runFor(EventLoop::frameInterval);
                                   window.viewport()->repaint();
                               }));
        return longest;
    }

    const screens::Sizes& size() const { return sizes; }
    Device& host() { return device; }
    Window& view() { return window; }

private:
    static constexpr int framesAfter = 30;

    static double timed(const std::function<void()>& work)
    {
        const Stopwatch stopwatch;
        work();
        return stopwatch.milliseconds();
    }

    void runFor(Duration time)
    {
        const Stopwatch stopwatch;
        while (stopwatch.milliseconds() < toMilliseconds(time))
            QApplication::processEvents(QEventLoop::AllEvents, 1);
    }

    void settle() { runFor(std::chrono::milliseconds(100)); }

    void touch(QEvent::Type type, QPointF point)
    {
        const QPointF position = window.fromContent(point);
        QMouseEvent event(type, position, window.viewport()->mapToGlobal(position),
                          type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(window.viewport(), &event);
    }

    QTemporaryDir folder;
    SystemClock clock;
    SystemKeyring keyring;
    DesktopPhotoSources photoSources;
    Device device;
    screens::Sizes sizes;
    Window window{device.stage};
};

/// The display name and the About Me text as the profile view lays them out, each shrunk a try at a time
/// through a frame budget.
double openProfile(TextRun& run, const QString& name, const QString& about)
{
    const screens::Sizes& sizes = run.size();
    const double sideColumn = 1.2 * sizes.topbar;
    std::optional<FrameBudget> texts;
    const Lifetime owner;
    return run.step([&](Group& root) {
        texts.emplace(root.loop());
        TextOptions title = screens::bold(name, sizes.largefont, Qt::red);
        title.maxWidth = 0.75 * sizes.W;
        screens::fitInParts(*texts, owner, title, [&root, &sizes](const TextOptions& fitted) {
            root.add<Text>(fitted).setPosition({sizes.panelMargin, sizes.barHeight});
        });
        TextOptions text = screens::bold(about, sizes.smallfont);
        text.width = sizes.profilewidth - sideColumn - 2 * sizes.panelMargin;
        text.maxHeight = 0.28 * sizes.H - 2 * sizes.panelMargin;
        screens::fitInParts(*texts, owner, text, [&root, &sizes](const TextOptions& fitted) {
            root.add<Text>(fitted).setPosition({sizes.panelMargin, 0.7 * sizes.H});
        });
    });
}

/// A screenful of the grid, each name cut to its cell as the grid does it, through a frame budget.
double showGridNames(TextRun& run, const QString& name)
{
    const screens::Sizes& sizes = run.size();
    const double cell = sizes.W / sizes.picsperrow;
    const int rows = static_cast<int>(std::ceil(sizes.H / cell));
    std::optional<FrameBudget> names;
    const Lifetime owner;
    return run.step([&](Group& root) {
        names.emplace(root.loop());
        for (int index = 0; index < rows * sizes.picsperrow; ++index) {
            const int row = index / sizes.picsperrow;
            const QPointF top((index % sizes.picsperrow + 0.5) * cell, row * cell);
            names->add(owner, [&root, &sizes, name, cell, top] {
                root.add<Text>(screens::cutToWidth(screens::bold(name, sizes.extrasmallfont), cell))
                    .place(anchor::top, top);
            });
        }
    });
}

/// A screenful of the messages list, each row with the start of its text shrunk into the row.
double listMessages(TextRun& run, const QString& message)
{
    const screens::Sizes& sizes = run.size();
    const double rowHeight = 4 * sizes.iconSize;
    const double inset = 2 * (sizes.iconSize + sizes.panelMargin);
    return run.step([&](Group& root) {
        for (double top = sizes.barHeight; top < sizes.H; top += rowHeight) {
            TextOptions text{.text = screens::firstBytes(message, previewBytes),
                             .fontSize = sizes.mediumfont,
                             .color = Qt::blue,
                             .width = sizes.menuwidth - inset - 2 * sizes.panelMargin,
                             .maxHeight = rowHeight};
            root.add<Text>(screens::shrunkToFit(text)).setPosition({inset, top});
        }
    });
}

/// The alert that asks about an invitation, with the inviter's display name.
double askAboutInvitation(TextRun& run, const QString& name)
{
    const screens::Sizes& sizes = run.size();
    const double width = 0.8 * sizes.W - 2 * sizes.panelMargin;
    return run.step([&](Group& root) {
        root.add<Text>(screens::shrunkToWidth(screens::bold("Workout", sizes.mediumfont), width));
        TextOptions text = screens::bold(name + " invited you to workout.", sizes.smallfont);
        text.width = width;
        text.align = Qt::AlignHCenter;
        text.maxHeight = 0.3 * sizes.H - 4 * sizes.panelMargin - sizes.iconSize;
        root.add<Text>(screens::shrunkToFit(text, sizes.smallfont / 2)).setPosition({0, sizes.H / 3});
    });
}

double openMessage(TextRun& run, const QString& message)
{
    const screens::Sizes& sizes = run.size();
    const QString path = run.host().directories.temporary + "/page.html";
    writeBytes(path, ("<html><body>" + message.toHtmlEscaped() + "</body></html>").toUtf8());
    const QRectF frame(0, sizes.barHeight + 3 * sizes.iconSize, sizes.W, sizes.H / 2);
    // As it opens, and as the member drags it up by a third.
    return run.stepUntil(
        [&](Group& root) {
            root.add<WebPage>(frame, path);
            return [] { return true; };
        },
        [&] {
            return run.drag(frame.center(), {0, -frame.height() / 3});
        });
}

/// A message opened as the mail screen opens it, at its larger size, and the frames in which it fills in
/// until it is drawn sharp.
double fillInMessage(TextRun& run, const QString& message)
{
    const screens::Sizes& sizes = run.size();
    const QString path = run.host().directories.temporary + "/page.html";
    writeBytes(path, (screens::messagePageHead("body {font-family: arial;}</style>") + "<FONT SIZE=+2>" +
                      message.toHtmlEscaped() + "</body> </html>")
                         .toUtf8());
    const QRectF frame(0, sizes.barHeight + 2 * sizes.iconSize, sizes.W, 0.7 * sizes.H);
    // A page that is never drawn sharp is measured for five seconds of frames.
    constexpr int mostFrames = 300;
    return run.stepUntil([&](Group& root) {
        auto& page = root.add<WebPage>(frame, path);
        return [&page, frames = 0]() mutable { return page.isDrawnWhole() || ++frames > mostFrames; };
    });
}

/// One reply that brings many lines of a live chat, as its transcript shows them over the next frames.
double receiveChatLines(TextRun& run, const QString& line)
{
    const screens::Sizes& sizes = run.size();
    const controls::Widget widget(run.host().stage, sizes.iconSize, sizes.scale);
    return run.stepUntil([&](Group& root) {
        auto& transcript = root.add<screens::Transcript>(
            widget, QRectF(0.05 * sizes.W, 0.1 * sizes.H, 0.9 * sizes.W, 0.25 * sizes.H), sizes);
        for (int index = 0; index < chatLinesAtOnce; ++index)
            transcript.add(line, Qt::black);
        return [&transcript] { return transcript.waiting() == 0; };
    });
}

/// A key typed at the end of the compose screen's box, after the member pasted the text into it; measured
/// apart from making and filling the box.
double typeIntoFullBox(TextRun& run, const QString& text)
{
    const screens::Sizes& sizes = run.size();
    double keyMs = 0;
    run.step([&](Group& root) {
        auto& box = root.add<TextInput>(
            run.host().keyboard,
            TextInputOptions{.size = {0.9 * sizes.menuwidth, 2 * sizes.iconSize}, .isMultiline = true});
        run.host().keyboard.setFocus(box);
        QInputMethodEvent pasted;
        pasted.setCommitString(text);
        QApplication::sendEvent(&run.view(), &pasted);
        if (box.text().isEmpty())
            throw std::runtime_error("the pasted text did not reach the box");
        run.view().viewport()->repaint();
        QApplication::processEvents();

        const Stopwatch stopwatch;
        QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, "x");
        QApplication::sendEvent(&run.view(), &press);
        run.view().viewport()->repaint();
        keyMs = stopwatch.milliseconds();
        if (!box.text().endsWith('x'))
            throw std::runtime_error("the key did not reach the box");
    });
    return keyMs;
}

} // namespace

double HostileTextFigures::worstMs() const
{
    double worst = 0;
    for (const double ms : longestStepMs)
        worst = std::max(worst, ms);
    return worst;
}

HostileTextFigures measureHostileText(const QString& device)
{
    TextRun run(DeviceFacts::named(device).value());
    HostileTextFigures figures{.device = device};
    for (const auto& [kind, unit] : kinds) {
        const QString message = atTheLimit(unit, "mail", "msgTxt");
        const QString name = atTheLimit(unit, "profile", "displayname");
        figures.longestStepMs["profile, " + kind] =
            openProfile(run, name, atTheLimit(unit, "profile", "about"));
        figures.longestStepMs["grid names, " + kind] = showGridNames(run, name);
        figures.longestStepMs["messages list, " + kind] = listMessages(run, message);
        figures.longestStepMs["invitation alert, " + kind] = askAboutInvitation(run, name);
        figures.longestStepMs["mail, " + kind] = openMessage(run, message);
        figures.longestStepMs["mail filling in, " + kind] = fillInMessage(run, message);
        figures.longestStepMs["live chat, " + kind] =
            receiveChatLines(run, unit.repeated(chatLineLength).left(chatLineLength));
        figures.longestStepMs["typing, " + kind] = typeIntoFullBox(run, message);
    }
    for (const auto& [scripts, letters] : scriptsInTurn)
        figures.longestStepMs["live chat, " + scripts] =
            receiveChatLines(run, letters.repeated(chatLineLength).left(chatLineLength));
    for (const auto& [burst, ms] : measureNoticeBursts(device).asKeyValueRange())
        figures.longestStepMs[burst] = ms;
    return figures;
}

QString hostileTextReport(const QList<HostileTextFigures>& devices, bool asJson)
{
    double worst = 0;
    for (const HostileTextFigures& figures : devices)
        worst = std::max(worst, figures.worstMs());
    if (asJson)
        return QJsonDocument(QJsonObject{{"hostile_text_ms", worst}}).toJson();

    QString table;
    for (const QString& name : devices.first().longestStepMs.keys()) {
        table += name.leftJustified(36);
        for (const HostileTextFigures& figures : devices)
            table += QString("%1").arg(figures.longestStepMs[name], 10, 'f', 0);
        table += '\n';
    }
    table +=
        QString("hostile_text_ms").leftJustified(36) + QString("%1").arg(worst, 10, 'f', 0) +
        QString("%1%2\n").arg(hostileTextTargetMs, 10).arg(worst > hostileTextTargetMs ? "  missed" : "");
    return table;
}

QString atTheLimit(const QString& unit, const QString& table, const QString& field)
{
    qsizetype fits = 0;
    qsizetype tooMany = core::fieldTable(table)[field].toInt() + 1;
    while (tooMany - fits > 1) {
        const qsizetype count = (fits + tooMany) / 2;
        (core::fitsField(table, field, unit.repeated(count)) ? fits : tooMany) = count;
    }
    return unit.repeated(fits);
}

} // namespace bench
