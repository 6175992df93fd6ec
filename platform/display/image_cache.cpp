#include "platform/display/image_cache.h"

#include <pthread.h>

namespace platform {

namespace {

constexpr qsizetype capacityBytes = 64 * 1024 * 1024;
constexpr qsizetype bytesPerPixel = 4;
constexpr int decoderThreads = 3;

/// A thread that is woken is often given the core of the one that woke it, and would decode in the middle of
/// that one's frame. A batch thread has the same share of the processor, but waits for its turn.
void becomeBatchThread()
{
    const sched_param parameters{};
    pthread_setschedparam(pthread_self(), SCHED_BATCH, &parameters);
}

} // namespace

ImageCache::ImageCache() : entries(capacityBytes)
{
    decoders.setMaxThreadCount(decoderThreads);
}

ImageCache::~ImageCache()
{
    decoders.clear();
}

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
    decoders.start([decoded] {
        becomeBatchThread();
        decoded.wait();
    });
    entries.insert(key, new Entry(decoded), bytesPerPixel * pixels.width() * pixels.height());
    return decoded;
}

} // namespace platform
