#pragma once

#include "platform/display/image.h"
#include "platform/display/text.h"
#include "tests/support/printers.h"
#include "tests/support/test_host.h"

#include <QEvent>
#include <QTemporaryDir>

namespace platform {
class Window;
}

namespace tests {

using namespace std::chrono_literals;

/// Something that the member can see: a text, the content of an input or a page, or an image.
struct Sight {
    /// The text without the spaces around it, or the image's name within its base directory.
    QString name;
    bool isImage = false;
    /// The part of it that is on the screen.
    QRectF bounds;
    platform::DisplayObject* object = nullptr;
};

/// The length of each unbroken run of a colour in a picture that is one pixel wide or high.
std::vector<int> runsOf(QColor color, const QImage& strip);

/// A device without a display, used as a member would use it. Touches and keys go in through the window,
/// so what is covered cannot be tapped. Asking for something that is not in sight throws, which fails the
/// test; so does an error that reaches the event loop, unless the test takes it off the console.
class Driver {
public:
    /// A folder that outlives the driver lets a later one start the same copy of the app again.
    explicit Driver(TestHost& host, const QString& deviceName = "iphone",
                    std::shared_ptr<QTemporaryDir> folder = {});
    virtual ~Driver();

    platform::Device& device() const { return *device_; }
    platform::Stage& stage() const { return device_->stage; }
    platform::Window& window() const { return *window_; }
    const std::shared_ptr<QTemporaryDir>& folder() const { return folder_; }

    void wait(platform::Duration time) { host.wait(time); }

    /// All that is on the screen and not behind something opaque, in drawing order.
    std::vector<Sight> sights() const;
    QStringList visibleTexts() const;
    QStringList visibleImages() const;
    bool sees(const QString& textOrImage) const;

    /// One object as a sight, if it is one. Much quicker than looking at them all.
    std::optional<Sight> sightOf(platform::DisplayObject& object, const QRectF& clip) const;

    /// The topmost sight of a name.
    Sight find(const QString& textOrImage) const;
    QRectF boundsOf(const QString& textOrImage) const { return find(textOrImage).object->contentBounds(); }
    platform::TextOptions styleOf(const QString& text) const;

    /// The steps of a touch; no time passes.
    void press(QPointF point);
    void moveTo(QPointF point);
    void release();

    /// Whole gestures. Each is followed by `pauseAfterGesture`.
    void tap(QPointF point);
    void tap(const QString& textOrImage) { tap(find(textOrImage).bounds.center()); }
    void doubleClick(QPointF point, platform::Duration gap = 60ms);
    void doubleClick(const QString& textOrImage) { doubleClick(find(textOrImage).bounds.center()); }
    void drag(QPointF from, QPointF by, platform::Duration time = 400ms);
    void swipeLeft(const QString& textOrImage);
    void swipeRight(const QString& textOrImage);

    /// Keys for the input that has the focus; a line break is the return key.
    void type(const QString& text);
    void pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = {}, const QString& text = {});
    void paste(const QString& text);

    QImage screenshot() const;

    /// Saves NAME.png in the folder that QUORVANE_SCREENSHOTS names, when it names one.
    void saveScreenshot(const QString& name) const;

    /// Every line printed so far.
    QStringList console;
    platform::Duration pauseAfterGesture{};
    /// Gets every lift of the finger to carry out, so that it can look before and after.
    std::function<void(QPointF finger, const platform::Callback& lift)> aroundRelease;

private:
    void collect(platform::DisplayObject& object, QRectF clip, std::vector<Sight>& found) const;
    bool isCovered(const platform::DisplayObject& object, QPointF point) const;
    QStringList names(bool ofImages) const;
    void sendMouse(QEvent::Type type, QPointF point);

    TestHost& host;
    std::shared_ptr<QTemporaryDir> folder_;
    std::unique_ptr<platform::Device> device_;
    std::unique_ptr<platform::Window> window_;
    QPointF finger;
};

} // namespace tests
