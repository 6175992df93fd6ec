#include "platform/loop/inbox.h"

#include <QCoreApplication>
#include <QEvent>

namespace platform {

class Inbox::Receiver : public QObject {
public:
    explicit Receiver(Inbox& inbox) : inbox(inbox) {}

protected:
    /// The event is not read: the posting thread made it, and only the inbox's lock orders what it wrote.
    void customEvent(QEvent*) override { inbox.runPosted(); }

private:
    Inbox& inbox;
};

Inbox::Inbox() : receiver(std::make_unique<Receiver>(*this)) {}

Inbox::~Inbox()
{
    // Qt discards the wake-ups still queued. Taking the lock orders what the posting threads last wrote
    // before this frees it.
    receiver.reset();
    const std::scoped_lock lock(mutex);
    posted.clear();
}

void Inbox::post(std::function<void()> call)
{
    bool isAsleep = false;
    {
        const std::scoped_lock lock(mutex);
        isAsleep = posted.empty();
        posted.push_back(std::move(call));
    }
    // One wake-up takes all that was posted before it runs.
    if (isAsleep)
        QCoreApplication::postEvent(receiver.get(), new QEvent(QEvent::User));
}

void Inbox::runPosted()
{
    for (const Lifetime::Watch inbox = lifetime.watch(); inbox.isAlive();) {
        std::function<void()> call;
        {
            const std::scoped_lock lock(mutex);
            if (posted.empty())
                return;
            call = std::move(posted.front());
            posted.pop_front();
        }
        call();
    }
}

} // namespace platform
