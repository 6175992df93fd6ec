#include "platform/display/image_cache.h"

#include <QThread>

#include <pthread.h>

namespace platform {

namespace {

constexpr qsizetype capacityBytes = 64 * 1024 * 1024;
constexpr qsizetype bytesPerPixel = 4;

/// A thread that is woken is often given the core of the one that woke it, and would decode in the middle of
/// that one's frame. A batch thread has the same share of the processor, but waits for its turn.
void becomeBatchThread()
{
    const sched_param parameters{};
    pthread_setschedparam(pthread_self(), SCHED_BATCH, &parameters);
}

} // namespace

ImageCache::ImageCache(EventLoop& loop) : loop(loop), entries(capacityBytes)
{
    // Enough to crop a thousand photos at a start in a few seconds, and to leave the painter its core.
    decoders.setMaxThreadCount(std::clamp(QThread::idealThreadCount() / 2, 3, 8));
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

BackgroundWork::BackgroundWork(ImageCache& images) : images(images) {}

BackgroundWork::~BackgroundWork()
{
    // All that has not begun is dropped first, so that no thread begins it while the others are waited for.
    std::vector<Task*> begun;
    for (const auto& [id, entry] : tasks) {
        if (entry.first->isTaken.exchange(true, std::memory_order_acq_rel))
            begun.push_back(entry.first.get());
    }
    for (Task* task : begun)
        task->isDone.wait(false, std::memory_order_acquire);
    images.workUnderWay_ -= underWay();
}

void BackgroundWork::start(std::function<void()> work, Callback onDone)
{
    const quint64 id = ++lastId;
    auto task = std::make_shared<Task>();
    task->work = std::move(work);
    // Hands the work over to whichever thread takes it.
    task->isTaken.store(false, std::memory_order_release);
    tasks.emplace(id, std::pair(task, std::move(onDone)));
    ++images.workUnderWay_;

    images.decoders.start([this, task, id] {
        if (task->isTaken.exchange(true, std::memory_order_acq_rel))
            return;
        becomeBatchThread();
        std::exchange(task->work, {})();
        // The owner, which waits for this flag, is still there to be posted to.
        QMetaObject::invokeMethod(
            &receiver, [this, id] { finish(id); }, Qt::QueuedConnection);
        task->isDone.store(true, std::memory_order_release);
        task->isDone.notify_all();
    });
}

void BackgroundWork::finish(quint64 id)
{
    auto entry = tasks.extract(id);
    if (entry.empty())
        return;
    // Posted just before the flag was set.
    entry.mapped().first->isDone.wait(false, std::memory_order_acquire);
    --images.workUnderWay_;
    images.loop.dispatch(entry.mapped().second);
}

} // namespace platform
