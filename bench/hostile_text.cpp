#include "bench/hostile_text.h"

#include "core/fields.h"
#include "platform/device.h"
#include "platform/display/window.h"
#include "platform/loop/system_clock.h"
#include "platform/native/desktop_photo_sources.h"
#include "platform/native/text_input.h"
#include "platform/native/web_page.h"
#include "platform/storage/system_keyring.h"
#include "screens/kit/labels.h"
#include "screens/kit/sizes.h"
#include "screens/kit/transcript.h"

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

const QList<std::pair<QString, QString>> kinds{{"letters", "Lorem ipsum dolor sit amet "},
                                               {"letters without spaces", "w"},
                                               {"emoji", "😀"},
                                               {"wavy dashes", "\u3030"},
                                               {"arrows", "\u2194"},
                                               {"combining marks", "a\u0301\u0302\u0303"},
                                               {"control characters", "\u0001\u200B"}};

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
        Group& root = device.stage.root();
        const Stopwatch stopwatch;
        work(root);
        window.viewport()->repaint();
        double longest = stopwatch.milliseconds();
        for (int frame = 0; frame < framesAfter; ++frame)
            longest = std::max(longest, timed([this] {
                                   runFor(EventLoop::frameInterval);
                                   window.viewport()->repaint();
                               }));
        std::vector<DisplayObject*> shown;
        for (const auto& child : root.children())
            shown.push_back(&*child);
        for (DisplayObject* child : shown)
            child->removeSelf();
        settle();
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

    QTemporaryDir folder;
    SystemClock clock;
    SystemKeyring keyring;
    DesktopPhotoSources photoSources;
    Device device;
    screens::Sizes sizes;
    Window window{device.stage};
};

/// The About Me text as the profile view lays it out.
double openProfile(TextRun& run, const QString& about)
{
    const screens::Sizes& sizes = run.size();
    const double sideColumn = 1.2 * sizes.topbar;
    return run.step([&](Group& root) {
        TextOptions text = screens::bold(about, sizes.smallfont);
        text.width = sizes.profilewidth - sideColumn - 2 * sizes.panelMargin;
        text.maxHeight = 0.28 * sizes.H - 2 * sizes.panelMargin;
        root.add<Text>(screens::shrunkToFit(text)).setPosition({sizes.panelMargin, 0.7 * sizes.H});
    });
}

double openMessage(TextRun& run, const QString& message)
{
    const screens::Sizes& sizes = run.size();
    const QString path = run.host().directories.temporary + "/page.html";
    writeBytes(path, ("<html><body>" + message.toHtmlEscaped() + "</body></html>").toUtf8());
    return run.step([&](Group& root) {
        root.add<WebPage>(QRectF(0, sizes.barHeight + 3 * sizes.iconSize, sizes.W, sizes.H / 2), path);
    });
}

/// One reply that brings many lines of a live chat, as its transcript shows them over the next frames.
double receiveChatLines(TextRun& run, const QString& line)
{
    const screens::Sizes& sizes = run.size();
    const controls::Widget widget(run.host().stage, sizes.iconSize, sizes.scale);
    qsizetype waiting = chatLinesAtOnce;
    const double longest = run.step([&](Group& root) {
        auto& transcript = root.add<screens::Transcript>(
            widget, QRectF(0.05 * sizes.W, 0.1 * sizes.H, 0.9 * sizes.W, 0.25 * sizes.H), sizes);
        for (int index = 0; index < chatLinesAtOnce; ++index)
            transcript.add(line, Qt::black);
        transcript.loop().everyFrame(transcript.lifetime(), [&] { waiting = transcript.waiting(); });
    });
    if (waiting > 0)
        throw std::runtime_error("the transcript had lines left to show when the frames ended");
    return longest;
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
        figures.longestStepMs["profile, " + kind] = openProfile(run, atTheLimit(unit, "profile", "about"));
        figures.longestStepMs["mail, " + kind] = openMessage(run, message);
        figures.longestStepMs["live chat, " + kind] =
            receiveChatLines(run, unit.repeated(chatLineLength).left(chatLineLength));
        figures.longestStepMs["typing, " + kind] = typeIntoFullBox(run, message);
    }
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
