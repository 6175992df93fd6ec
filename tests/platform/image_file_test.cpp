/*
 * Checks which image files are admitted, judged by their structure and claimed size. The helpers
 * build JPEG and PNG bytes by hand or alter encoded ones, so that each case differs from a good
 * file in one respect. Each case is then written to one path and put to isImage(), to
 * ImageFile::open() and to the decoding of a file opened earlier, which must agree. The second
 * test varies only the claimed size and the origin.
 */
#include "platform/display/image_file.h"
#include "platform/storage/files.h"
#include "tests/support/photos.h"

#include <QBuffer>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QtEndian>

#include <gmock/gmock.h>

using namespace platform;
using namespace tests;

namespace {

/// A progressive JPEG of 12 megapixels and 4 MB, as a phone's photo may be.
QByteArray ordinaryPhoto()
{
    QBuffer buffer;
    QImageWriter writer(&buffer, "jpeg");
    writer.setProgressiveScanWrite(true);
    writer.setQuality(50);
    // Noise hardly compresses, which is what brings the file to megabytes at this modest quality.
    writer.write(noise({4032, 3024}));
    return buffer.data();
}

QByteArray inserted(QByteArray bytes, const QByteArray& part, const char* before)
{
    // The last match is taken, so for the end marker the part lands just before the end of the
    // file.
    return bytes.insert(bytes.lastIndexOf(before), part);
}

/// The same JPEG, claiming another size in its baseline frame header.
QByteArray resized(QByteArray bytes, QSize size)
{
    QByteArray heightAndWidth(4, '\0');
    qToBigEndian<quint16>(size.height(), heightAndWidth.data());
    qToBigEndian<quint16>(size.width(), heightAndWidth.data() + 2);
    // Two bytes of marker, two of segment length and one of sample precision come before the
    // height, hence the 5. The bytes must hold a baseline header: a progressive JPEG has another
    // marker. The pixel data stays as it was, so only the claim changes.
    return bytes.replace(bytes.indexOf("\xff\xc0") + 5, 4, heightAndWidth);
}

QByteArray bigEndian(quint32 value)
{
    QByteArray bytes(sizeof value, '\0');
    qToBigEndian(value, bytes.data());
    return bytes;
}

quint32 checksum(QByteArrayView bytes)
{
    // The CRC-32 that PNG uses, taken bit by bit from the lowest: it starts with all bits set and
    // is inverted at the end.
    quint32 sum = 0xffff'ffff;
    for (const char byte : bytes) {
        sum ^= static_cast<quint8>(byte);
        for (int bit = 0; bit < 8; ++bit)
            sum = sum >> 1 ^ (sum & 1 ? 0xedb8'8320 : 0);
    }
    return ~sum;
}

QByteArray chunk(const char* type, const QByteArray& data)
{
    // The checksum covers type and data but not the length, as PNG lays down; withLength() can
    // thus change a length and leave the checksum matching.
    const QByteArray typed = type + data;
    return bigEndian(data.size()) + typed + bigEndian(checksum(typed));
}

/// A PNG of one row of grey pixels, stored unpacked so that the bytes of the pixels are found as they are in
/// the file, with the chunks given before its end.
QByteArray greyRow(const QByteArray& pixels, const QByteArray& chunks = {})
{
    const QByteArray header = bigEndian(pixels.size()) + bigEndian(1) + QByteArray::fromHex("0800000000");
    // Each row of a PNG starts with a byte that names its filter; zero leaves the pixels as they
    // are.
    const QByteArray unfiltered = QByteArray(1, '\0') + pixels;
    // qCompress puts four bytes of length before the zlib stream, which PNG does not know, so they
    // are cut off. Level 0 stores the bytes without packing them.
    return "\x89PNG\r\n\x1a\n" + chunk("IHDR", header) + chunk("IDAT", qCompress(unfiltered, 0).sliced(4)) +
           chunks + chunk("IEND", {});
}

/// The same file, declaring another length for the first chunk of a type.
QByteArray withLength(QByteArray png, const char* type, quint32 length)
{
    // The length is the four bytes just before the type.
    return png.replace(png.indexOf(type) - 4, 4, bigEndian(length));
}

TEST(ImageFiles, OfOthersAreAdmittedOnlyWholeAndQuickToDecode)
{
    const QByteArray small = jpeg({64, 64});
    const QByteArray png = encoded(noise({64, 64}), "png");
    const QByteArray emptyComment = QByteArray::fromHex("fffe0002");
    // The segment's length of 6 counts its own two bytes and four more: the start and end markers
    // of an embedded JPEG. A check that searched for an end marker, rather than stepping over
    // segments, would find this one and take the file cut short for a whole one.
    const QByteArray withThumbnail =
        inserted(encoded(noise({64, 64}), "jpeg"), QByteArray::fromHex("ffe10006ffd8ffd9"), "\xff\xc0");
    QImage withPackedText = noise({8, 8});
    withPackedText.setText("Comment", QString(100'000, 'a'));
    // The literal keeps the null bytes inside it; made from a plain C string, the array would end
    // at the first.
    const QByteArray packedText = QByteArrayLiteral("Comment\0\0") + qCompress("a note").sliced(4);
    const QByteArray note = chunk("tEXt", QByteArrayLiteral("Comment\0a note"));
    // Sixteen million pixels of one bit, all alike, pack into few bytes, so the pixel count is
    // what refuses this one.
    QImage vast(4000, 4000, QImage::Format_Mono);
    vast.fill(0);

    const struct {
        const char* name;
        QByteArray bytes;
        bool isAdmitted;
    } cases[] = {
        {"12 megapixels", ordinaryPhoto(), true},
        {"data after the end", small + "a phone's notes", true},
        {"a thumbnail", withThumbnail, true},
        {"a small PNG", png, true},
        {"cut short after a thumbnail", withThumbnail.chopped(100), false},
        {"cut short in a segment", small.left(small.indexOf("\xff\xc0") + 3), false},
        {"a PNG whose pixels spell zTXt", greyRow("zTXt"), true},
        {"a PNG with a short text", greyRow("grey", note), true},
        {"a PNG cut short", png.chopped(100), false},
        {"a PNG cut short after pixels that spell IEND", greyRow("IEND").chopped(12), false},
        {"a PNG with bytes after its end", greyRow("grey") + "a phone's notes", false},
        {"a PNG chunk that runs past the end", withLength(greyRow("grey", note), "tEXt", 100), false},
        {"a PNG chunk of a huge length", withLength(greyRow("grey", note), "tEXt", 0xffff'fff0), false},
        {"many scans", laboriousJpeg(), false},
        {"a marker that could hide scans", inserted(small, QByteArray::fromHex("ff020002"), "\xff\xd9"),
         false},
        {"many pixels", resized(small, {8000, 8000}), false},
        {"many bytes", inserted(small, QByteArray(15'000'000, 'x'), "\xff\xd9"), false},
        {"many segments", inserted(small, emptyComment.repeated(5000), "\xff\xd9"), false},
        {"arithmetic coding", QByteArray(small).replace("\xff\xc0", "\xff\xc9"), false},
        {"a PNG of many pixels", encoded(vast, "png"), false},
        {"a PNG of many bytes", encoded(noise({400, 400}), "png"), false},
        {"a PNG with packed text", encoded(withPackedText, "png"), false},
        {"a PNG with a zTXt chunk", greyRow("grey", chunk("zTXt", packedText)), false},
        {"a PNG with an iTXt chunk",
         greyRow("grey", chunk("iTXt", QByteArrayLiteral("Comment\0\0\0\0\0a note"))), false},
        {"WebP", encoded(noise({8, 8}), "webp"), false},
        {"TIFF", encoded(noise({8, 8}), "tiff"), false},
    };

    const QTemporaryDir folder;
    const QString path = folder.filePath("photo.jpg");
    writeCacheFile(path, small);
    // Opened while the path holds a good image. The loop then replaces the file under it, and
    // decode() must judge what is there now: a refused file gives a null image although the
    // opening had succeeded.
    const ImageFile openedEarlier = ImageFile::open(path).value();
    for (const auto& [name, bytes, isAdmitted] : cases) {
        SCOPED_TRACE(name);
        writeCacheFile(path, bytes);
        EXPECT_EQ(isImage(bytes), isAdmitted);
        EXPECT_EQ(ImageFile::open(path).has_value(), isAdmitted);
        EXPECT_EQ(!openedEarlier.decode({8, 8}, Fit::Cover).isNull(), isAdmitted);
    }
}

TEST(ImageFiles, AreOpenedOnlyWithinTheirSizes)
{
    // A plain image of few bytes, so that nothing but the size written into its header can decide.
    QImage grey(8, 8, QImage::Format_Grayscale8);
    grey.fill(Qt::gray);
    const QByteArray small = encoded(grey, "jpeg");

    // An own image may have sides of up to 16,384 and 10,000 x 11,000 = 110,000,000 pixels, while
    // 10,001 x 11,000 = 110,011,000 is too many. For a foreign one 4,900 x 4,900 = 24,010,000
    // still passes and 25,000,000 does not.
    const struct {
        Origin origin;
        QSize claimed;
        bool isOpened;
    } cases[] = {
        {Origin::Own, {16'384, 8}, true},
        {Origin::Own, {16'385, 8}, false},
        {Origin::Own, {8, 16'385}, false},
        {Origin::Own, {10'000, 11'000}, true},
        {Origin::Own, {10'001, 11'000}, false},
        // Both are quick enough to decode: the foreign one is refused for its pixels alone.
        {Origin::Own, {5'000, 5'000}, true},
        {Origin::Foreign, {4'900, 4'900}, true},
        {Origin::Foreign, {5'000, 5'000}, false},
    };

    const QTemporaryDir folder;
    const QString path = folder.filePath("photo.jpg");
    for (const auto& [origin, claimed, isOpened] : cases) {
        SCOPED_TRACE(testing::Message() << claimed.width() << " x " << claimed.height());
        writeCacheFile(path, resized(small, claimed));
        const auto file = ImageFile::open(path, origin);
        EXPECT_EQ(file.has_value(), isOpened);
        EXPECT_EQ(file.value_or(ImageFile{.size = claimed}).size, claimed);
    }
}

} // namespace
