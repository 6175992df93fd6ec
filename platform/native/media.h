#pragma once

#include "platform/loop/event_loop.h"

#include <QImage>

namespace platform {

enum class PhotoSource { Camera, PhotoLibrary };

/// The host's camera and photo library. Each calls back once, when the member is done with it.
class PhotoSources {
public:
    virtual ~PhotoSources() = default;

    virtual bool has(PhotoSource source) const = 0;

    /// Gives the picture that was taken, or a null image.
    virtual void capture(std::function<void(const QImage&)> done) = 0;

    /// Gives the path of the file that was chosen, or an empty text.
    virtual void choose(std::function<void(const QString&)> done) = 0;
};

/// Gets a photo from the member into a file.
class Media {
public:
    /// Told whether a photo was written. After a cancel the file is as it was.
    using Listener = std::function<void(bool completed)>;

    Media(EventLoop& loop, PhotoSources& sources) : loop(loop), sources(sources) {}

    bool hasSource(PhotoSource source) const { return sources.has(source); }

    /// Writes an upright JPEG of a size fit for a screen, which holds nothing but the pixels. A chosen file
    /// that is no image counts as a cancel.
    void getPhoto(const Lifetime& owner, PhotoSource source, const QString& path, Listener listener);

private:
    EventLoop& loop;
    PhotoSources& sources;
};

} // namespace platform
