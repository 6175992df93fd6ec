#pragma once

#include "platform/network/backend_client.h"
#include "platform/network/messaging_client.h"

namespace platform {

struct Settings {
    bool TESTMODE = false;
    bool ADVERSION = true;
    /// The production set, or with TESTMODE the test set.
    BackendSettings backend;
    MessagingSettings messaging;
    QString androidAdUnit;
    QString otherAdUnit;
};

/// Reads an INI file. Throws std::runtime_error, with one line for the user, when the file or a key of the
/// selected set is missing, or when an address would send the keys over the network without TLS.
Settings loadSettings(const QString& path);

} // namespace platform
