/*
 * Gets a photo from a camera window or a file chooser. Both are opened through `present`, which
 * returns at once, so the result arrives later through `done`. Cancelling also calls `done`, with
 * a null image or an empty path.
 */
#include "platform/native/desktop_photo_sources.h"

#include <QApplication>
#include <QCamera>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QImageCapture>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>
#include <QVideoWidget>

namespace platform {

namespace {

constexpr QSize previewSize{640, 480};

// Shows the camera's preview and closes itself with the first image captured. The photo stays null
// if the user cancels or the camera fails.
class CameraDialog : public QDialog {
public:
    explicit CameraDialog(QWidget* parent) : QDialog(parent)
    {
        setWindowTitle("Take Photo");
        auto* preview = new QVideoWidget;
        preview->setMinimumSize(previewSize);
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel);
        QPushButton* take = buttons->addButton("Take", QDialogButtonBox::ActionRole);
        take->setEnabled(false);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(preview);
        layout->addWidget(buttons);

        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        connect(take, &QPushButton::clicked, &shutter, &QImageCapture::capture);
        // The button starts disabled and follows the shutter's readiness, so a click cannot ask
        // for an image before the camera can deliver one.
        connect(&shutter, &QImageCapture::readyForCaptureChanged, take, &QPushButton::setEnabled);
        connect(&shutter, &QImageCapture::imageCaptured, this, [this](int, const QImage& image) {
            // Stored before `accept`, which emits `finished`, where the photo is read.
            photo = image;
            accept();
        });
        // Queued, because the camera may fail while the constructor is still starting it. A direct
        // rejection would come before `present` has connected to `finished`, and `done` would miss
        // it.
        connect(&camera, &QCamera::errorOccurred, this, &QDialog::reject, Qt::QueuedConnection);

        captureSession.setCamera(&camera);
        captureSession.setImageCapture(&shutter);
        captureSession.setVideoOutput(preview);
        camera.start();
    }

    QImage photo;

private:
    QCamera camera;
    QImageCapture shutter;
    // Declared after the camera and the shutter it refers to, so that it is destroyed before them.
    QMediaCaptureSession captureSession;
};

/// Opens a dialog without a nested event loop, so that the app's timers and replies go on behind it.
void present(QDialog* dialog, const std::function<void(bool isAccepted)>& done)
{
    // The dialog frees itself once closed. Qt defers the deletion to its event loop, so `done` can
    // still read the photo or the selected files from it.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(
        dialog, &QDialog::finished, dialog, [done](int result) { done(result == QDialog::Accepted); },
        Qt::SingleShotConnection);
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->show();
}

} // namespace

bool DesktopPhotoSources::has(PhotoSource source) const
{
    // Choosing a file needs no hardware, while the camera counts only if a video input is
    // connected at the time of asking.
    return source == PhotoSource::PhotoLibrary || !QMediaDevices::videoInputs().isEmpty();
}

void DesktopPhotoSources::capture(std::function<void(const QImage&)> done)
{
    auto* dialog = new CameraDialog(QApplication::activeWindow());
    // The outcome can be ignored, since a rejected dialog leaves a null photo.
    present(dialog, [dialog, done = std::move(done)](bool) { done(dialog->photo); });
}

void DesktopPhotoSources::choose(std::function<void(const QString&)> done)
{
    // The dialog would take a folder that is not there for the name of a file.
    const QDir pictures(QStandardPaths::writableLocation(QStandardPaths::PicturesLocation));
    auto* dialog = new QFileDialog(QApplication::activeWindow(), "Select Existing Photo",
                                   pictures.exists() ? pictures.path() : QDir::homePath(),
                                   "Photos (*.jpg *.jpeg *.png *.gif *.bmp *.webp);;All files (*)");
    dialog->setFileMode(QFileDialog::ExistingFile);
    present(dialog, [dialog, done = std::move(done)](bool isAccepted) {
        done(isAccepted ? dialog->selectedFiles().value(0) : QString());
    });
}

} // namespace platform
