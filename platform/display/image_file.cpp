/*
 * Admits image files before any of their pixels are decoded, decodes them at the size asked for,
 * and writes JPEG files. Opening, decoding from a file and the check of raw bytes pass the same
 * gate, `uprightSize`, which settles the format first and then tests the size. Sizes handed out
 * are upright while the reader's are as stored, so for a picture turned by 90 degrees the sides
 * are swapped between the two.
 */
#include "platform/display/image_file.h"

#include "platform/display/decoding_cost.h"
#include "platform/display/image_limits.h"
#include "platform/storage/files.h"

#include <QBuffer>
#include <QDateTime>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>

namespace platform {

namespace {

constexpr int jpegQuality = 85;
constexpr QByteArrayView jpegEnd = "\xff\xd9";

bool isTurned(const QImageReader& reader)
{
    return reader.transformation().testFlag(QImageIOHandler::TransformationRotate90);
}

/// Comes before all else, since even the header of a foreign file can be made to take minutes.
bool chooseFormat(QImageReader& reader, Origin origin)
{
    if (origin == Origin::Own) {
        reader.setDecideFormatFromContent(true);
        return true;
    }

    QIODevice& file = *reader.device();
    const auto format = file.open(QIODevice::ReadOnly) ? affordableFormat(file.readAll()) : std::nullopt;
    if (!format)
        return false;
    // Holds the reader to the format that was admitted, so that it cannot settle on another one by
    // itself.
    reader.setFormat(*format);
    reader.setAutoDetectImageFormat(false);
    // Reading the bytes left the device at its end, and the reader has to start from the
    // beginning.
    return file.reset();
}

std::optional<QSize> uprightSize(QImageReader& reader, Origin origin)
{
    if (!chooseFormat(reader, origin))
        return std::nullopt;

    const QSize size = reader.size();
    // A size that the reader cannot tell is empty and refused as well. A picture of 12,000 by
    // 10,000 passes for its sides but not for its 120 million pixels.
    if (size.isEmpty() || std::max(size.width(), size.height()) > imageLimits::longestSide ||
        qint64{size.width()} * size.height() > imageLimits::mostPixels)
        return std::nullopt;
    return isTurned(reader) ? size.transposed() : size;
}

// The largest centred part of the picture that has the shape of the box: of 400 by 300, a square
// box keeps 300 by 300 from x = 50. At least one pixel is kept, however narrow the box.
QRect shownPart(const QRect& picture, QSize box, Fit fit)
{
    if (fit == Fit::Stretch)
        return picture;

    const QSize kept = box.scaled(picture.size(), Qt::KeepAspectRatio).expandedTo({1, 1});
    const QSize margin = picture.size() - kept;
    return {picture.topLeft() + QPoint(margin.width() / 2, margin.height() / 2), kept};
}

} // namespace

std::optional<ImageFile> ImageFile::open(const QString& path, Origin origin)
{
    const QFileInfo info(path);
    // A missing file has size 0 too.
    if (info.size() == 0)
        return std::nullopt;

    QImageReader reader(path);
    const auto size = uprightSize(reader, origin);
    if (!size)
        return std::nullopt;
    return ImageFile{.path = path,
                     .origin = origin,
                     .size = *size,
                     .revision = qHashMulti(0, info.size(), info.lastModified().toMSecsSinceEpoch())};
}

QImage ImageFile::decode(QSize pixels, Fit fit) const
{
    if (sheet.valid()) {
        const QRect source = shownPart(frame, pixels, fit);
        return sheet.get().copy(source).scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }

    QImageReader reader(path);
    // Asked again, because the file may have been replaced since it was opened.
    if (!uprightSize(reader, origin))
        return {};

    // The reader cuts and scales first, and turns the picture upright last.
    const QSize wanted = isTurned(reader) ? pixels.transposed() : pixels;
    // A picture stored as 4000 by 3000 and shown upright as 3000 by 4000, asked for at 300 by 400,
    // is scaled to 400 by 300 here and turned afterwards.
    const QRect source = shownPart({QPoint(), reader.size()}, wanted, fit);
    if (source.size() != reader.size())
        reader.setClipRect(source);
    if (source.size() != wanted)
        reader.setScaledSize(wanted);
    reader.setAutoTransform(true);

    QImage image = reader.read();
    // Both formats take four bytes a pixel, which is what `ImageCache` counts. A failed read stays
    // a null image.
    image.convertTo(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    return image;
}

bool isImage(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer);
    return uprightSize(reader, Origin::Foreign).has_value();
}

bool isWholeImage(const QString& path)
{
    QFile file(path);
    // The end marker alone settles it for a JPEG; any other file goes through the full check of a
    // foreign one.
    const bool endsAsJpeg = file.open(QIODevice::ReadOnly) && file.size() > jpegEnd.size() &&
                            file.seek(file.size() - jpegEnd.size()) && file.readAll() == jpegEnd;
    return endsAsJpeg || ImageFile::open(path);
}

std::optional<QByteArray> toJpeg(const QImage& image)
{
    // An image carries the texts of the file that it came from, which may say where it was taken.
    QImage opaque(image.constBits(), image.width(), image.height(), image.bytesPerLine(), image.format());
    // The wrapper above borrows the pixels but has no colour table, so an indexed image must be
    // drawn anew, like a transparent one.
    if (image.hasAlphaChannel() || image.colorCount() > 0) {
        opaque = QImage(image.size(), QImage::Format_RGB32);
        opaque.fill(Qt::white);
        QPainter(&opaque).drawImage(opaque.rect(), image);
    }
    QBuffer buffer;
    return opaque.save(&buffer, "JPEG", jpegQuality) ? std::optional(buffer.data()) : std::nullopt;
}

bool saveJpeg(const QImage& image, const QString& path)
{
    const auto jpeg = toJpeg(image);
    return jpeg && writeBytes(path, *jpeg);
}

} // namespace platform
