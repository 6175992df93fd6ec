#include "platform/loop/background_work.h"

#include <QThread>

#include <pthread.h>

namespace platform {

namespace {

/// A thread that is woken is often given the core of the one that woke it, and would work in the middle of
/// that one's frame. A batch thread has the same share of the processor, but waits for its turn.
void becomeBatchThread()
{
    const sched_param parameters{};
    pthread_setschedparam(pthread_self(), SCHED_BATCH, &parameters);
}

} // namespace

BackgroundPool::BackgroundPool(EventLoop& loop, std::optional<int> threadCount) : loop(loop)
{
    // Enough to crop a thousand photos at a start in a few seconds, and to leave the painter its core.
    threads.setMaxThreadCount(
        std::max(1, threadCount.value_or(std::clamp(QThread::idealThreadCount() / 2, 3, 8))));
}

BackgroundPool::~BackgroundPool()
{
    threads.clear();
    threads.waitForDone();
    // The threads took the pieces under this lock, which orders their last use before the pieces are freed.
    const std::scoped_lock lock(handing);
    handed.clear();
}

void BackgroundPool::hand(std::function<void()> piece)
{
    {
        const std::scoped_lock lock(handing);
        handed.push_back(std::move(piece));
    }
    // Each start takes one piece, the oldest, as the pool itself would.
    threads.start([this] {
        std::function<void()> piece;
        {
            const std::scoped_lock lock(handing);
            piece = std::move(handed.front());
            handed.pop_front();
        }
        becomeBatchThread();
        piece();
    });
}

BackgroundWork::BackgroundWork(BackgroundPool& pool) : pool(pool) {}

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
    pool.workUnderWay_ -= underWay();
}

void BackgroundWork::start(std::function<void()> work, Callback onDone)
{
    const quint64 id = ++lastId;
    auto task = std::make_shared<Task>();
    task->work = std::move(work);
    tasks.emplace(id, std::pair(task, std::move(onDone)));
    ++pool.workUnderWay_;

    pool.hand([this, task, id] {
        if (task->isTaken.exchange(true, std::memory_order_acq_rel))
            return;
        std::exchange(task->work, {})();
        // The owner, which waits for this flag, is still there to be posted to.
        finished.post([this, id] { finish(id); });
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
    --pool.workUnderWay_;
    pool.loop.dispatch(entry.mapped().second);
}

} // namespace platform
