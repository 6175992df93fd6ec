/*
 * Runs Qt's event loop by hand, one pass at a time, and carries out pending deleteLater() calls
 * after each pass.
 */
#include "tests/support/wait_until.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTimer>

#include <stdexcept>

using namespace std::chrono_literals;

void processArrivedEvents()
{
    QCoreApplication::processEvents();
    // Outside of exec() nothing else does this.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void waitUntil(const std::function<bool()>& holds, const char* what)
{
    if (holds())
        return;

    const QDeadlineTimer deadline(1min);
    QTimer wakeUp;
    // Without these ticks, WaitForMoreEvents could block for good when nothing arrives, and the
    // deadline would never be looked at.
    wakeUp.start(20ms);
    do {
        // A condition met during a pass that overruns the minute still counts.
        if (deadline.hasExpired())
            throw std::runtime_error(std::string("Gave up waiting for ") + what + '.');
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    } while (!holds());
}
