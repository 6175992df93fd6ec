#pragma once

#include "platform/loop/background_work.h"
#include "platform/loop/system_clock.h"

#include <algorithm>
#include <thread>

namespace services {

/// Hashes passwords on background threads of the services' own, so that the event loop goes on serving
/// other requests while they work. There is a fixed number of them, and they take the hashes in the order
/// they were handed over. Nothing limits how many wait: each connection has one request in hand at a time,
/// and the server serves only so many connections at once.
class PasswordHashing {
public:
    struct Options {
        /// How many hashes are made at once. One core is left to the event loop.
        int threads = std::max(1, static_cast<int>(std::thread::hardware_concurrency()) - 1);
        /// Runs on a hashing thread before each hash that it makes, so that a test can count them and hold
        /// them back.
        std::function<void()> beforeEach;
    };

    /// Drops the hashes that have not begun and waits for those that have, when it ends. No completion runs
    /// afterwards.
    explicit PasswordHashing(Options options);

    /// Makes a hash on a hashing thread, and then calls the completion with it on the thread that made this,
    /// unless its owner has ended. `isWanted` is asked on the hashing thread just before the hash begins;
    /// when it says no, the hash is not made and the completion is dropped without being called. The work and
    /// `isWanted` must take copies of all they use.
    void hash(const platform::Lifetime& owner, std::function<QString()> work, std::function<bool()> isWanted,
              std::function<void(const QString&)> onDone);

    /// The hashes whose completion has yet to run or be dropped.
    int underWay() const { return background.underWay(); }

private:
    std::function<void()> beforeEach;
    /// What the pool needs to bring the hashes back. The services keep no timers on it.
    platform::SystemClock clock;
    platform::Console console;
    platform::EventLoop loop{clock, console};
    platform::BackgroundPool pool;
    platform::BackgroundWork background{pool};
};

} // namespace services
