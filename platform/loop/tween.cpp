#include "platform/loop/tween.h"

namespace platform {

void startTween(EventLoop& loop, const Lifetime& owner, Tween tween)
{
    const auto frames = std::make_shared<Lifetime>();
    if (tween.time > Duration::zero()) {
        const auto step = [&loop, start = loop.now(), time = toMilliseconds(tween.time),
                           curve = QEasingCurve(tween.easing), step = tween.step] {
            step(curve.valueForProgress(toMilliseconds(loop.now() - start) / time));
        };
        loop.everyFrame(*frames, owner.guard(step));
    }

    // The end has a timer of its own, so that it falls on its time and not on the frame after.
    const Duration time = tween.time;
    loop.after(owner, time, [frames, watch = owner.watch(), tween = std::move(tween)] {
        frames->end();
        tween.step(1);
        if (tween.onComplete && watch.isAlive())
            tween.onComplete();
    });
}

} // namespace platform
