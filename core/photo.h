#pragma once

#include "core/shared_state.h"
#include "platform/device.h"
#include "platform/network/http_client.h"

#include <QSet>

namespace core {

/// The file names of a member's main photo and of its square crop.
QString photoName(const QString& objectId, const QString& extension = ".jpg");
QString cropName(const QString& objectId, const QString& extension = ".jpg");

/// Keeps the main photo of each listed member, and a square crop of it, in the caches directory. A photo
/// that is cached is never fetched again.
class PhotoCache {
public:
    PhotoCache(platform::Device& device, platform::HttpClient& http, SharedState& state);

    /// At start-up: fetches the photos that are neither shipped nor cached, after a wait, and sets
    /// `downloadcomplete` when the last has come or failed.
    void queueDownloads();

    /// Fetches the photos that are not cached, at once and without anyone waiting for them.
    void refreashPhoto();

    /// Crops the first cached photo of the list that has no crop; sets `cropcomplete` when all have one.
    void cropPhotos();

private:
    void download(const UserRecord& member, std::function<void(bool succeeded)> onDone = {});
    void requestCrop(const QString& objectId);
    bool crop(const QString& objectId);
    QString cachePath(const QString& name) const;

    platform::Device& device;
    platform::HttpClient& http;
    SharedState& state;
    /// The objectIds that have each file, so that a walk of the list does not ask the file system.
    QSet<QString> cached;
    QSet<QString> cropped;
    int pendingDownloads = 0;
    platform::Lifetime lifetime;
};

} // namespace core
