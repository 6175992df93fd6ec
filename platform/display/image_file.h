#pragma once

#include <QImage>
#include <QString>

#include <future>
#include <optional>

namespace platform {

/// How a picture fills a box of another shape.
enum class Fit {
    Stretch,
    /// Scaled evenly until it covers the box, and cut around its centre.
    Cover,
};

/// A picture in a file, known by its header alone.
struct ImageFile {
    /// Nothing for a file that is missing, is no image, or is too large to be decoded safely.
    static std::optional<ImageFile> open(const QString& path);

    /// The upright picture at a size in pixels; a null image when the file turns out to be damaged.
    QImage decode(QSize pixels, Fit fit) const;

    QString path;
    /// In pixels, once the picture is turned upright by its orientation tag.
    QSize size;
    /// The part of the file that is the picture, for a frame of a sheet; null for all of it.
    QRect frame;
    /// For a frame, the pixels of its whole sheet, which are decoded once for all of its frames.
    std::shared_future<QImage> sheet;
    /// Tells apart the contents that a path has had.
    std::size_t revision = 0;
};

/// Whether ImageFile::open would accept a file of these bytes.
bool isImage(const QByteArray& bytes);

/// The bytes of a JPEG file, in which transparent parts are white; nothing for a null image.
std::optional<QByteArray> toJpeg(const QImage& image);

/// Writes such a file, whole or not at all.
bool saveJpeg(const QImage& image, const QString& path);

} // namespace platform
