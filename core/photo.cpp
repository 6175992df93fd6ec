#include "core/photo.h"

#include "platform/display/image_file.h"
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

/// On a decoding thread: saves the photo's centre square, at most as wide as the content area, at the
/// device's density. A photo that does not load is removed, to be fetched again at the next launch.
bool makeCrop(const QString& photoPath, const QString& cropPath, int contentWidth, double pixelsPerUnit)
{
    QImage square;
    if (const auto photo = ImageFile::open(photoPath)) {
        const int side = std::min({photo->size.width(), photo->size.height(), contentWidth});
        const int pixels = std::max(1, qRound(side * pixelsPerUnit));
        square = photo->decode({pixels, pixels}, Fit::Cover);
    }

    if (square.isNull()) {
        QFile::remove(photoPath);
        return false;
    }
    const auto jpeg = toJpeg(square);
    return jpeg && writeCacheFile(cropPath, *jpeg);
}

/// What the cache holds of one member.
enum class Cached { NoPhoto, NoCrop, Whole, Damaged };

/// On a decoding thread: looks at each member's files. Whether a photo without a crop loads is found out by
/// cropping it.
std::vector<Cached> inspectFiles(const Directories& directories, const QStringList& objectIds)
{
    const auto cachePath = [&](const QString& name) {
        return directories.pathForFile(name, BaseDirectory::Caches);
    };
    std::vector<Cached> found;
    found.reserve(objectIds.size());
    for (const QString& objectId : objectIds) {
        const QString photoPath = cachePath(photoName(objectId));
        if (!QFile::exists(photoPath))
            found.push_back(Cached::NoPhoto);
        else if (!ImageFile::open(cachePath(cropName(objectId))))
            found.push_back(Cached::NoCrop);
        else
            found.push_back(isWholeImage(photoPath) ? Cached::Whole : Cached::Damaged);
    }
    return found;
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
    // Nothing is looked at before the directory has come.
    inspection.end();
}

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

/// Makes the crops that are missing or do not load, and fetches the photos that are no longer whole. The
/// files are looked at on a decoding thread, since a full cache holds two for each member.
void PhotoCache::inspectCache()
{
    cropped.clear();
    inspection.restart();
    const QList<UserRecord> members = state.APPUSERDATA.results;
    QStringList objectIds;
    objectIds.reserve(members.size());
    for (const UserRecord& member : members)
        objectIds << member.objectId;

    crops.run<std::vector<Cached>>(
        inspection,
        [directories = device.directories, objectIds] { return inspectFiles(directories, objectIds); },
        [this, members](const std::vector<Cached>& found) {
            inspection.end();
            for (qsizetype index = 0; index < members.size(); ++index) {
                const UserRecord& member = members[index];
                // A photo that came meanwhile has been seen to.
                if (uncropped.contains(member.objectId) || cropping.contains(member.objectId) ||
                    cropped.contains(member.objectId))
                    continue;
                if (found[index] == Cached::NoCrop)
                    requestCrop(member.objectId);
                else if (found[index] == Cached::Whole)
                    cropped << member.objectId;
                else if (found[index] == Cached::Damaged && hasPhotoAddress(member))
                    download(member);
            }
            tellWhenCropped();
        });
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
    if (!cropping.contains(objectId))
        uncropped << objectId;
    ++dueCalls;
    device.loop.after(lifetime, cropDelay, [this] {
        --dueCalls;
        cropPhotos();
        tellWhenCropped();
    });
}

void PhotoCache::afterCrops(const Lifetime& owner, Callback callback)
{
    cropWaiters.emplace_back(owner.watch(), std::move(callback));
    tellWhenCropped();
}

void PhotoCache::tellWhenCropped()
{
    if (inspection.isAlive() || dueCalls > 0 || heldCalls > 0 || !cropping.isEmpty())
        return;
    for (const auto& [owner, callback] : std::exchange(cropWaiters, {})) {
        if (owner.isAlive())
            callback();
    }
}

void PhotoCache::cropPhotos()
{
    // Each holds a photo and its crop, so this bounds the memory that cropping takes.
    if (cropping.size() >= crops.threadCount()) {
        ++heldCalls;
        return;
    }

    bool isComplete = true;
    for (const UserRecord& member : std::as_const(state.APPUSERDATA.results)) {
        if (uncropped.contains(member.objectId))
            return crop(member.objectId);
        isComplete = isComplete && (cropped.contains(member.objectId) || cropping.contains(member.objectId));
    }
    if (isComplete && cropping.isEmpty())
        state.cropcomplete = true;
    else if (isComplete)
        isCompletionDue = true;

    // A search may have taken members off the list for the time being.
    if (!uncropped.isEmpty())
        crop(QString(*uncropped.begin()));
}

bool PhotoCache::isEveryoneCropped() const
{
    return std::ranges::all_of(state.APPUSERDATA.results, [this](const UserRecord& member) {
        return cropped.contains(member.objectId);
    });
}

void PhotoCache::crop(const QString& objectId)
{
    uncropped.remove(objectId);
    cropping << objectId;
    const int contentWidth = device.facts.contentArea().width();
    const double pixelsPerUnit = device.facts.pixelsPerUnit();
    crops.run<bool>(
        lifetime,
        [photoPath = cachePath(photoName(objectId)), cropPath = cachePath(cropName(objectId)), contentWidth,
         pixelsPerUnit] { return makeCrop(photoPath, cropPath, contentWidth, pixelsPerUnit); },
        [this, objectId](bool succeeded) { recordCrop(objectId, succeeded); });
}

void PhotoCache::recordCrop(const QString& objectId, bool succeeded)
{
    cropping.remove(objectId);
    if (succeeded)
        cropped << objectId;
    if (cropping.isEmpty() && std::exchange(isCompletionDue, false))
        state.cropcomplete = state.cropcomplete || isEveryoneCropped();
    if (heldCalls > 0) {
        --heldCalls;
        cropPhotos();
    }
    tellWhenCropped();
}

} // namespace core
