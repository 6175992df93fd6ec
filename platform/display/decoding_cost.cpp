#include "platform/display/decoding_cost.h"

#include "platform/display/image_limits.h"

#include <QtEndian>

#include <array>
#include <limits>

namespace platform {

namespace {

/// In nanoseconds of a desktop processor. The rates were measured with files made to be slow.
using Cost = double;

constexpr Cost budget = imageLimits::mostDecodingTime;
constexpr Cost unaffordable = std::numeric_limits<Cost>::infinity();

namespace jpeg {

constexpr QByteArrayView start = "\xff\xd8";

constexpr Cost perByte = 47;
constexpr Cost perPixel = 3;
constexpr Cost perSample = 4.5;
/// A scan goes over all samples of its components, even when it holds no data.
constexpr Cost perScannedSample = 0.5;
constexpr Cost perRefinedSample = 0.9;
/// The decoder's work grows with the square of their number.
constexpr int mostSegments = 1000;
/// A picture is padded to whole units of up to this many pixels a side.
constexpr int largestUnit = 32;

enum Marker : quint8 {
    StuffedZero = 0x00,
    BaselineFrame = 0xc0,
    ProgressiveFrame = 0xc2,
    HuffmanTables = 0xc4,
    FirstRestart = 0xd0,
    LastRestart = 0xd7,
    EndOfImage = 0xd9,
    Scan = 0xda,
    Fill = 0xff,
};

quint8 byteAt(QByteArrayView bytes, qsizetype index)
{
    return index < bytes.size() ? static_cast<quint8>(bytes[index]) : 0;
}

int wordAt(QByteArrayView bytes, qsizetype index)
{
    return byteAt(bytes, index) << 8 | byteAt(bytes, index + 1);
}

/// Takes everything up to and including the next marker, passing over the data of a scan.
std::optional<quint8> takeMarker(QByteArrayView& rest)
{
    for (qsizetype at = rest.indexOf('\xff'); at >= 0; at = rest.indexOf('\xff', at + 1)) {
        const quint8 marker = byteAt(rest, at + 1);
        if (marker != StuffedZero && marker != Fill && (marker < FirstRestart || marker > LastRestart)) {
            rest = rest.sliced(at + 2);
            return marker;
        }
    }
    return std::nullopt;
}

/// What the frame header says of the picture.
class Frame {
public:
    Frame() = default;

    explicit Frame(QByteArrayView header)
        : pixels(double(wordAt(header, 1) + largestUnit) * (wordAt(header, 3) + largestUnit))
    {
        for (int index = 0; index < byteAt(header, 5); ++index) {
            const int sampling = byteAt(header, 7 + 3 * index);
            const int density = (sampling >> 4) * (sampling & 0xf);
            densityById[byteAt(header, 6 + 3 * index)] += density;
            totalDensity += density;
            fullDensity = std::max(fullDensity, density);
        }
    }

    Cost cost() const
    {
        return pixels > imageLimits::mostForeignJpegPixels
                   ? unaffordable
                   : pixels * (perPixel + perSample * totalDensity / fullDensity);
    }

    Cost costOfScan(QByteArrayView header) const
    {
        const int components = byteAt(header, 0);
        int density = 0;
        for (int index = 0; index < components; ++index)
            density += densityById[byteAt(header, 1 + 2 * index)];

        const int firstCoefficient = byteAt(header, 1 + 2 * components);
        const int earlierPrecision = byteAt(header, 3 + 2 * components) >> 4;
        const bool refinesDetail = firstCoefficient > 0 && earlierPrecision > 0;
        return pixels * (refinesDetail ? perRefinedSample : perScannedSample) * density / fullDensity;
    }

private:
    double pixels = 0;
    /// How many samples a component has in one unit. The densest has at most one for each pixel.
    std::array<int, 256> densityById{};
    int totalDensity = 0;
    int fullDensity = 1;
};

Cost cost(QByteArrayView file)
{
    Cost total = perByte * static_cast<double>(file.size());
    Frame frame;
    QByteArrayView rest = file.sliced(start.size());
    for (int segments = 0; segments < mostSegments && total <= budget; ++segments) {
        const auto marker = takeMarker(rest);
        if (marker == EndOfImage)
            return total;

        const int length = wordAt(rest, 0);
        if (!marker || length < 2 || length > rest.size())
            break;
        const QByteArrayView header = rest.sliced(2, length - 2);
        rest = rest.sliced(length);

        if (marker >= BaselineFrame && marker <= ProgressiveFrame) {
            frame = Frame(header);
            total += frame.cost();
        } else if (marker == Scan) {
            total += frame.costOfScan(header);
        } else if (marker < Scan && marker != HuffmanTables) {
            // Another coding, whose work is unknown, or no segment at all: the decoder would not skip it.
            break;
        }
    }
    return unaffordable;
}

} // namespace jpeg

namespace png {

/// The signature and the beginning of the header, which goes on with the width and the height.
constexpr QByteArrayView start{"\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16};
constexpr qsizetype signatureSize = 8;
/// A chunk is its data's length, its type, its data and a checksum.
constexpr qsizetype lengthSize = 4;
constexpr qsizetype typeSize = 4;
constexpr qsizetype checksumSize = 4;

/// A byte may unpack to a thousand, and the decoder unpacks them all, even beyond the last pixel.
constexpr Cost perByte = 3000;
constexpr Cost perPixel = 55;

/// Whether the chunks run from the signature to the end of the file, the last being the end chunk, and none
/// of them is packed text, which costs many times more and is unpacked as soon as the header is read.
bool isWholeWithoutPackedText(QByteArrayView file)
{
    constexpr qsizetype framing = lengthSize + typeSize + checksumSize;
    for (qsizetype at = signatureSize; file.size() - at >= framing;) {
        const qint64 end = at + framing + qFromBigEndian<quint32>(file.data() + at);
        const QByteArrayView type = file.sliced(at + lengthSize, typeSize);
        if (end > file.size() || type == "zTXt" || type == "iTXt")
            return false;
        if (type == "IEND")
            return end == file.size();
        at = end;
    }
    return false;
}

Cost cost(QByteArrayView file)
{
    // Reading comes first, so that the chunks of a vast file are never walked.
    const Cost reading = perByte * static_cast<double>(file.size());
    if (reading > budget || !isWholeWithoutPackedText(file))
        return unaffordable;

    std::array<quint32, 2> size{};
    qFromBigEndian<quint32>(file.data() + start.size(), size.size(), size.data());
    return reading + perPixel * size[0] * size[1];
}

} // namespace png

} // namespace

std::optional<QByteArray> affordableFormat(const QByteArray& file)
{
    if (file.startsWith(jpeg::start) && jpeg::cost(file) <= budget)
        return "jpeg";
    if (file.startsWith(png::start) && png::cost(file) <= budget)
        return "png";
    return std::nullopt;
}

} // namespace platform
