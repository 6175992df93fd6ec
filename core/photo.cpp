#include "core/photo.h"

#include "platform/storage/files.h"

#include <QFile>

namespace core {

using namespace platform;
using namespace std::chrono_literals;

namespace {

constexpr Duration downloadDelay = 3000ms;
constexpr Duration cropDelay = 300ms;
/// Lets the loading screen come first, which then has time to spare for reading every cached file.
constexpr Duration inspectionDelay = 100ms;
constexpr Duration longestWaitForAPhoto = 30s;

bool hasPhotoAddress(const UserRecord& member)
{
    return member.photo1 && member.photo1->size() > 1;
}

} // namespace

QString photoName(const QString& objectId, const QString& extension)
{
    return objectId + ".1" + extension;
}

QString cropName(const QString& objectId, const QString& extension)
{
    return objectId + ".1cropped" + extension;
}

PhotoCache::PhotoCache(Device& device, HttpClient& http, SharedState& state)
    : device(device), http(http), state(state)
{}

QString PhotoCache::cachePath(const QString& name) const
{
    return device.directories.pathForFile(name, BaseDirectory::Caches);
}

bool PhotoCache::isCached(const QString& objectId) const
{
    return QFile::exists(cachePath(photoName(objectId)));
}

void PhotoCache::queueDownloads()
{
    const auto onDone = [this](bool succeeded) {
        if (--pendingDownloads == 0)
            state.downloadcomplete = true;
        if (succeeded)
            giveUpWaitingAfter(longestWaitForAPhoto);
        else
            device.console.print("Network error - download of image failed");
    };

    for (const UserRecord& member : std::as_const(state.APPUSERDATA.results)) {
        if (hasPhotoAddress(member) && !isCached(member.objectId) &&
            !ImageFile::open(device.stage.resourcePath(photoName(member.objectId)))) {
            ++pendingDownloads;
            device.loop.after(lifetime, downloadDelay, [this, member, onDone] { download(member, onDone); });
        }
    }
    if (pendingDownloads == 0)
        state.downloadcomplete = true;
    else
        giveUpWaitingAfter(downloadDelay + longestWaitForAPhoto);
    device.loop.after(lifetime, inspectionDelay, [this] { inspectCache(); });
}

void PhotoCache::giveUpWaitingAfter(Duration time)
{
    waiting.restart();
    device.loop.after(waiting, time, [this] { state.downloadcomplete = true; });
}

void PhotoCache::refreashPhoto()
{
    for (const UserRecord& member : std::as_const(state.APPUSERDATA.results)) {
        if (hasPhotoAddress(member) && !isCached(member.objectId))
            download(member);
    }
    inspectCache();
    state.downloadcomplete = true;
}

/// Makes the crops that are missing or do not load, and fetches the photos that are no longer whole.
void PhotoCache::inspectCache()
{
    cropped.clear();
    for (const UserRecord& member : std::as_const(state.APPUSERDATA.results)) {
        const QString& objectId = member.objectId;
        if (!isCached(objectId))
            continue;

        // Whether a photo without a crop loads is found out by cropping it.
        if (!ImageFile::open(cachePath(cropName(objectId))))
            requestCrop(objectId);
        else if (isWholeImage(cachePath(photoName(objectId))))
            cropped << objectId;
        else if (hasPhotoAddress(member))
            download(member);
    }
}

void PhotoCache::download(const UserRecord& member, std::function<void(bool)> onDone)
{
    const QString objectId = member.objectId;
    http.download(lifetime,
                  {.url = QUrl(*member.photo1), .path = cachePath(photoName(objectId)), .accepts = isImage},
                  [this, objectId, onDone = std::move(onDone)](bool succeeded) {
                      if (onDone)
                          onDone(succeeded);
                      if (succeeded)
                          requestCrop(objectId);
                  });
}

void PhotoCache::requestCrop(const QString& objectId)
{
    uncropped << objectId;
    device.loop.after(lifetime, cropDelay, [this] { cropPhotos(); });
}

void PhotoCache::cropPhotos()
{
    bool isComplete = true;
    for (const UserRecord& member : std::as_const(state.APPUSERDATA.results)) {
        if (uncropped.contains(member.objectId))
            return crop(member.objectId);
        isComplete = isComplete && cropped.contains(member.objectId);
    }
    state.cropcomplete = state.cropcomplete || isComplete;

    // A search may have taken members off the list for the time being.
    if (!uncropped.isEmpty())
        crop(QString(*uncropped.begin()));
}

void PhotoCache::crop(const QString& objectId)
{
    uncropped.remove(objectId);
    const QString path = cachePath(photoName(objectId));
    QImage square;
    if (const auto photo = ImageFile::open(path)) {
        const int side =
            std::min({photo->size.width(), photo->size.height(), device.facts.contentArea().width()});
        const int pixels = std::max(1, qRound(side * device.facts.pixelsPerUnit()));
        square = photo->decode({pixels, pixels}, Fit::Cover);
    }

    // A photo that does not load is fetched again at the next launch.
    if (square.isNull())
        QFile::remove(path);
    else if (const auto jpeg = toJpeg(square); jpeg && writeCacheFile(cachePath(cropName(objectId)), *jpeg))
        cropped << objectId;
}

} // namespace core
