/*
 * Runs keychain jobs on a separate thread while the caller waits for a limited time. read() and
 * write() pick the type of job, and ask() posts it to onThread and waits on a future that the
 * finished job fulfils. An error and a timeout look the same to the caller: both give nothing.
 */
#include "platform/storage/system_keyring.h"

#include <QThread>
#include <qt6keychain/keychain.h>

#include <future>

namespace platform {

using namespace std::chrono_literals;

namespace {

constexpr auto patience = 3s;
constexpr auto patienceAtExit = 200ms;

} // namespace

SystemKeyring::SystemKeyring() : thread(std::make_unique<QThread>()), onThread(new QObject)
{
    onThread->moveToThread(thread.get());
    QObject::connect(thread.get(), &QThread::finished, onThread, &QObject::deleteLater);
    thread->start();
}

SystemKeyring::~SystemKeyring()
{
    thread->quit();
    // A thread that still hangs in the keyring cannot be destroyed; it ends with the process.
    if (!thread->wait(QDeadlineTimer(patienceAtExit)))
        std::ignore = thread.release();
}

template <typename Job>
std::optional<Keyring::Answer> SystemKeyring::ask(const QString& entry, const QString& secret)
{
    // The promise is shared because a slow job may finish after the caller has stopped waiting and
    // left this function.
    const auto promise = std::make_shared<std::promise<std::optional<Answer>>>();
    auto answer = promise->get_future();

    // The job is made inside the posted call, so that it belongs to the keyring thread, whose
    // event loop delivers its signals.
    QMetaObject::invokeMethod(onThread, [promise, entry, secret] {
        auto* job = new Job("Quorvane");
        job->setKey(entry);
        if constexpr (std::is_same_v<Job, QKeychain::WritePasswordJob>)
            job->setTextData(secret);
        QObject::connect(
            job, &QKeychain::Job::finished, job,
            [promise, job] {
                std::optional<Answer> result;
                // A missing entry is an answer too. Reading one gives an Answer without a secret,
                // and deleting one counts as done.
                if (job->error() == QKeychain::NoError || job->error() == QKeychain::EntryNotFound)
                    result.emplace();
                if constexpr (std::is_same_v<Job, QKeychain::ReadPasswordJob>) {
                    if (result && !job->textData().isEmpty())
                        result->secret = job->textData();
                }
                promise->set_value(result);
            },
            Qt::SingleShotConnection);
        job->start();
    });
    return answer.wait_for(patience) == std::future_status::ready ? answer.get() : std::nullopt;
}

std::optional<Keyring::Answer> SystemKeyring::read(const QString& entry)
{
    return ask<QKeychain::ReadPasswordJob>(entry);
}

bool SystemKeyring::write(const QString& entry, const std::optional<QString>& secret)
{
    return (secret ? ask<QKeychain::WritePasswordJob>(entry, *secret)
                   : ask<QKeychain::DeletePasswordJob>(entry))
        .has_value();
}

} // namespace platform
