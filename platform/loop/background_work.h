#pragma once

#include "platform/loop/event_loop.h"
#include "platform/loop/inbox.h"

#include <QThreadPool>

#include <atomic>
#include <deque>
#include <map>
#include <mutex>
#include <optional>

namespace platform {

/// The threads that one device gives to work off its event loop: decoding and cropping images, writing
/// stores, decoding large replies and looking at cached files. App code reaches them only through
/// `BackgroundWork`, which brings each result back to the loop.
class BackgroundPool {
public:
    /// Runs so many pieces at once or, without a number, as many as suit a device's own work.
    explicit BackgroundPool(EventLoop& loop, std::optional<int> threadCount = std::nullopt);
    /// Drops what has not begun and waits for what has.
    ~BackgroundPool();

    BackgroundPool(const BackgroundPool&) = delete;
    BackgroundPool& operator=(const BackgroundPool&) = delete;

    /// Has a thread run the piece, oldest first. It passes through a lock of ours, so that the thread sees
    /// all that was written before, whatever the pool does underneath. The piece touches nothing of the app.
    void hand(std::function<void()> piece);

    /// The work of every owner whose completion has yet to run.
    int workUnderWay() const { return workUnderWay_; }

    /// How many pieces run at once.
    int threadCount() const { return threads.maxThreadCount(); }

private:
    friend class BackgroundWork;

    EventLoop& loop;
    int workUnderWay_ = 0;
    std::mutex handing;
    std::deque<std::function<void()>> handed;
    QThreadPool threads;
};

/// Work that one owner hands to the background threads. None of it outlives the owner: when this ends, what
/// has not begun is dropped and what has is waited for.
class BackgroundWork {
public:
    explicit BackgroundWork(BackgroundPool& pool);
    ~BackgroundWork();

    BackgroundWork(const BackgroundWork&) = delete;
    BackgroundWork& operator=(const BackgroundWork&) = delete;

    /// Runs the work on a background thread, and then its completion with the result on the event loop,
    /// unless the completion's owner has ended. The work must take copies of all it uses, and touch nothing
    /// of the app.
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
    int threadCount() const { return pool.threadCount(); }

private:
    /// What a background thread and the event loop share of one piece of work.
    struct Task {
        std::function<void()> work;
        /// Taken by the thread that runs the work or by the owner that drops it, whichever comes first.
        std::atomic<bool> isTaken = false;
        std::atomic<bool> isDone = false;
    };

    void start(std::function<void()> work, Callback onDone);
    void finish(quint64 id);

    BackgroundPool& pool;
    quint64 lastId = 0;
    std::map<quint64, std::pair<std::shared_ptr<Task>, Callback>> tasks;
    /// Where the threads post their completions. Ending it discards those that have not run.
    Inbox finished;
};

} // namespace platform
