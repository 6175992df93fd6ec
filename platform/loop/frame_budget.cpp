#include "platform/loop/frame_budget.h"

namespace platform {

Duration FrameClaim::affordable(qint64 frame) const
{
    const auto claims = loop.claims();
    const auto others = std::ranges::count_if(
        claims, [this](const auto& other) { return other != claim && other->isWaiting; });
    const Duration evenPart = FrameBudget::share / (others + 1);
    Duration kept{};
    for (const auto& other : claims) {
        if (other != claim && other->isWaiting)
            kept += std::max(evenPart - (other->frame == frame ? other->spent : Duration{}), Duration{});
    }
    return FrameBudget::share - loop.budgetsSpentIn(frame) - kept;
}

void FrameClaim::charge(qint64 frame, Duration spent)
{
    loop.chargeBudgets(frame, spent);
    if (frame < claim->frame)
        return;
    claim->spent = (claim->frame == frame ? claim->spent : Duration{}) + spent;
    claim->frame = frame;
}

void FrameBudget::add(const Lifetime& owner, Callback work)
{
    addInParts(owner, [work = std::move(work)](Duration) {
        work();
        return true;
    });
}

void FrameBudget::addInParts(const Lifetime& owner, std::function<bool(Duration affordable)> part)
{
    pending.push_back({owner.watch(), std::move(part)});
    claim.setWaiting(true);
    // Work added by a piece waits for the loop below, which is under way.
    if (!isWorking)
        doWhatTheFrameAffords();
}

void FrameBudget::doWhatTheFrameAffords()
{
    // Held apart from the budget, which a piece may end.
    const Lifetime::Watch budget = lifetime.watch();
    EventLoop& eventLoop = loop;
    // The frame in which this pass began, even where the pass itself takes long enough to reach the next.
    const qint64 frame = loop.frameNumber();
    isWorking = true;
    bool isHeldBack = false;
    while (!pending.empty()) {
        if (!pending.front().owner.isAlive()) {
            pending.pop_front();
            continue;
        }
        const Duration affordable = claim.affordable(frame);
        if (frameOfLastPiece == frame && affordable <= Duration{}) {
            isHeldBack = loop.budgetsSpentIn(frame) < share;
            break;
        }
        frameOfLastPiece = frame;

        // A copy, since the piece may add more, or end the budget.
        const std::function<bool(Duration)> part = pending.front().part;
        const Duration start = eventLoop.workTime();
        const Duration chargedBefore = eventLoop.budgetsSpentIn(frame);
        const bool isDone = part(std::max(affordable, Duration{}));
        // What a budget that the piece used has charged already is not charged again.
        const Duration chargedWithin = std::max(eventLoop.budgetsSpentIn(frame) - chargedBefore, Duration{});
        const Duration spent = eventLoop.workTime() - start - chargedWithin;
        if (!budget.isAlive())
            return eventLoop.chargeBudgets(frame, spent);
        claim.charge(frame, spent);
        if (isDone && !pending.empty())
            pending.pop_front();
    }
    isWorking = false;
    claim.setWaiting(!pending.empty());

    // What the others kept of this frame for themselves and did not need is used once they are done.
    if (isHeldBack && frameOfRetry != frame) {
        frameOfRetry = frame;
        loop.after(lifetime, {}, [this] { doWhatTheFrameAffords(); });
    }
    // The next frame does what is left, and what comes meanwhile.
    if (!pending.empty() && !isNextFrameDue) {
        isNextFrameDue = true;
        loop.atNextFrame(lifetime, [this] {
            isNextFrameDue = false;
            doWhatTheFrameAffords();
        });
    }
}

qsizetype PartSizer::units(Duration affordable) const
{
    if (lastUnits == 0)
        return firstPart;
    if (lastSpent <= Duration{})
        return lastUnits * mostGrowth;
    const double perUnit = double(lastSpent.count()) / double(lastUnits);
    const auto fitting = static_cast<qsizetype>(double(affordable.count()) / perUnit);
    return std::clamp<qsizetype>(fitting, 1, lastUnits * mostGrowth);
}

void PartSizer::took(qsizetype units, Duration spent)
{
    lastUnits = std::max<qsizetype>(units, 1);
    lastSpent = spent;
}

} // namespace platform
