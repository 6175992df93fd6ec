#include "platform/storage/credential_store.h"

namespace platform {

CredentialStore::CredentialStore(Keyring& keyring, QString dataFolder, const Console& console)
    : keyring(keyring),
      dataFolder(std::move(dataFolder)),
      console(console),
      file(filePath(), console, FileAccess::OwnerOnly)
{}

std::optional<QString> CredentialStore::read(const QString& name)
{
    const auto answer = keyringAnswers ? keyring.read(entryFor(name)) : std::nullopt;
    if (!answer)
        giveUpOnKeyring();

    // The file only holds what was written after the keyring last took the entry.
    if (auto secret = file.text(name))
        return secret;
    return answer ? answer->secret : std::nullopt;
}

bool CredentialStore::write(const QString& name, const std::optional<QString>& secret)
{
    if (!keyringAnswers || !keyring.write(entryFor(name), secret))
        giveUpOnKeyring();

    const std::optional<QString> inFile = keyringAnswers ? std::nullopt : secret;
    file.store(name, inFile);
    if (file.save())
        return true;
    // What was to leave the file must not come back at the next launch, whatever else goes with it.
    return !inFile && file.remove();
}

void CredentialStore::giveUpOnKeyring()
{
    if (std::exchange(keyringAnswers, false))
        console.print("No keyring answers; credentials are kept in the owner-only file " + filePath());
}

} // namespace platform
