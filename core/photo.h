#pragma once

#include "core/shared_state.h"
#include "platform/device.h"
#include "platform/loop/background_work.h"
#include "platform/network/http_client.h"

#include <QSet>

namespace core {

/// The file names of a member's main photo and of its square crop.
QString photoName(const QString& objectId, const QString& extension = ".jpg");
QString cropName(const QString& objectId, const QString& extension = ".jpg");

/// Keeps the main photo of each listed member, and a square crop of it, in the caches directory. A photo
/// that is cached whole is never fetched again.
class PhotoCache {
public:
    PhotoCache(platform::Device& device, platform::HttpClient& http, SharedState& state);

    /// At start-up: fetches the photos that are neither shipped nor cached, after a wait, and sets
    /// `downloadcomplete` when the last has come or failed, or when none has come for a long while.
    void queueDownloads();

    /// Fetches the photos that are not cached, at once and without anyone waiting for them.
    void refreashPhoto();

    /// Crops one cached photo that has no crop, the list's first, counting the crops under way as made; sets
    /// `cropcomplete` once all have one. The crops are made on the decoding threads, a few at a time, and a
    /// call that comes when those are all busy waits for one of them.
    void cropPhotos();

    /// Calls back once no crop is under way or asked for, at once when none is.
    void afterCrops(const platform::Lifetime& owner, platform::Callback callback);

private:
    void inspectCache();
    void download(const UserRecord& member, std::function<void(bool succeeded)> onDone = {});
    void giveUpWaitingAfter(platform::Duration time);
    void requestCrop(const QString& objectId);
    void crop(const QString& objectId);
    void recordCrop(const QString& objectId, bool succeeded);
    void tellWhenCropped();
    bool isEveryoneCropped() const;
    QString cachePath(const QString& name) const;
    bool isCached(const QString& objectId) const;

    platform::Device& device;
    platform::HttpClient& http;
    SharedState& state;
    /// The objectIds whose photo waits for its crop, those whose crop is being made, and those that have both
    /// files, so that the walk of the list for each crop does not ask the file system.
    QSet<QString> uncropped;
    QSet<QString> cropping;
    QSet<QString> cropped;
    /// The calls that are asked for, and those that came while the most crops were under way.
    int dueCalls = 0;
    int heldCalls = 0;
    std::vector<std::pair<platform::Lifetime::Watch, platform::Callback>> cropWaiters;
    /// A call found nothing left to crop but what was under way.
    bool isCompletionDue = false;
    /// Owns the completion of the look at the cache's files, and lasts until that has run, so that a look is
    /// under way while it lasts. A later look ends an earlier one.
    platform::Lifetime inspection;
    int pendingDownloads = 0;
    platform::Lifetime waiting;
    platform::Lifetime lifetime;
    /// Ends first, so that no crop outlives the cache.
    platform::BackgroundWork crops{device.pool};
};

} // namespace core
