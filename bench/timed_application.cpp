/*
 * Measures the main thread by wrapping the delivery of each event: outermost events add to the
 * busy time, and the gaps between them to the idle time.
 */
#include "bench/timed_application.h"

#include <QThread>

namespace bench {

bool TimedApplication::notify(QObject* receiver, QEvent* event)
{
    // Qt calls this on other threads too, and the counters have no lock.
    if (QThread::currentThread() != thread())
        return QApplication::notify(receiver, event);
    if (event->type() == QEvent::Paint)
        ++work_.paints;
    // An event sent from within another is already covered by the outer one's time; counting it
    // again would double it.
    if (std::exchange(isInEvent, true))
        return QApplication::notify(receiver, event);

    idleMs_ += sinceLastEvent.milliseconds();
    const Stopwatch stopwatch;
    const bool result = QApplication::notify(receiver, event);
    const double spent = stopwatch.milliseconds();
    work_.busyMs += spent;
    longestEventMs_ = std::max(longestEventMs_, spent);
    sinceLastEvent = {};
    isInEvent = false;
    return result;
}

} // namespace bench
