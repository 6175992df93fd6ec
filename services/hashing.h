#pragma once

#include "platform/loop/inbox.h"

#include <QString>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace services {

/// Threads that hash passwords, so that the event loop goes on serving other requests while they work. There
/// is a fixed number of them, and they take the hashes in the order they were handed over. Nothing limits how
/// many wait: each connection has one request in hand at a time, and the server serves only so many
/// connections at once.
class PasswordHashing {
public:
    struct Options {
        /// How many hashes are made at once. One core is left to the event loop.
        int threads = std::max(1, static_cast<int>(std::thread::hardware_concurrency()) - 1);
        /// Runs on a hashing thread before each hash that it makes, so that a test can count them and hold
        /// them back.
        std::function<void()> beforeEach;
    };

    explicit PasswordHashing(Options options);

    /// Drops the hashes that have not begun and waits for those that have. No completion runs afterwards.
    ~PasswordHashing();

    PasswordHashing(const PasswordHashing&) = delete;
    PasswordHashing& operator=(const PasswordHashing&) = delete;

    /// Makes a hash on a hashing thread, and then calls the completion with it on the thread that made this,
    /// unless its owner has ended. `isWanted` is asked on the hashing thread just before the hash begins;
    /// when it says no, the hash is not made and the completion is dropped without being called. The work and
    /// `isWanted` must take copies of all they use.
    void hash(const platform::Lifetime& owner, std::function<QString()> work, std::function<bool()> isWanted,
              std::function<void(const QString&)> onDone);

    /// The hashes whose completion has yet to run or be dropped.
    int underWay() const { return static_cast<int>(completions.size()); }

private:
    /// What a hashing thread is given of one hash. The completion stays on the event loop.
    struct Task {
        quint64 id;
        std::function<QString()> work;
        std::function<bool()> isWanted;
    };

    void work();
    void finish(quint64 id, const std::optional<QString>& hash);

    Options options;
    quint64 lastId = 0;
    std::map<quint64, std::function<void(const QString&)>> completions;

    std::mutex mutex;
    std::condition_variable hasTask;
    std::deque<Task> waiting;
    bool isEnding = false;
    /// Where the threads post what they have made. Ending it discards what has not been taken.
    platform::Inbox finished;
    std::vector<std::thread> threads;
};

} // namespace services
