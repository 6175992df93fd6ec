/*
 * Stands in for the machine's keyring with a map in memory, and for its photo sources with two
 * flags.
 */
#include "tests/support/test_host.h"

namespace tests {

std::optional<platform::Keyring::Answer> MemoryKeyring::read(const QString& entry)
{
    if (!answers)
        return std::nullopt;
    // An empty Answer means that nothing is stored, unlike nullopt, which means no answer.
    return entries.contains(entry) ? Answer{entries[entry]} : Answer{};
}

bool MemoryKeyring::write(const QString& entry, const std::optional<QString>& secret)
{
    if (answers && secret)
        entries[entry] = *secret;
    else if (answers)
        entries.remove(entry);
    return answers;
}

bool ScriptedPhotoSources::has(platform::PhotoSource source) const
{
    return source == platform::PhotoSource::Camera ? hasCamera : hasPhotoLibrary;
}

} // namespace tests
