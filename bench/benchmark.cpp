/*
 * Fills local services with made-up members and times the app's start among them, each launch in a
 * child process. Each class owns a temporary folder and services whose members are added once, in
 * its constructor. Its measuring methods then write the settings file, mark the terms as accepted
 * and launch. What a launch caches stays in a folder named after the device, so a device's first
 * start is cold and its later ones are warm.
 */
#include "bench/benchmark.h"

#include "bench/app_process.h"
#include "bench/hostile_text.h"
#include "bench/references.h"
#include "core/fields.h"
#include "core/photo.h"
#include "core/user.h"
#include "platform/display/image_file.h"
#include "services/samples/laborious.h"
#include "services/samples/portrait.h"
#include "services/samples/sample_members.h"

#include <QThreadPool>

namespace bench {

using namespace platform;
using services::Store;

namespace {

constexpr int memberCount = core::listingLimit;
constexpr QSize photoSize(1200, 1600);
constexpr int costlyStartMembers = 60;

void addMembers(services::LocalServices& local)
{
    // Sized before the painters start, so that the vector never moves while they run. Each task
    // writes only the element of its own seed, which needs no lock.
    std::vector<QByteArray> photos(memberCount);
    QThreadPool painters;
    for (int seed = 0; seed < memberCount; ++seed)
        painters.start([&photos, seed] { photos[seed] = services::portraitJpeg(seed, photoSize); });
    // The photos are read below, so every painter has to be done by here.
    painters.waitForDone();

    local.store().transaction([&] {
        for (int seed = 0; seed < memberCount; ++seed) {
            QJsonObject profile = services::sampleProfile(seed);
            profile["photo1"] = local.backend().addPhoto(photos[seed]);
            local.store().addUser(profile);
        }
    });
}

/// The JPEG whose decoder goes over its pixels the most times that the app lets into its photo cache.
QByteArray costliestAdmittedJpeg()
{
    // Doubling finds a size that is refused, then halving closes in on the border. Throughout,
    // refused has failed the test or is about to be tested, and admitted has passed it or is still
    // 0. If 5 were the largest admitted, doubling would stop at 8, and the middles 4, 6 and 5
    // would leave admitted at 5 and refused at 6.
    int admitted = 0;
    int refused = 1;
    while (isImage(services::laboriousJpeg(refused)))
        refused *= 2;
    while (refused - admitted > 1) {
        const int middle = (admitted + refused) / 2;
        (isImage(services::laboriousJpeg(middle)) ? admitted : refused) = middle;
    }
    return services::laboriousJpeg(admitted);
}

/// The costly photo is in the middle of the list, so that crops come before it and after it.
void addCostlyMembers(services::LocalServices& local)
{
    local.store().transaction([&] {
        for (int seed = 0; seed < costlyStartMembers; ++seed) {
            QJsonObject profile = services::sampleProfile(seed);
            // The search for the costly photo runs once, for seed 30 of 0 to 59, as the other
            // seeds never evaluate that branch.
            profile["photo1"] = local.backend().addPhoto(seed == costlyStartMembers / 2
                                                             ? costliestAdmittedJpeg()
                                                             : services::portraitJpeg(seed, photoSize));
            local.store().addUser(profile);
        }
    });
}

/// Every text at its limit in the backends' table, counted as they count it, but for the photo's address.
void addFullRecords(services::LocalServices& local)
{
    const QString photo = local.backend().addPhoto(services::portraitJpeg(0, photoSize));
    const QJsonObject limits = core::fieldTable("profile");
    local.store().transaction([&] {
        for (int seed = 0; seed < memberCount; ++seed) {
            QJsonObject profile;
            // This fills every field of the table, so the username and the photo have to be set
            // after it or they would be overwritten.
            for (auto field = limits.begin(); field != limits.end(); ++field)
                profile[field.key()] = atTheLimit("x", "profile", field.key());
            const QString address = QString("%1@example.test").arg(seed);
            // The address keeps the usernames distinct, and the padding brings each to exactly the
            // sign-up limit. With a limit of 100, seed 7 has an address of 14 characters and gets
            // 86 letters in front.
            profile["username"] =
                QString(core::fieldTable("signUp")["username"].toInt() - address.size(), 'x') + address;
            profile["photo1"] = photo;
            local.store().addUser(profile);
        }
    });
}

/// Until they are accepted, the terms cover the grid.
void acceptTerms(const Directories& directories)
{
    const Console console;
    KeyValueStore appdata(directories.stores + "/appdata.json", console);
    appdata.storeFlag("REGISTERED", true);
    // The app that looks for the flag is another process, so it must be on disk before the launch.
    appdata.save();
}

/// Starts the app on a device of a name, whose folder is kept from one start to the next.
AppFigures startIn(const QTemporaryDir& folder, services::LocalServices& local, const QString& device)
{
    const Directories directories = Directories::inFolder(folder.filePath(device));
    const QString settingsFile = folder.filePath("settings.ini");
    local.writeSettings(settingsFile);
    acceptTerms(directories);
    return launchApp({device, directories.data, settingsFile});
}

QList<Cell> cellsOf(Store& store, const Directories& directories)
{
    QList<Cell> cells;
    for (const QJsonObject& member : store.list(Store::userClass)) {
        const QString objectId = member["objectId"].toString();
        // Prepending turns the store's order round: the member listed last becomes the first cell.
        cells.prepend({.name = member["displayname"].toString(),
                       .photoPath = directories.pathForFile(core::photoName(objectId), BaseDirectory::Caches),
                       .cropPath = directories.pathForFile(core::cropName(objectId), BaseDirectory::Caches)});
    }
    return cells;
}

} // namespace

// The folder is declared before the services, so it exists when they take its path and is removed
// only after they are gone.
CostlyStart::CostlyStart() : local({.dataDir = folder.path()})
{
    addCostlyMembers(local);
}

AppFigures CostlyStart::measure(const QString& device)
{
    return startIn(folder, local, device);
}

FullRecordsStart::FullRecordsStart() : local({.dataDir = folder.path()})
{
    addFullRecords(local);
}

AppFigures FullRecordsStart::measure(const QString& device)
{
    return startIn(folder, local, device);
}

Benchmark::Benchmark() : local({.dataDir = folder.path()})
{
    addMembers(local);
}

DeviceFigures Benchmark::measure(const QString& device)
{
    // An unknown device name throws here, before anything is written or launched.
    const DeviceFacts facts = DeviceFacts::named(device).value();
    const Directories directories = Directories::inFolder(folder.filePath(device));
    // These are only paths. On a device's first measurement the files come with the first launch
    // below.
    const QList<Cell> cells = cellsOf(local.store(), directories);
    const QString settingsFile = folder.filePath("settings.ini");
    local.writeSettings(settingsFile);
    acceptTerms(directories);

    // A braced list is evaluated from left to right, and the order matters: the first launch fills
    // the cache, the warm one finds it full, and the references come last, when the photos they
    // need are there. Moving an entry would change what the others measure.
    return {.device = device,
            .firstLaunch = launchApp({device, directories.data, settingsFile, true}),
            .warmLaunch = launchApp({device, directories.data, settingsFile}),
            .costlyLaunch = costlyStart.measure(device),
            .bareCropsMs = timeBareCrops(facts, cells, directories.temporary),
            .bareFrames = timeBareScroll(facts, cells)};
}

AppFigures Benchmark::measureWarmStart(const QString& device)
{
    startIn(folder, local, device);
    return startIn(folder, local, device);
}

} // namespace bench
