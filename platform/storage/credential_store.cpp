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
    else
        learn(name, answer->secret.has_value());

    // The file only holds what was written after the keyring last took the entry: a secret, or the mark of a
    // removal.
    if (file.flag(name).has_value())
        return std::nullopt;
    if (auto secret = file.text(name))
        return secret;
    return answer ? answer->secret : std::nullopt;
}

bool CredentialStore::write(const QString& name, const std::optional<QString>& secret)
{
    const bool isAsked = keyringAnswers;
    const bool isTaken = isAsked && keyring.write(entryFor(name), secret);
    if (!isTaken)
        giveUpOnKeyring();
    // A write that the keyring did not answer may still reach it later.
    if (isTaken || (isAsked && secret))
        learn(name, secret.has_value());

    const bool mayKeyringHoldIt = !isTaken && !emptyInKeyring.contains(name);
    const std::optional<QString> inFile = isTaken ? std::nullopt : secret;
    if (!inFile && mayKeyringHoldIt)
        // A removal that the keyring did not confirm. The mark hides what the keyring may still hold.
        file.storeFlag(name, false);
    else
        file.store(name, inFile);
    if (file.save())
        return true;
    if (inFile)
        return false;
    // What was to leave the file must not come back at the next launch, whatever else goes with it. That is
    // all a full disk allows, so the entry is gone only if the keyring holds none either.
    return file.remove() && !mayKeyringHoldIt;
}

void CredentialStore::learn(const QString& name, bool isInKeyring)
{
    if (isInKeyring)
        emptyInKeyring.remove(name);
    else
        emptyInKeyring.insert(name);
}

void CredentialStore::giveUpOnKeyring()
{
    if (std::exchange(keyringAnswers, false))
        console.print("No keyring answers; credentials are kept in the owner-only file " + filePath());
}

} // namespace platform
