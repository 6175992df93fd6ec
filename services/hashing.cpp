/*
 * Queues each hash as background work whose result is an optional, left empty when the hash is no
 * longer wanted, so that its completion is skipped.
 */
#include "services/hashing.h"

namespace services {

PasswordHashing::PasswordHashing(Options options)
    : beforeEach(std::move(options.beforeEach)), pool(loop, options.threads)
{}

void PasswordHashing::hash(const platform::Lifetime& owner, std::function<QString()> work,
                           std::function<bool()> isWanted, std::function<void(const QString&)> onDone)
{
    // The work gets its own copy of beforeEach, so the hashing thread reads no member of this
    // object.
    background.run<std::optional<QString>>(
        owner,
        [work = std::move(work), isWanted = std::move(isWanted),
         beforeEach = beforeEach]() -> std::optional<QString> {
            if (!isWanted())
                return std::nullopt;
            if (beforeEach)
                beforeEach();
            return work();
        },
        [onDone = std::move(onDone)](const std::optional<QString>& hash) {
            if (hash)
                onDone(*hash);
        });
}

} // namespace services
