/*
 * Shares one decoding among those who ask for the same picture at the same size: the cache holds
 * futures rather than images, so a second request joins a decoding that is still under way.
 */
#include "platform/display/image_cache.h"

namespace platform {

namespace {

constexpr qsizetype capacityBytes = 64 * 1024 * 1024;
constexpr qsizetype bytesPerPixel = 4;

} // namespace

ImageCache::ImageCache(BackgroundPool& pool) : pool(pool), entries(capacityBytes) {}

void ImageCache::prepare(const ImageFile& file, QSize pixels, Fit fit)
{
    entry(file, pixels, fit);
}

QImage ImageCache::pixels(const ImageFile& file, QSize pixels, Fit fit)
{
    return entry(file, pixels, fit).get();
}

ImageCache::Entry ImageCache::entry(const ImageFile& file, QSize pixels, Fit fit)
{
    const Key key{file.path, file.revision, file.frame, pixels, fit};
    if (const Entry* known = entries.object(key))
        return *known;

    // Whoever asks first decodes: a thread of the pool or, when those are behind, the painter itself.
    Entry decoded =
        std::async(std::launch::deferred, [file, pixels, fit] { return file.decode(pixels, fit); });
    pool.hand([decoded] { decoded.wait(); });
    // The cache owns the new entry and deletes it at once if its cost exceeds the capacity, hence
    // the return of the local copy.
    entries.insert(key, new Entry(decoded), bytesPerPixel * pixels.width() * pixels.height());
    return decoded;
}

} // namespace platform
