#pragma once

#include "core/shared_state.h"
#include "platform/device.h"
#include "platform/loop/background_work.h"

namespace core {

/// Keeps the shared values across launches. Each change goes to the shared state and is saved at once.
class Stores {
public:
    Stores(platform::Device& device, SharedState& state);

    /// Reads back the account and the search filter, all but its postcode. The objectId, the username and
    /// the token come back as one account, or not at all.
    void restore();

    void store(Global global, const Value& value);
    void storeRegistered(bool isRegistered);

    /// Makes an account the own one, or none when there is no objectId. What `alongside` stores goes to
    /// "appdata" in the same step. False when the next launch will not find the account: a change of
    /// account that cannot be stored whole ends the stored one, so that the next launch starts with none.
    bool storeAccount(const Value& objectId, const Value& token, const std::function<void()>& alongside = {});

    /// Makes a record's fields the own profile; an empty record clears it.
    void storeProfile(const UserRecord& record);

    /// Keeps the JSON text of a directory. Its file is written on a decoding thread, since nothing reads it
    /// while the app runs, and a directory can take many megabytes; one that comes while another is being
    /// written waits for it, and only the newest waits.
    void storeDirectory(QByteArray text);

private:
    void set(Global global, const Value& value);
    bool save();
    void restoreAccount();
    bool storeToken(const Value& objectId, const Value& token);
    void saveDirectory();

    SharedState& state;
    platform::CredentialStore& credentials;
    platform::KeyValueStore appdata;
    const platform::Console& console;
    const QString directoryPath;
    std::optional<QByteArray> waitingDirectory;
    /// While an account is stored, "appdata" is saved once, at the end.
    bool isSavingHeld = false;
    platform::Lifetime lifetime;
    /// Writes one directory at a time. It ends first: one that is being written is written whole, and one
    /// that waits is dropped.
    platform::BackgroundWork directorySaves;
};

} // namespace core
