#pragma once

#include "platform/display/image.h"
#include "platform/storage/directories.h"

#include <QStringList>

namespace screens {

/// Under which names, and where, a release looks for the members' photos.
struct PhotoNames {
    /// In the order in which they are tried.
    QStringList extensions;
    /// Whether a copy that is shipped with the app comes before the cached one.
    bool prefersShipped = false;
};

/// Finds the files of the members' photos. Each lookup gives nothing when no such file loads.
class MemberPhotos {
public:
    MemberPhotos(const platform::Directories& directories, PhotoNames names)
        : directories(directories), names(std::move(names))
    {}

    std::optional<platform::ImageFile> crop(const QString& objectId) const;
    std::optional<platform::ImageFile> mainPhoto(const QString& objectId) const;

    /// The main photo from the cache alone.
    std::optional<platform::ImageFile> cachedPhoto(const QString& objectId) const;

private:
    using Namer = QString (*)(const QString& objectId, const QString& extension);

    std::optional<platform::ImageFile> find(const QString& objectId, Namer name, bool triesShipped) const;

    const platform::Directories& directories;
    PhotoNames names;
};

/// Fills a box with a photo, undistorted, or with the placeholder when there is none.
platform::Image& addPhoto(platform::Group& parent, const std::optional<platform::ImageFile>& photo,
                          const QRectF& box, double gap = 0);

} // namespace screens
