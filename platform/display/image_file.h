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

/// Who made an image file.
enum class Origin {
    /// Anybody, so it is admitted only if it is whole and quick to decode.
    Foreign,
    /// It is shipped with the app, or was chosen by the member, and may be of any format.
    Own,
};

/// A picture in a file, not yet decoded.
struct ImageFile {
    /// Nothing for a file that is missing, is no image, or cannot be decoded safely.
    static std::optional<ImageFile> open(const QString& path, Origin origin = Origin::Foreign);

    /// The upright picture at a size in pixels; a null image when the file turns out to be damaged.
    QImage decode(QSize pixels, Fit fit) const;

    QString path;
    Origin origin = Origin::Foreign;
    /// In pixels, once the picture is turned upright by its orientation tag.
    QSize size;
    /// The part of the file that is the picture, for a frame of a sheet; null for all of it.
    QRect frame;
    /// For a frame, the pixels of its whole sheet, which are decoded once for all of its frames.
    std::shared_future<QImage> sheet;
    /// Tells apart the contents that a path has had.
    std::size_t revision = 0;
};

/// Whether ImageFile::open would accept a foreign file of these bytes.
bool isImage(const QByteArray& bytes);

/// Whether a file that was once accepted is still there to its end. Of most files this reads two bytes.
bool isWholeImage(const QString& path);

/// The bytes of a JPEG file of the pixels alone, with transparent parts white; nothing for a null image.
std::optional<QByteArray> toJpeg(const QImage& image);

/// Writes such a file, whole or not at all.
bool saveJpeg(const QImage& image, const QString& path);

} // namespace platform
