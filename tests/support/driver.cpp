/*
 * Plays the user of one simulated device. Gestures become mouse and key events for a window that
 * is kept off the screen, and waits between the events let time pass. For looking, the display
 * tree is walked and reduced to the texts and images that can really be seen; finding, listing and
 * tapping by name build on that. What the device prints is collected, and certain lines in it fail
 * the test when the driver ends.
 */
#include "tests/support/driver.h"

#include "platform/display/shapes.h"
#include "platform/display/window.h"
#include "platform/native/web_page.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>

#include <gtest/gtest.h>

namespace tests {

using namespace platform;

namespace {

constexpr Duration tapTime = 40ms;
constexpr Duration swipeTime = 80ms;
constexpr double swipeLength = 120;

// Only native objects and rectangles with an opaque fill hide what is beneath them. Images and
// texts do not, whatever their size.
bool isOpaque(const DisplayObject& object)
{
    const auto* rect = dynamic_cast<const Rect*>(&object);
    return object.isNative() || (rect && rect->fill().isOpaque());
}

std::optional<QString> textOf(const DisplayObject& object)
{
    if (const auto* text = dynamic_cast<const Text*>(&object))
        return text->text();
    if (const auto* input = dynamic_cast<const TextInput*>(&object))
        return input->shownText();
    if (const auto* page = dynamic_cast<const WebPage*>(&object))
        return page->text();
    // Nothing means that the object is of no kind that carries text, whereas an empty text still
    // makes a sight, which names() leaves out.
    return std::nullopt;
}

QString nameOf(const Image& image, const Directories& directories)
{
    QString path = image.file().path;
    // With the resource folder at /r, the file /r/images/Yes.png is named images/Yes.png.
    for (const QString& base : {directories.resource, directories.caches, directories.temporary})
        path.remove(base + '/');
    return path;
}

} // namespace

// Gives the lengths of the unbroken runs of a color: red, red, blue, red gives {2, 1} for red.
// Rows are read one after another, so in an image of several rows a run can go on from the end of
// one into the next. Pixels that are not fully opaque never match.
std::vector<int> runsOf(QColor color, const QImage& strip)
{
    std::vector<int> runs;
    bool isInRun = false;
    for (int index = 0; index < strip.width() * strip.height(); ++index) {
        const bool matches = strip.pixel(index % strip.width(), index / strip.width()) == color.rgb();
        if (matches && !isInRun)
            runs.push_back(0);
        if (matches)
            ++runs.back();
        isInRun = matches;
    }
    return runs;
}

Driver::Driver(TestHost& host, const QString& deviceName, std::shared_ptr<QTemporaryDir> folder)
    : host(host), folder_(folder ? std::move(folder) : std::make_shared<QTemporaryDir>())
{
    const Host machine{host.clock, host.keyring, host.photoSources,
                       [this](const QString& line) { console << line; }};
    device_ = std::make_unique<Device>(machine, DeviceFacts::named(deviceName).value(),
                                       Directories::inFolder(folder_->path()));

    // Several windows take keys at once in a test, and none paints until a screenshot asks for it.
    window_ = std::make_unique<Window>(stage());
    window_->setAttribute(Qt::WA_DontShowOnScreen);
    window_->setUpdatesEnabled(false);
    window_->resize(stage().size().toSize());
    window_->show();
    // A graphics scene gives its items key focus only while it is active. The window system does
    // not activate a window that it never shows, so the scene is told directly.
    QEvent activation(QEvent::WindowActivate);
    QApplication::sendEvent(&stage().scene(), &activation);
}

Driver::~Driver()
{
    // AppDriver has already ended its app by now, so lines printed while it shut down are checked
    // too. ADD_FAILURE does not throw, which a destructor must not do.
    for (const QString& line : std::as_const(console)) {
        if (line.startsWith("Runtime error") || line.startsWith(">>> Handling") ||
            line.startsWith("Missing image"))
            ADD_FAILURE() << line.toStdString();
    }
}

std::vector<Sight> Driver::sights() const
{
    std::vector<Sight> found;
    // The system layer follows the root, so later entries lie above earlier ones.
    collect(stage().root(), stage().bounds(), found);
    collect(stage().systemLayer(), stage().bounds(), found);
    return found;
}

void Driver::collect(DisplayObject& object, QRectF clip, std::vector<Sight>& found) const
{
    if (!object.isVisible() || object.alpha() == 0)
        return;

    if (const auto* group = dynamic_cast<Group*>(&object)) {
        // A container cuts off its content at its own bounds, and nested containers narrow the
        // clip further. Other groups leave it as it is.
        if (dynamic_cast<const Container*>(group))
            clip &= object.contentBounds();
        for (const auto& child : group->children())
            collect(*child, clip, found);
    } else if (auto sight = sightOf(object, clip)) {
        found.push_back(std::move(*sight));
    }
}

std::optional<Sight> Driver::sightOf(DisplayObject& object, const QRectF& clip) const
{
    const auto* image = dynamic_cast<Image*>(&object);
    const auto name = image ? nameOf(*image, device_->directories) : textOf(object);
    if (!name)
        return std::nullopt;

    // A row 100 high of which a list shows the lower 30 gets bounds 30 high. Being covered is
    // judged at the center of that part alone, so a text with a covered edge still counts as seen.
    const QRectF shown = object.contentBounds() & clip;
    if (shown.isEmpty() || isCovered(object, shown.center()))
        return std::nullopt;
    return Sight{name->trimmed(), image != nullptr, shown, &object};
}

bool Driver::isCovered(const DisplayObject& object, QPointF point) const
{
    // Goes down from the topmost object. Reaching the object first means that it is visible there;
    // an object that is not met at all counts as covered.
    for (const auto& above : stage().objectsAt(point)) {
        if (above.get() == &object)
            return false;
        if (isOpaque(*above))
            return true;
    }
    return true;
}

QStringList Driver::names(bool ofImages) const
{
    QStringList found;
    for (const Sight& sight : sights()) {
        if (sight.isImage == ofImages && !sight.name.isEmpty())
            found << sight.name;
    }
    return found;
}

QStringList Driver::visibleTexts() const
{
    return names(false);
}

QStringList Driver::visibleImages() const
{
    return names(true);
}

bool Driver::sees(const QString& textOrImage) const
{
    return std::ranges::count(sights(), textOrImage, &Sight::name) > 0;
}

Sight Driver::find(const QString& textOrImage) const
{
    const auto all = sights();
    // Searched from the back, so that of several equal names the one on top is found, such as a
    // button above a screen that has the same text.
    const auto found = std::ranges::find(all.rbegin(), all.rend(), textOrImage, &Sight::name);
    if (found == all.rend()) {
        throw std::runtime_error(
            QString("\"%1\" is not in sight among: %2")
                .arg(textOrImage, (visibleTexts() + visibleImages()).join(" | ").left(2000))
                .toStdString());
    }
    return *found;
}

TextOptions Driver::styleOf(const QString& text) const
{
    // The cast is to a reference, so it throws std::bad_cast for an image or an input field.
    return dynamic_cast<const Text&>(*find(text).object).options();
}

void Driver::sendMouse(QEvent::Type type, QPointF point)
{
    // Remembered so that release() lifts the finger where it last was.
    finger = point;
    const QPointF position = window_->fromContent(point);
    // Qt expects the button that caused the event and then the buttons held after it: a move has
    // no cause but a held button, and a release has a cause but nothing held any more.
    QMouseEvent event(type, position, window_->viewport()->mapToGlobal(position),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window_->viewport(), &event);
}

void Driver::press(QPointF point)
{
    sendMouse(QEvent::MouseButtonPress, point);
}

void Driver::moveTo(QPointF point)
{
    sendMouse(QEvent::MouseMove, point);
}

void Driver::release()
{
    const Callback lift = [this] { sendMouse(QEvent::MouseButtonRelease, finger); };
    // The hook decides when the finger goes up by calling lift, and can act before and after it.
    aroundRelease ? aroundRelease(finger, lift) : lift();
}

void Driver::tap(QPointF point)
{
    press(point);
    wait(tapTime);
    release();
    wait(pauseAfterGesture);
}

void Driver::doubleClick(QPointF point, Duration gap)
{
    // Qt reports the second press of a double click as an event type of its own. With a gap of
    // 100ms the presses come at 0 and 140ms, the releases at 40 and 180ms.
    for (const QEvent::Type down : {QEvent::MouseButtonPress, QEvent::MouseButtonDblClick}) {
        sendMouse(down, point);
        wait(tapTime);
        release();
        wait(down == QEvent::MouseButtonPress ? gap : pauseAfterGesture);
    }
}

void Driver::drag(QPointF from, QPointF by, Duration time)
{
    // One move per frame and at least one in all, even for a time shorter than a frame. If a frame
    // took 16ms, a swipe of 80ms would make five moves of 24 each, the last exactly at the end
    // point.
    const auto steps = std::max<Duration::rep>(1, time / EventLoop::frameInterval);
    press(from);
    for (Duration::rep step = 1; step <= steps; ++step) {
        moveTo(from + by * static_cast<double>(step) / static_cast<double>(steps));
        wait(time / steps);
    }
    release();
    wait(pauseAfterGesture);
}

void Driver::swipeLeft(const QString& textOrImage)
{
    drag(find(textOrImage).bounds.center(), {-swipeLength, 0}, swipeTime);
}

void Driver::swipeRight(const QString& textOrImage)
{
    drag(find(textOrImage).bounds.center(), {swipeLength, 0}, swipeTime);
}

void Driver::type(const QString& text)
{
    // Goes by whole code points, so a character outside the basic plane, such as an emoji, arrives
    // in one key press and not as two halves.
    for (const char32_t character : text.toStdU32String()) {
        if (character == '\n')
            pressKey(Qt::Key_Return, {}, "\r");
        else
            pressKey(Qt::Key_unknown, {}, QString::fromUcs4(&character, 1));
    }
}

void Driver::pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers, const QString& text)
{
    for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
        QKeyEvent event(type, key, modifiers, text);
        // No time passes here, so what the keys set off may wait for the next gesture or wait.
        QApplication::sendEvent(window_.get(), &event);
    }
}

void Driver::paste(const QString& text)
{
    QApplication::clipboard()->setText(text);
    pressKey(Qt::Key_V, Qt::ControlModifier);
}

QImage Driver::screenshot() const
{
    // Updates are switched on just for the grab, since the constructor turned painting off.
    window_->setUpdatesEnabled(true);
    QImage picture = window_->grab().toImage();
    window_->setUpdatesEnabled(false);
    return picture;
}

void Driver::saveScreenshot(const QString& name) const
{
    const QString folder = qEnvironmentVariable("QUORVANE_SCREENSHOTS");
    // Does nothing unless the variable names a folder, so tests can call it in ordinary runs.
    if (!folder.isEmpty() && QDir().mkpath(folder))
        screenshot().save(folder + '/' + name + ".png");
}

} // namespace tests
