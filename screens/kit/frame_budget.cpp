#include "screens/kit/frame_budget.h"

namespace screens {

using namespace platform;

qsizetype layoutCost(const EmojiCounter& counter, const QString& text)
{
    return counter.span(text, mostEmoji).cost() + EmojiCounter::costPerEmoji;
}

void FrameBudget::add(const Lifetime& owner, qsizetype cost, Callback work)
{
    pending.push_back({owner.watch(), cost, std::move(work)});
    doWhatTheFrameAffords();
}

void FrameBudget::doWhatTheFrameAffords()
{
    while (!pending.empty()) {
        if (!pending.front().owner.isAlive()) {
            pending.pop_front();
            continue;
        }
        const qsizetype cost = pending.front().cost;
        if (spentInFrame > 0 && spentInFrame + cost > perFrame)
            break;
        // Taken off first, since the work may add more.
        const Callback work = std::move(pending.front().work);
        pending.pop_front();
        spentInFrame += cost;
        work();
    }

    // What is spent comes back in the next frame, which does what has come meanwhile.
    if (spentInFrame > 0 && !isNextFrameDue) {
        isNextFrameDue = true;
        loop.after(lifetime, EventLoop::frameInterval, [this] {
            isNextFrameDue = false;
            spentInFrame = 0;
            doWhatTheFrameAffords();
        });
    }
}

} // namespace screens
