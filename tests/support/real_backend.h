#pragma once

#include "platform/network/backend_client.h"

/// The backend that `./test --real-backend` has started, for setting up and looking at its records.
class RealBackend {
public:
    /// The backend that the environment names, emptied of what earlier tests left, or null.
    static std::unique_ptr<RealBackend> fromEnvironment();

    const platform::BackendSettings& settings() const { return settings_; }

    /// Sends a request and waits for its reply. Throws std::runtime_error unless that is a success.
    QJsonObject call(platform::BackendRequest request);

    /// Writes texts into a user's record in the database, past the rules of the requests.
    void writeIntoUser(const QString& objectId, const QJsonObject& texts);

private:
    explicit RealBackend(platform::BackendSettings settings) : settings_(std::move(settings)) {}

    platform::BackendSettings settings_;
    platform::ManualClock clock;
    platform::Console console;
    platform::EventLoop loop{clock, console};
    platform::HttpClient http{loop};
    platform::BackendClient client{http, loop, settings_};
};
