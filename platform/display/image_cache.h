#pragma once

#include "platform/display/image_file.h"
#include "platform/loop/event_loop.h"
#include "platform/loop/inbox.h"

#include <QCache>
#include <QObject>
#include <QThreadPool>

#include <atomic>
#include <deque>
#include <future>
#include <map>
#include <mutex>

namespace platform {

/// The pixels of all images, at the sizes drawn, and the threads that decode them. It is bounded: what was
/// not drawn for longest goes first.
class ImageCache {
public:
    explicit ImageCache(EventLoop& loop);
    ~ImageCache();

    /// Starts decoding in the background, unless the pixels are there or on their way.
    void prepare(const ImageFile& file, QSize pixels, Fit fit);

    /// The pixels, waiting for them only when they are not decoded yet.
    QImage pixels(const ImageFile& file, QSize pixels, Fit fit);

    qint64 bytes() const { return entries.totalCost(); }

    /// The work handed to the decoding threads whose completion has yet to run, of every owner.
    int workUnderWay() const { return workUnderWay_; }

    /// How many pieces of work run at once.
    int threadCount() const { return decoders.maxThreadCount(); }

private:
    friend class BackgroundWork;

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

    /// Has a decoding thread run the piece. It passes through a lock of ours, so that the thread sees all
    /// that was written before, whatever the pool does underneath.
    void hand(std::function<void()> piece);

    EventLoop& loop;
    QCache<Key, Entry> entries;
    int workUnderWay_ = 0;
    std::mutex handing;
    std::deque<std::function<void()>> handed;
    QThreadPool decoders;
};

/// Work that one owner hands to the decoding threads. None of it outlives the owner: when this ends, what has
/// not begun is dropped and what has is waited for.
class BackgroundWork {
public:
    explicit BackgroundWork(ImageCache& images);
    ~BackgroundWork();

    BackgroundWork(const BackgroundWork&) = delete;
    BackgroundWork& operator=(const BackgroundWork&) = delete;

    /// Runs the work on a decoding thread, and then its completion with the result on the event loop, unless
    /// the completion's owner has ended. The work must take copies of all it uses, and touch nothing of the
    /// app.
    template <typename Result>
    void run(const Lifetime& owner, std::function<Result()> work, std::function<void(Result)> onDone)
    {
        auto result = std::make_shared<Result>();
        start([work = std::move(work), result] { *result = work(); },
              owner.guard([result, onDone = std::move(onDone)] { onDone(std::move(*result)); }));
    }

    /// The pieces whose completion has yet to run.
    int underWay() const { return static_cast<int>(tasks.size()); }

    /// How many pieces run at once.
    int threadCount() const { return images.threadCount(); }

private:
    /// What a decoding thread and the event loop share of one piece of work.
    struct Task {
        std::function<void()> work;
        /// Taken by the thread that runs the work or by the owner that drops it, whichever comes first.
        std::atomic<bool> isTaken = false;
        std::atomic<bool> isDone = false;
    };

    void start(std::function<void()> work, Callback onDone);
    void finish(quint64 id);

    ImageCache& images;
    quint64 lastId = 0;
    std::map<quint64, std::pair<std::shared_ptr<Task>, Callback>> tasks;
    /// Where the threads post their completions. Ending it discards those that have not run.
    Inbox finished;
};

} // namespace platform
