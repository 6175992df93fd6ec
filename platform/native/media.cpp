/*
 * Fetches a picture from the camera or from a chosen file, shrinks it, converts it to sRGB and
 * saves it as a JPEG before the listener is told. Both routes end in the same closure, which takes
 * a null image for a cancel.
 */
#include "platform/native/media.h"

#include "platform/display/image_file.h"

#include <QColorSpace>

namespace platform {

namespace {

constexpr QSize largestPhoto{2048, 2048};

// Shrinks but never enlarges: 4000x3000 becomes 2048x1536 and 800x600 stays as it is. 10000x2
// would come out with a height of 0, so each side is kept to at least 1.
QSize reduced(QSize size)
{
    return size.scaled(size.boundedTo(largestPhoto), Qt::KeepAspectRatio).expandedTo({1, 1});
}

/// The file that is written has no colour profile.
QImage inStandardColors(QImage photo)
{
    photo.convertToColorSpace(QColorSpace::SRgb);
    return photo;
}

} // namespace

void Media::getPhoto(const Lifetime& owner, PhotoSource source, const QString& path, Listener listener)
{
    const auto finish = owner.guard([this, path, listener = std::move(listener)](const QImage& photo) {
        loop.dispatch([&] { listener(saveJpeg(inStandardColors(photo), path)); });
    });

    if (source == PhotoSource::Camera) {
        sources.capture([finish](const QImage& photo) {
            finish(photo.isNull() ? photo
                                  : photo.scaled(reduced(photo.size()), Qt::IgnoreAspectRatio,
                                                 Qt::SmoothTransformation));
        });
    } else {
        sources.choose([finish](const QString& chosen) {
            const auto file = ImageFile::open(chosen, Origin::Own);
            finish(file ? file->decode(reduced(file->size), Fit::Stretch) : QImage());
        });
    }
}

} // namespace platform
