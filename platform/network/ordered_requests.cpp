/*
 * Sends queued HTTP requests strictly one after another: adding, resuming and each reply lead to
 * sendNext(), which starts a request only when none is under way.
 */
#include "platform/network/ordered_requests.h"

namespace platform {

void OrderedRequests::add(HttpRequest request, Completion onReply)
{
    waiting.emplace_back(std::move(request), std::move(onReply));
    sendNext();
}

void OrderedRequests::setPaused(bool paused)
{
    isPaused = paused;
    sendNext();
}

void OrderedRequests::sendNext()
{
    if (isPaused || isSending || waiting.empty())
        return;

    isSending = true;
    http.request(lifetime, waiting.front().first, [self = shared_from_this()](const HttpReply& reply) {
        // The callback is moved out first, because pop_front() destroys the pair that holds it.
        const Completion onReply = std::move(self->waiting.front().second);
        self->waiting.pop_front();
        self->isSending = false;
        self->sendNext();
        onReply(reply);
    });
}

} // namespace platform
