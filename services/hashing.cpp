#include "services/hashing.h"

namespace services {

PasswordHashing::PasswordHashing(Options givenOptions) : options(std::move(givenOptions))
{
    for (int index = 0; index < std::max(1, options.threads); ++index)
        threads.emplace_back([this] { work(); });
}

PasswordHashing::~PasswordHashing()
{
    {
        const std::scoped_lock lock(mutex);
        isEnding = true;
        waiting.clear();
    }
    hasTask.notify_all();
    for (std::thread& thread : threads)
        thread.join();
}

void PasswordHashing::hash(const platform::Lifetime& owner, std::function<QString()> work,
                           std::function<bool()> isWanted, std::function<void(const QString&)> onDone)
{
    const quint64 id = ++lastId;
    completions.emplace(id, owner.guard(std::move(onDone)));
    {
        const std::scoped_lock lock(mutex);
        waiting.push_back({.id = id, .work = std::move(work), .isWanted = std::move(isWanted)});
    }
    hasTask.notify_one();
}

void PasswordHashing::work()
{
    for (;;) {
        std::unique_lock lock(mutex);
        hasTask.wait(lock, [this] { return isEnding || !waiting.empty(); });
        if (isEnding)
            return;
        Task task = std::move(waiting.front());
        waiting.pop_front();
        lock.unlock();

        std::optional<QString> hash;
        if (task.isWanted()) {
            if (options.beforeEach)
                options.beforeEach();
            hash = task.work();
        }
        // What the task holds goes before the event loop hears of it, so that the loop alone owns the rest.
        const quint64 id = std::exchange(task, {}).id;
        finished.post([this, id, hash = std::move(hash)] { finish(id, hash); });
    }
}

void PasswordHashing::finish(quint64 id, const std::optional<QString>& hash)
{
    const auto done = completions.extract(id);
    if (hash)
        done.mapped()(*hash);
}

} // namespace services
