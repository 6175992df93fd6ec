#pragma once

#include "platform/display/display_object.h"
#include "platform/display/image_file.h"

namespace platform {

/// A picture. It holds only a file and a size; its pixels live in the stage's image cache.
class Image : public DisplayObject {
public:
    /// Pictures that are tiled name the gap between them, which then is even at any window size.
    Image(Stage& stage, ImageFile file, QSizeF size, Fit fit = Fit::Stretch, double gap = 0);

    /// An image that is shipped with the app. A missing one is reported and draws nothing.
    Image(Stage& stage, const QString& resourceName, QSizeF size, Fit fit = Fit::Stretch, double gap = 0);

    const ImageFile& file() const { return file_; }
    using DisplayObject::setSize;

private:
    QRectF tile() const;
    QMargins gapPixels() const;
    QSize pixelSize() const;
    void paint(QPainter& painter) override;

    ImageFile file_;
    Fit fit;
    double gap;
};

} // namespace platform
