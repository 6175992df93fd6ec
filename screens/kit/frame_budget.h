#pragma once

#include "platform/display/text.h"

#include <deque>

namespace screens {

/// What laying out a text once costs as it is shown, in the units of `EmojiCounter`: its characters, an emoji
/// being as costly as `EmojiCounter::costPerEmoji` of them, and as much as one emoji more for the layout.
qsizetype layoutCost(const platform::EmojiCounter& counter, const QString& text);

/// Spreads work over frames where strangers' texts can make it costly, as when a reply brings many lines or a
/// list many names. Each frame does the pieces that it affords in the order they came, and at least one.
class FrameBudget {
public:
    /// What laying out costs in a small part of a frame's time.
    static constexpr qsizetype perFrame = platform::textCostPerFrame;

    explicit FrameBudget(platform::EventLoop& loop) : loop(loop) {}

    /// Does the work now if this frame affords it, and otherwise in a later one. Work whose owner has ended
    /// by then is dropped, and costs nothing.
    void add(const platform::Lifetime& owner, qsizetype cost, platform::Callback work);

    /// The pieces that have yet to be done.
    qsizetype waiting() const { return static_cast<qsizetype>(pending.size()); }

private:
    struct Piece {
        platform::Lifetime::Watch owner;
        qsizetype cost;
        platform::Callback work;
    };

    void doWhatTheFrameAffords();

    platform::EventLoop& loop;
    std::deque<Piece> pending;
    qsizetype spentInFrame = 0;
    bool isNextFrameDue = false;
    platform::Lifetime lifetime;
};

} // namespace screens
