#pragma once

#include "platform/storage/credential_store.h"

#include <memory>

class QThread;

namespace platform {

/// The desktop's keyring. It is asked on a thread of its own, so that one which hangs costs a short wait.
class SystemKeyring : public Keyring {
public:
    SystemKeyring();
    ~SystemKeyring() override;

    std::optional<Answer> read(const QString& entry) override;
    bool write(const QString& entry, const std::optional<QString>& secret) override;

private:
    template <typename Job>
    std::optional<Answer> ask(const QString& entry, const QString& secret = {});

    std::unique_ptr<QThread> thread;
    QObject* onThread;
};

} // namespace platform
