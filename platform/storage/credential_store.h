#pragma once

#include "platform/storage/key_value_store.h"

#include <QSet>

namespace platform {

/// A protected place for secrets that belongs to the host.
class Keyring {
public:
    struct Answer {
        /// Empty when there is no such entry.
        std::optional<QString> secret;
    };

    virtual ~Keyring() = default;

    /// Nothing when the keyring does not answer.
    virtual std::optional<Answer> read(const QString& entry) = 0;

    /// Writes an entry, or removes it when there is no secret. False when the keyring does not answer.
    virtual bool write(const QString& entry, const std::optional<QString>& secret) = 0;
};

/// The secrets of one data folder: in the keyring or, where none answers, in a file only the user can read.
class CredentialStore {
public:
    CredentialStore(Keyring& keyring, QString dataFolder, const Console& console);

    std::optional<QString> read(const QString& name);

    /// Writing nothing removes the entry. False when the next launch may not read what was written. An entry
    /// that cannot be removed from the file takes the file with it. A removal that the keyring does not
    /// confirm is marked in the file, so that the next launch ignores what the keyring may still hold; on a
    /// full disk it is done only if the keyring has said in this run that it holds no such entry.
    bool write(const QString& name, const std::optional<QString>& secret);

private:
    QString entryFor(const QString& name) const { return name + " of " + dataFolder; }
    QString filePath() const { return dataFolder + "/credentials.json"; }
    void giveUpOnKeyring();
    void learn(const QString& name, bool isInKeyring);

    Keyring& keyring;
    QString dataFolder;
    const Console& console;
    KeyValueStore file;
    bool keyringAnswers = true;
    /// The names that the keyring has said, in this run, it holds no entry for.
    QSet<QString> emptyInKeyring;
};

} // namespace platform
