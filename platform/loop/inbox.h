#pragma once

#include "platform/loop/lifetime.h"

#include <deque>
#include <functional>
#include <memory>
#include <mutex>

namespace platform {

/// Calls that other threads hand to the thread that made the inbox, which runs them in the order posted. They
/// pass through a lock of the inbox's own, so that all a thread wrote before it posted is seen by the call,
/// whatever Qt does underneath: the event that wakes the receiving thread carries nothing. What has not run
/// when the inbox ends is dropped; no thread may post once it has begun to end.
class Inbox {
public:
    Inbox();
    ~Inbox();

    Inbox(const Inbox&) = delete;
    Inbox& operator=(const Inbox&) = delete;

    /// From any thread.
    void post(std::function<void()> call);

private:
    class Receiver;

    void runPosted();

    std::mutex mutex;
    std::deque<std::function<void()>> posted;
    std::unique_ptr<Receiver> receiver;
    /// A call may end the inbox, and then those after it do not run.
    Lifetime lifetime;
};

} // namespace platform
