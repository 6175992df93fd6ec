#pragma once

#include "platform/display/image_file.h"
#include "platform/loop/background_work.h"

#include <QCache>

#include <future>

namespace platform {

/// The pixels of all images, at the sizes drawn, decoded on the device's background threads. It is bounded:
/// what was not drawn for longest goes first.
class ImageCache {
public:
    explicit ImageCache(BackgroundPool& pool);

    /// Starts decoding in the background, unless the pixels are there or on their way.
    void prepare(const ImageFile& file, QSize pixels, Fit fit);

    /// The pixels, waiting for them only when they are not decoded yet.
    QImage pixels(const ImageFile& file, QSize pixels, Fit fit);

    qint64 bytes() const { return entries.totalCost(); }

private:
    struct Key {
        QString path;
        std::size_t revision;
        QRect frame;
        QSize pixels;
        Fit fit;

        bool operator==(const Key&) const = default;
        friend std::size_t qHash(const Key& key, std::size_t seed)
        {
            return qHashMulti(seed, key.path, key.pixels);
        }
    };
    using Entry = std::shared_future<QImage>;

    Entry entry(const ImageFile& file, QSize pixels, Fit fit);

    BackgroundPool& pool;
    QCache<Key, Entry> entries;
};

} // namespace platform
