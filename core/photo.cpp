#include "core/photo.h"

#include "platform/storage/files.h"

#include <QDir>

namespace core {

using namespace platform;
using namespace std::chrono_literals;

namespace {

constexpr Duration downloadDelay = 3000ms;
constexpr Duration cropDelay = 300ms;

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
{
    for (const QString& name : QDir(device.directories.caches).entryList(QDir::Files, QDir::Unsorted)) {
        const QString objectId = name.section('.', 0, 0);
        if (name == photoName(objectId))
            cached << objectId;
        // A crop that a loss of power has left empty is made again.
        else if (name == cropName(objectId) && QFileInfo(cachePath(name)).size() > 0)
            cropped << objectId;
    }
}

QString PhotoCache::cachePath(const QString& name) const
{
    return device.directories.pathForFile(name, BaseDirectory::Caches);
}

void PhotoCache::queueDownloads()
{
    const auto onDone = [this](bool succeeded) {
        if (--pendingDownloads == 0)
            state.downloadcomplete = true;
        if (!succeeded)
            device.console.print("Network error - download of image failed");
    };

    for (const UserRecord& member : std::as_const(state.APPUSERDATA.results)) {
        if (cached.contains(member.objectId)) {
            // An earlier run may have ended between the download and the crop.
            if (!cropped.contains(member.objectId))
                requestCrop(member.objectId);
        } else if (hasPhotoAddress(member) &&
                   !ImageFile::open(device.stage.resourcePath(photoName(member.objectId)))) {
            ++pendingDownloads;
            device.loop.after(lifetime, downloadDelay, [this, member, onDone] { download(member, onDone); });
        }
    }
    if (pendingDownloads == 0)
        state.downloadcomplete = true;
}

void PhotoCache::refreashPhoto()
{
    for (const UserRecord& member : std::as_const(state.APPUSERDATA.results)) {
        if (hasPhotoAddress(member) && !cached.contains(member.objectId))
            download(member);
    }
    state.downloadcomplete = true;
}

void PhotoCache::download(const UserRecord& member, std::function<void(bool)> onDone)
{
    const QString objectId = member.objectId;
    http.download(lifetime,
                  {.url = QUrl(*member.photo1), .path = cachePath(photoName(objectId)), .accepts = isImage},
                  [this, objectId, onDone = std::move(onDone)](bool succeeded) {
                      if (onDone)
                          onDone(succeeded);
                      if (succeeded) {
                          cached << objectId;
                          requestCrop(objectId);
                      }
                  });
}

void PhotoCache::requestCrop(const QString& objectId)
{
    device.loop.after(lifetime, cropDelay, [this, objectId] {
        // A search may have taken the member off the list for the time being.
        if (std::ranges::count(state.APPUSERDATA.results, objectId, &UserRecord::objectId) > 0)
            cropPhotos();
        else
            crop(objectId);
    });
}

void PhotoCache::cropPhotos()
{
    bool isComplete = true;
    for (const UserRecord& member : std::as_const(state.APPUSERDATA.results)) {
        if (!cached.contains(member.objectId)) {
            isComplete = false;
        } else if (!cropped.contains(member.objectId)) {
            if (crop(member.objectId))
                return;
            isComplete = false;
        }
    }
    state.cropcomplete = state.cropcomplete || isComplete;
}

bool PhotoCache::crop(const QString& objectId)
{
    const QString path = cachePath(photoName(objectId));
    QImage square;
    if (const auto photo = ImageFile::open(path)) {
        const int side =
            std::min({photo->size.width(), photo->size.height(), device.facts.contentArea().width()});
        const int pixels = std::max(1, qRound(side * device.facts.pixelsPerUnit()));
        square = photo->decode({pixels, pixels}, Fit::Cover);
    }

    if (const auto jpeg = toJpeg(square); jpeg && writeCacheFile(cachePath(cropName(objectId)), *jpeg)) {
        cropped << objectId;
        return true;
    }
    // Passed over for the rest of this run. A photo that does not load is fetched again at the next launch.
    cached.remove(objectId);
    if (square.isNull())
        QFile::remove(path);
    return false;
}

} // namespace core
