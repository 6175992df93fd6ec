#pragma once

#include "platform/display/image_file.h"

#include <QMap>

namespace platform {

/// One image that holds many frames, with the table that names and numbers them.
class ImageSheet {
public:
    /// Throws when the image or the table cannot be read.
    ImageSheet(const QString& imagePath, const QString& tablePath);

    /// The number of a named frame. Throws when there is none.
    int frameNumber(const QString& name) const;

    /// A frame as the file of an Image. Throws when there is none.
    ImageFile frame(int number) const;
    ImageFile frame(const QString& name) const { return frame(frameNumber(name)); }

private:
    ImageFile image;
    QMap<QString, int> numbers;
    QMap<int, QRect> frames;
};

} // namespace platform
