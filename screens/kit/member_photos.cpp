/*
 * Looks up photo files by object id and puts the result on screen. The public lookups differ only
 * in the namer and in whether shipped copies may be tried; one shared search does the work, and
 * its empty result can go straight to the drawing function, which then uses the placeholder.
 */
#include "screens/kit/member_photos.h"

#include "core/photo.h"

namespace screens {

using namespace platform;

std::optional<ImageFile> MemberPhotos::crop(const QString& objectId) const
{
    return find(objectId, core::cropName, names.prefersShipped);
}

std::optional<ImageFile> MemberPhotos::mainPhoto(const QString& objectId) const
{
    return find(objectId, core::photoName, names.prefersShipped);
}

std::optional<ImageFile> MemberPhotos::cachedPhoto(const QString& objectId) const
{
    return find(objectId, core::photoName, false);
}

std::optional<ImageFile> MemberPhotos::find(const QString& objectId, Namer name, bool triesShipped) const
{
    // The directory is the outer loop, so a shipped copy with the last extension still comes
    // before a cached one with the first.
    for (const BaseDirectory base : {BaseDirectory::Resource, BaseDirectory::Caches}) {
        if (base == BaseDirectory::Resource && !triesShipped)
            continue;
        for (const QString& extension : names.extensions) {
            if (auto file = ImageFile::open(directories.pathForFile(name(objectId, extension), base)))
                return file;
        }
    }
    return std::nullopt;
}

Image& addPhoto(Group& parent, const std::optional<ImageFile>& photo, const QRectF& box, double gap)
{
    Image& image = photo ? parent.add<Image>(*photo, box.size(), Fit::Cover, gap)
                         : parent.add<Image>("images/image1.png", box.size(), Fit::Cover, gap);
    image.setPosition(box.topLeft());
    return image;
}

} // namespace screens
