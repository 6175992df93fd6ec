/*
 * Follows member photos from download through cropping to the main screen, including photos that
 * are damaged, stalled or already cached. A photo is written to the caches directory first, and
 * its crop is made from it on the decoding threads, so the tests can hold those threads to stop
 * the app between the two steps. Time is simulated, and many checks depend on when downloads,
 * polls and the hand-over from the loading screen fall. Tests that start a second copy pass on the
 * first one's folder, which carries the cached files over.
 */
#include "tests/support/app_test.h"

#include <QBuffer>
#include <QImageWriter>
#include <QPainter>

using namespace platform;
using namespace testing;
using namespace tests;

namespace {

/// A black photo whose central square is white, but for a red mark in that square's top left corner.
QByteArray markedPhoto(QSize size, QImageIOHandler::Transformation orientation)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::black);
    const double side = std::min(size.width(), size.height());
    // The square's side is the photo's shorter side, so a correct crop shows no black at all,
    // while a crop that is off centre does.
    const QRectF centre = boxAt(anchor::centre, QRectF(image.rect()).center(), square(side));
    {
        QPainter painter(&image);
        painter.fillRect(centre, Qt::white);
        painter.fillRect(QRectF(centre.topLeft(), square(side / 4)), Qt::red);
    }
    QBuffer buffer;
    QImageWriter writer(&buffer, "JPEG");
    // This records the orientation in the file and leaves the pixels as painted, so a reader has
    // to turn the image itself.
    writer.setTransformation(orientation);
    writer.write(image);
    return buffer.data();
}

/// The start of a JPEG that claims to be 60000 pixels wide and high.
QByteArray absurdPhoto()
{
    QByteArray bytes = jpeg({16, 16});
    // In a JPEG frame header the height and width follow five bytes after the start of the marker:
    // two for the marker, two for the length and one for the precision. The hexadecimal value ea60
    // is 60000.
    return bytes.replace(bytes.indexOf("\xff\xc0") + 5, 4, "\xea\x60\xea\x60");
}

using PhotoCache = AppTest;

TEST_F(PhotoCache, CropsTheUprightCentreSquareAtTheDevicesDensity)
{
    const struct {
        QString device;
        QSize photo;
        QImageIOHandler::Transformation orientation;
        // The crop's side is the photo's shorter side unless the device's limit is smaller. On the
        // iphone 480 stays 480, while 960 comes down to 640.
        int side;
    } cases[] = {{"iphone", {480, 640}, QImageIOHandler::TransformationNone, 480},
                 {"iphone", {960, 1200}, QImageIOHandler::TransformationNone, 640},
                 {"ipad", {2000, 1000}, QImageIOHandler::TransformationNone, 1000},
                 {"android:1200x1800", {400, 600}, QImageIOHandler::TransformationNone, 600},
                 {"iphone", {1200, 900}, QImageIOHandler::TransformationRotate90, 640}};

    for (const auto& [device, photo, orientation, side] : cases) {
        SCOPED_TRACE(side);
        answerDirectory(
            {QJsonObject{{"objectId", "bob"}, {"photo1", services.upload(markedPhoto(photo, orientation))}}});
        const auto copy = launch({.device = device});

        const QImage crop(copy.cachePath("bob.1cropped.jpg"));
        ASSERT_EQ(crop.size(), QSize(side, side));
        // Samples lie 2% in from the edges, clear of the border. For a side of 640 that is pixel
        // 12 and pixel 628, and the mark covers the first 160.
        const int near = side / 50;
        const int far = side - near;
        const bool isTurned = orientation != QImageIOHandler::TransformationNone;
        // A quarter turn clockwise takes the mark from the top left corner to the top right.
        const QColor mark = crop.pixelColor(isTurned ? far : near, near);
        // The thresholds leave room for JPEG's losses, which keep pure red and white from coming
        // back exactly.
        EXPECT_GT(mark.red() - mark.green(), 200);
        // White in both lower corners shows that none of the black surroundings got into the crop.
        EXPECT_GT(crop.pixelColor(far, far).lightness(), 240);
        EXPECT_GT(crop.pixelColor(near, far).lightness(), 240);
    }
}

TEST_F(PhotoCache, ABadPhotoLeavesNoFileAndHoldsNobodyUp)
{
    const QString good = addMember("good");
    addMember("page", {{"photo1", services.upload("<html>Not here</html>")}});
    addMember("absurd", {{"photo1", services.upload(absurdPhoto())}});
    addMember("laborious", {{"photo1", services.upload(laboriousJpeg())}});
    addMember("short", {{"photo1", services.upload(jpeg({600, 800}).chopped(2000))}});
    addMember("missing", {{"photo1", photoUrl() + ".gone"}});
    // An address that is no web address has to fail like the others, without a file of this
    // machine being read into the cache.
    addMember("local", {{"photo1", "file:///etc/hostname"}});
    const QString slow = services.upload(jpeg({10, 10}));
    addMember("slow", {{"photo1", slow}});
    // Stalls this one photo by its own path, so the launch must get past a download that never
    // answers.
    services.every("GET", QUrl(slow).path()).stall();

    const auto copy = launch();

    EXPECT_THAT(QDir(copy.device().directories.caches).entryList(QDir::Files),
                UnorderedElementsAre(good + ".1.jpg", good + ".1cropped.jpg"));
    // Seven of the eight members have a bad photo. Each logs one failure and shows the placeholder
    // picture.
    EXPECT_EQ(copy.console.count("Network error - download of image failed"), 7);
    EXPECT_EQ(copy.visibleImages().count("images/image1.png"), 7);
}

TEST_F(PhotoCache, ALaunchCropsWhatLacksItsCropAndDropsWhatDoesNotLoad)
{
    const QString uncropped = addMember("bob");
    const QString damaged = addMember("cat");
    const QString emptied = addMember("dan");
    // Shared ownership keeps the folder alive after the first copy has ended, so the next launch
    // finds its files.
    std::shared_ptr<QTemporaryDir> folder;
    {
        const auto first = launch();
        folder = first.folder();
        // Three kinds of damage: Bob lacks just his crop, Cat lacks hers and has an unreadable
        // photo, and Dan has an empty crop beside a good photo.
        QFile::remove(first.cachePath(uncropped + ".1cropped.jpg"));
        QFile::remove(first.cachePath(damaged + ".1cropped.jpg"));
        writeBytes(first.cachePath(damaged + ".1.jpg"), "rubbish");
        writeBytes(first.cachePath(emptied + ".1cropped.jpg"), {});
    }
    services.clearLog();

    EXPECT_THAT(
        launch({.folder = folder}).visibleImages(),
        IsSupersetOf<QString>({uncropped + ".1cropped.jpg", emptied + ".1cropped.jpg", "images/image1.png"}));
    // Bob's and Dan's crops are made again from their cached photos. Cat's photo is discarded, but
    // not fetched again until the next launch.
    EXPECT_THAT(services.requests("GET", "/1/files"), IsEmpty());

    const auto third = launch({.folder = folder});
    EXPECT_TRUE(third.sees(damaged + ".1cropped.jpg"));
    EXPECT_THAT(services.requests("GET", "/1/files"), SizeIs(1));

    // With each crop in place there is nothing to make, and the call marks the cropping as
    // complete.
    third.app().photo.cropPhotos();
    EXPECT_TRUE(third.state().cropcomplete);
}

TEST_F(PhotoCache, ALaunchReplacesWhatIsDamagedAndNothingElse)
{
    // The extra bytes after the end of the image must not make a photo count as damaged, or it
    // would be downloaded at each start.
    const QByteArray photo = jpeg({600, 800}) + "a phone's notes";
    const QString bob = addMember("bob", {{"photo1", services.upload(photo)}});
    const auto folder = launch().folder();
    const QString photoPath = folder->filePath("caches/" + core::photoName(bob));
    const QString cropPath = folder->filePath("caches/" + core::cropName(bob));
    const QByteArray crop = readBytes(cropPath).value();

    const struct {
        const char* name;
        QByteArray photo;
        QByteArray crop;
        int downloads;
    } cases[] = {{"an emptied photo", "", crop, 1},
                 {"a photo cut short, and its grey crop", photo.chopped(2000), jpeg({600, 600}, Qt::gray), 1},
                 {"a crop cut short", photo, crop.chopped(2000), 0},
                 {"a crop without its header", photo, QByteArray(crop).remove(20, 500), 0}};

    for (const auto& damage : cases) {
        SCOPED_TRACE(damage.name);
        writeBytes(photoPath, damage.photo);
        writeBytes(cropPath, damage.crop);
        services.clearLog();

        EXPECT_TRUE(launch({.folder = folder}).sees(core::cropName(bob)));
        // Compares the bytes inside EXPECT_TRUE, so a failure does not print two whole images. The
        // new crop must match the first one exactly.
        EXPECT_TRUE(readBytes(photoPath) == photo && readBytes(cropPath) == crop);
        EXPECT_THAT(services.requests("GET", "/1/files"), SizeIs(damage.downloads));
    }
}

TEST_F(PhotoCache, AStartLooksAtTheCachedFilesOnTheDecodingThreadsAndHandsOverOnceItHas)
{
    const QString bob = addMember("bob");
    const QString cat = addMember("cat");
    const auto folder = launch().folder();
    // With every photo cached whole, nothing but the look itself is left to wait for. A crop that is taken
    // away while the look waits for a thread is found missing, and made.
    for (const bool isCropTakenAway : {false, true}) {
        SCOPED_TRACE(isCropTakenAway ? "a crop taken away" : "every photo cached");
        auto copy = launch({.folder = folder, .waitsForScene = false});
        // The directory is decoded on the same threads. Holding them before it has arrived would
        // stop that step instead of the look at the cached files.
        while (copy.state().APPUSERDATA.results.isEmpty())
            copy.wait(10ms);
        copy.holdDecodingThreads();

        copy.wait(2s);
        if (isCropTakenAway)
            QFile::remove(copy.cachePath(core::cropName(bob)));
        EXPECT_TRUE(copy.sees("Loading profiles... this may take a minute or two"));

        copy.releaseDecodingThreads();
        copy.wait(2s);
        EXPECT_TRUE(copy.sees("images/Home_Menu.png"));
        EXPECT_TRUE(ImageFile::open(copy.cachePath(core::cropName(bob))));
        EXPECT_THAT(copy.visibleImages(), IsSupersetOf({core::cropName(bob), core::cropName(cat)}));
    }
}

TEST_F(PhotoCache, ARefreshGoesByWhatIsInTheCachesDirectoryNow)
{
    // Bob's files are about to vanish, so he needs a download. Dan's address leads nowhere, but a
    // photo will be put in his place in the cache, so he needs only a crop.
    const QString lost = addMember("bob");
    addMember("cat");
    const QString found = addMember("dan", {{"photo1", photoUrl() + ".gone"}});
    auto copy = launch();
    QFile::remove(copy.cachePath(core::photoName(lost)));
    QFile::remove(copy.cachePath(core::cropName(lost)));
    writeBytes(copy.cachePath(core::photoName(found)), jpeg({60, 80}));
    services.clearLog();

    copy.app().photo.refreashPhoto();
    copy.wait(1s);

    EXPECT_THAT(services.requests("GET", "/1/files"), SizeIs(1));
    // A photo and a crop for each of the three members.
    EXPECT_THAT(QDir(copy.device().directories.caches).entryList(QDir::Files), SizeIs(6));
}

TEST_F(PhotoCache, ThirtySecondsWithoutAPhotoEndTheWaitAndTheRestArriveBehindTheMainScreen)
{
    for (int index = 0; index < 26; ++index)
        addMember("member" + QString::number(index));
    services.every("GET", "/1/files").stall();
    auto copy = launch({.waitsForScene = false});

    // One photo arrives after 10 s. The others of the host's six at a time are given up after ten silent
    // seconds each, which are no arrivals, so that by 40 s nineteen have failed and six are under way.
    copy.wait(10s);
    services.release();
    copy.wait(29'900ms);
    // At 39.9 s the single arrival is 29.9 s old, just inside the limit. The wait that follows
    // passes the thirty seconds and leaves time for the hand-over.
    EXPECT_FALSE(copy.state().downloadcomplete);
    copy.wait(1500ms);
    EXPECT_TRUE(copy.sees("images/Home_Menu.png"));

    // The six, and the last, which was waiting for its turn.
    services.clearFaults();
    services.releaseAll();
    copy.wait(1s);
    EXPECT_THAT(QDir(copy.device().directories.caches).entryList({"*cropped.jpg"}), SizeIs(8));
}

TEST_F(PhotoCache, APhotoThatArrivesWhileASearchHidesItsMemberIsCropped)
{
    addMember("ann", {{"gender", "Female"}});
    auto ann = launch();
    // Added after the launch, so Bob is first seen in the directory that the log-in fetches, and
    // his photo is the one stalled below.
    const QString bob = addMember("bob");
    services.next("GET", "/1/files").stall();
    ann.logIn("ann");
    ann.tap("images/Home_Search.png");
    ann.flipFilter();
    ann.tap("Gender");
    ann.tap("Female");
    ann.tap("CLOSE");

    // The filter now shows women only, which hides Bob, and his photo arrives at this point.
    services.release();
    ann.wait(1s);
    EXPECT_TRUE(ImageFile::open(ann.cachePath(bob + ".1cropped.jpg")));
}

TEST_F(PhotoCache, CropsUnderWayCountAsMadeButCompleteNothingUntilTheyAreDone)
{
    addMember("bob");
    addMember("cat");
    auto copy = launch({.waitsForScene = false});
    // The directory comes first, and is written before the threads are held.
    copy.wait(1s);
    copy.holdDecodingThreads();

    // Two downloads at 3 s ask for two crops at 3.3 s, each of another photo. A third call finds nothing to
    // crop but what is under way.
    copy.wait(2500ms);
    EXPECT_EQ(copy.decodingWork(), 2);
    copy.app().photo.cropPhotos();
    // Still two: the extra call must not queue a second crop of a photo that is already being
    // worked on.
    EXPECT_EQ(copy.decodingWork(), 2);
    EXPECT_FALSE(copy.state().cropcomplete);

    copy.releaseDecodingThreads();
    // No time passes between the release and this check, so the release itself has to see the
    // queued crops through.
    EXPECT_THAT(QDir(copy.device().directories.caches).entryList({"*cropped.jpg"}), SizeIs(2));
    EXPECT_TRUE(copy.state().cropcomplete);
}

TEST_F(PhotoCache, TheLoadingScreenHandsOverOnceTheCropsUnderWayAreMade)
{
    addMember("bob");
    const QString late = services.upload(jpeg({60, 80}));
    addMember("cat", {{"photo1", late}});
    // Stalls Cat's photo alone. Bob's arrives as usual and gives the held threads a crop to wait
    // on.
    services.every("GET", QUrl(late).path()).stall();
    auto copy = launch({.waitsForScene = false});
    // The directory is built on the threads too.
    while (copy.state().APPUSERDATA.results.isEmpty())
        copy.wait(10ms);
    copy.holdDecodingThreads();

    // The last photo comes at 5 s, and the poll sees that at 5.05 s, while the crops are under way.
    copy.wait(5s);
    services.clearFaults();
    services.release();
    copy.wait(1s);
    // The downloads are finished, but the loading screen stays: it leaves only when the crops are
    // made as well.
    EXPECT_TRUE(copy.state().downloadcomplete);
    EXPECT_TRUE(copy.sees("Loading profiles... this may take a minute or two"));

    copy.releaseDecodingThreads();
    copy.wait(300ms);
    EXPECT_TRUE(copy.sees("images/Home_Menu.png"));
}

TEST_F(PhotoCache, OnlyAFewCropsAreMadeAtOnceAndTheCallsThatComeMeanwhileWait)
{
    for (int index = 0; index < 12; ++index)
        addMember("member" + QString::number(index));
    auto copy = launch({.waitsForScene = false});
    copy.wait(1s);
    copy.holdDecodingThreads();

    // As many as there are threads, which are fewer.
    copy.wait(2500ms);
    EXPECT_EQ(copy.decodingWork(), copy.device().pool.threadCount());

    copy.releaseDecodingThreads();
    // The crops that found no free thread are taken up as others finish, without a further call.
    EXPECT_THAT(QDir(copy.device().directories.caches).entryList({"*cropped.jpg"}), SizeIs(12));
    // Unlike in the test with two photos, making the last crop does not set this flag here.
    EXPECT_FALSE(copy.state().cropcomplete);
}

TEST_F(PhotoCache, ACopyThatEndsWhileCroppingLeavesNoCropAndTheNextStartMakesIt)
{
    const QString bob = addMember("bob");
    std::shared_ptr<QTemporaryDir> folder;
    {
        auto first = launch({.waitsForScene = false});
        first.wait(1s);
        first.holdDecodingThreads();
        first.wait(2500ms);
        ASSERT_EQ(first.decodingWork(), 1);
        folder = first.folder();
    }
    // The photo is the only file left. Neither a crop nor a partly written one may remain from the
    // work that was queued.
    EXPECT_THAT(QDir(folder->filePath("caches")).entryList(QDir::Files), ElementsAre(core::photoName(bob)));

    EXPECT_TRUE(launch({.folder = folder}).sees(core::cropName(bob)));
}

TEST_F(PhotoCache, ACopyThatEndsWithCropsUnderWayLeavesOnlyWholeOnesAndTakesNoWorkOfAnother)
{
    QStringList members;
    for (int index = 0; index < 24; ++index)
        members << addMember("member" + QString::number(index));
    auto staying = launch({.waitsForScene = false});
    staying.holdDecodingThreads();
    std::shared_ptr<QTemporaryDir> folder;
    {
        auto ending = launch({.waitsForScene = false});
        folder = ending.folder();
        // The photos arrive at 3 s, and the crops of both copies are handed to their threads at 3.3 s. This
        // copy does not wait for its own before it ends.
        ending.wait(3100ms);
        host.clock.advance(200ms);
        EXPECT_GT(ending.decodingWork(), 0);
        EXPECT_GT(staying.decodingWork(), 0);
    }
    const QDir caches(folder->filePath("caches"));
    // The pattern is wider than the name of a finished crop, so that a leftover with another
    // ending is found and fails the check below. How many crops were finished is not fixed, so
    // their number is not checked.
    for (const QString& crop : caches.entryList({"*cropped*"}, QDir::Files)) {
        SCOPED_TRACE(crop.toStdString());
        EXPECT_TRUE(crop.endsWith("cropped.jpg"));
        EXPECT_TRUE(ImageFile::open(caches.filePath(crop)));
    }

    staying.releaseDecodingThreads();
    staying.wait(1s);
    const auto again = launch({.folder = folder});
    for (const QString& member : members) {
        // Ending one copy must not take queued crops from the other, so the staying copy has to
        // complete its whole set.
        EXPECT_TRUE(ImageFile::open(staying.cachePath(core::cropName(member)))) << member.toStdString();
        EXPECT_TRUE(ImageFile::open(again.cachePath(core::cropName(member)))) << member.toStdString();
    }
}

TEST_F(PhotoCache, AFailedDownloadCountsAsFinished)
{
    // Bob's photo loads. The other three fail in different ways: a missing file, a page instead of
    // an image and a dropped connection. Each must count as finished, or the loading screen would
    // wait on.
    addMember("bob");
    addMember("missing", {{"photo1", photoUrl() + ".gone"}});
    addMember("page", {{"photo1", services.upload("<html>Not here</html>")}});
    const QString dropped = services.upload(jpeg({10, 10}));
    addMember("dropped", {{"photo1", dropped}});
    services.every("GET", QUrl(dropped).path()).drop();
    auto copy = launch({.waitsForScene = false});

    // Downloads at 3 s, a poll at 3.5 s, and the hand-over half a second later.
    copy.wait(4100ms);
    EXPECT_TRUE(copy.sees("images/Home_Menu.png"));
    EXPECT_EQ(copy.console.count("Network error - download of image failed"), 3);
}

TEST_F(PhotoCache, PhotoHostsThatSendNothingHoldTheLoadingScreenForTenSeconds)
{
    // These photos are not fetched six at a time. The thirty start together and are given up
    // together, where turns of six would take five rounds of ten seconds.
    for (int index = 0; index < 30; ++index)
        addMember("member" + QString::number(index), {{"photo1", services.onAnotherHost(photoUrl())}});
    services.every("GET", "/1/files").stall();
    auto copy = launch({.waitsForScene = false});

    // Downloads at 3 s and given up at 13 s, which the poll then sees by 13.5 s; the hand-over follows half a
    // second later.
    copy.wait(12'900ms);
    // A tenth of a second before the downloads are given up.
    EXPECT_FALSE(copy.state().downloadcomplete);
    copy.wait(1100ms);
    EXPECT_TRUE(copy.sees("images/Home_Menu.png"));
    EXPECT_EQ(copy.console.count("Network error - download of image failed"), 30);
}

} // namespace
