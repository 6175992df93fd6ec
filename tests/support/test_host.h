#pragma once

#include "platform/device.h"

#include <QMap>

namespace tests {

class MemoryKeyring : public platform::Keyring {
public:
    std::optional<Answer> read(const QString& entry) override;
    bool write(const QString& entry, const std::optional<QString>& secret) override;

    bool answers = true;
    QMap<QString, QString> entries;
};

/// A camera and a photo library that wait for the test to say what the member does with them.
class ScriptedPhotoSources : public platform::PhotoSources {
public:
    bool has(platform::PhotoSource source) const override;
    void capture(std::function<void(const QImage&)> done) override { onCaptured = std::move(done); }
    void choose(std::function<void(const QString&)> done) override { onChosen = std::move(done); }

    bool isOpen() const { return onCaptured || onChosen; }
    bool isCameraOpen() const { return static_cast<bool>(onCaptured); }
    void takePicture(const QImage& picture) { std::exchange(onCaptured, {})(picture); }
    void chooseFile(const QString& path) { std::exchange(onChosen, {})(path); }
    void cancel() { onCaptured ? takePicture({}) : chooseFile({}); }

    bool hasCamera = false;
    bool hasPhotoLibrary = true;

private:
    std::function<void(const QImage&)> onCaptured;
    std::function<void(const QString&)> onChosen;
};

/// The machine of a test, which all of its devices share.
class TestHost {
public:
    virtual ~TestHost() = default;

    /// Lets time pass for every device.
    virtual void wait(platform::Duration time) { clock.advance(time); }

    platform::ManualClock clock;
    MemoryKeyring keyring;
    ScriptedPhotoSources photoSources;
};

} // namespace tests
