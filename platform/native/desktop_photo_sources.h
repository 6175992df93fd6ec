#pragma once

#include "platform/native/media.h"

namespace platform {

/// The machine's camera, in a window with a preview, and a file chooser as the photo library.
class DesktopPhotoSources : public PhotoSources {
public:
    bool has(PhotoSource source) const override;
    void capture(std::function<void(const QImage&)> done) override;
    void choose(std::function<void(const QString&)> done) override;
};

} // namespace platform
