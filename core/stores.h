#pragma once

#include "core/shared_state.h"
#include "platform/device.h"

namespace core {

/// Keeps the shared values across launches. Each change goes to the shared state and is saved at once.
class Stores {
public:
    Stores(platform::Device& device, SharedState& state);

    /// Reads back the account and the search filter, all but its postcode.
    void restore();

    void store(Global global, const Value& value);
    void storeRegistered(bool isRegistered);
    void storeToken(const Value& token);

    /// Makes a record's fields the own profile; an empty record clears it.
    void storeProfile(const UserRecord& record);

    /// Keeps the JSON text of a directory.
    void storeDirectory(const QByteArray& text);

private:
    void set(Global global, const Value& value);

    SharedState& state;
    platform::CredentialStore& credentials;
    platform::KeyValueStore appdata;
    platform::KeyValueStore origdata;
};

} // namespace core
