#pragma once

#include "platform/network/http_client.h"

#include <deque>

namespace platform {

/// Requests that go out one at a time, so that they arrive in order. While it has some to send and is not
/// paused, the queue keeps itself alive.
class OrderedRequests : public std::enable_shared_from_this<OrderedRequests> {
public:
    using Completion = std::function<void(const HttpReply&)>;

    explicit OrderedRequests(HttpClient& http) : http(http) {}

    /// Sends a request once the earlier ones have completed.
    void add(HttpRequest request, Completion onReply);

    /// Holds back what has not been sent yet, or lets it go on.
    void setPaused(bool paused);

private:
    void sendNext();

    HttpClient& http;
    std::deque<std::pair<HttpRequest, Completion>> waiting;
    bool isPaused = false;
    bool isSending = false;
    Lifetime lifetime;
};

} // namespace platform
