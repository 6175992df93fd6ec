/*
 * Loads the table of frames when constructed and hands out each frame as an `ImageFile` of its
 * own. The frames share the future of one decoded sheet.
 */
#include "platform/display/image_sheet.h"

#include "platform/storage/files.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <stdexcept>

namespace platform {

ImageSheet::ImageSheet(const QString& imagePath, const QString& tablePath)
{
    const auto file = ImageFile::open(imagePath, Origin::Own);
    const QJsonArray table =
        QJsonDocument::fromJson(readBytes(tablePath).value_or("")).object()["frames"].toArray();
    if (!file || table.isEmpty())
        throw std::runtime_error("cannot read the image sheet " + imagePath.toStdString());

    image = *file;
    // Decoded when a frame first needs it, at full size, so that the table's coordinates are
    // pixels of the result. The captured copy has no sheet itself and therefore reads the file
    // instead of waiting for its own future.
    image.sheet =
        std::async(std::launch::deferred, [whole = *file] { return whole.decode(whole.size, Fit::Stretch); });
    for (const QJsonValue entry : table) {
        const int number = entry["number"].toInt();
        // Of entries with the same name or number the last one counts.
        numbers[entry["name"].toString()] = number;
        frames[number] = {entry["x"].toInt(), entry["y"].toInt(), entry["width"].toInt(),
                          entry["height"].toInt()};
    }
}

int ImageSheet::frameNumber(const QString& name) const
{
    if (!numbers.contains(name))
        throw std::out_of_range("the image sheet has no frame " + name.toStdString());
    return numbers[name];
}

ImageFile ImageSheet::frame(int number) const
{
    if (!frames.contains(number))
        throw std::out_of_range("the image sheet has no frame " + std::to_string(number));

    // The copy keeps path and revision; its rectangle is what tells the frames apart in the image
    // cache.
    ImageFile file = image;
    file.frame = frames[number];
    file.size = file.frame.size();
    return file;
}

} // namespace platform
