#pragma once

#include "platform/display/display_object.h"
#include "platform/display/image_file.h"

namespace platform {

/// A picture. It holds only a file and a size; its pixels live in the stage's image cache.
class Image : public DisplayObject {
public:
    Image(Stage& stage, ImageFile file, QSizeF size, Fit fit = Fit::Stretch);

    /// An image that is shipped with the app. A missing one is reported and draws nothing.
    Image(Stage& stage, const QString& resourceName, QSizeF size, Fit fit = Fit::Stretch);

    const ImageFile& file() const { return file_; }
    using DisplayObject::setSize;

private:
    QSize pixelSize() const;
    void paint(QPainter& painter) override;

    ImageFile file_;
    Fit fit;
};

} // namespace platform
