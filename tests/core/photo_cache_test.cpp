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
    const QRectF centre = boxAt(anchor::centre, QRectF(image.rect()).center(), square(side));
    {
        QPainter painter(&image);
        painter.fillRect(centre, Qt::white);
        painter.fillRect(QRectF(centre.topLeft(), square(side / 4)), Qt::red);
    }
    QBuffer buffer;
    QImageWriter writer(&buffer, "JPEG");
    writer.setTransformation(orientation);
    writer.write(image);
    return buffer.data();
}

/// The start of a JPEG that claims to be 60000 pixels wide and high.
QByteArray absurdPhoto()
{
    QByteArray bytes = jpeg({16, 16});
    return bytes.replace(bytes.indexOf("\xff\xc0") + 5, 4, "\xea\x60\xea\x60");
}

using PhotoCache = AppTest;

TEST_F(PhotoCache, CropsTheUprightCentreSquareAtTheDevicesDensity)
{
    const struct {
        QString device;
        QSize photo;
        QImageIOHandler::Transformation orientation;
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
        const int near = side / 50;
        const int far = side - near;
        const bool isTurned = orientation != QImageIOHandler::TransformationNone;
        const QColor mark = crop.pixelColor(isTurned ? far : near, near);
        EXPECT_GT(mark.red() - mark.green(), 200);
        EXPECT_GT(crop.pixelColor(far, far).lightness(), 240);
        EXPECT_GT(crop.pixelColor(near, far).lightness(), 240);
    }
}

TEST_F(PhotoCache, ABadPhotoLeavesNoFileAndHoldsNobodyUp)
{
    const QString good = addMember("good");
    addMember("page", {{"photo1", services.upload("<html>Not here</html>")}});
    addMember("absurd", {{"photo1", services.upload(absurdPhoto())}});
    addMember("missing", {{"photo1", photoUrl() + ".gone"}});
    addMember("local", {{"photo1", "file:///etc/hostname"}});
    const QString slow = services.upload(jpeg({10, 10}));
    addMember("slow", {{"photo1", slow}});
    services.every("GET", QUrl(slow).path()).stall();

    const auto copy = launch();

    EXPECT_THAT(QDir(copy.device().directories.caches).entryList(QDir::Files),
                UnorderedElementsAre(good + ".1.jpg", good + ".1cropped.jpg"));
    EXPECT_EQ(copy.console.count("Network error - download of image failed"), 5);
    EXPECT_EQ(copy.visibleImages().count("images/image1.png"), 5);
}

TEST_F(PhotoCache, ALaunchCropsWhatLacksItsCropAndDropsWhatDoesNotLoad)
{
    const QString uncropped = addMember("bob");
    const QString damaged = addMember("cat");
    const QString emptied = addMember("dan");
    std::shared_ptr<QTemporaryDir> folder;
    {
        const auto first = launch();
        folder = first.folder();
        QFile::remove(first.cachePath(uncropped + ".1cropped.jpg"));
        QFile::remove(first.cachePath(damaged + ".1cropped.jpg"));
        writeBytes(first.cachePath(damaged + ".1.jpg"), "rubbish");
        writeBytes(first.cachePath(emptied + ".1cropped.jpg"), {});
    }
    services.clearLog();

    EXPECT_THAT(
        launch({.folder = folder}).visibleImages(),
        IsSupersetOf<QString>({uncropped + ".1cropped.jpg", emptied + ".1cropped.jpg", "images/image1.png"}));
    EXPECT_THAT(services.requests("GET", "/1/files"), IsEmpty());

    const auto third = launch({.folder = folder});
    EXPECT_TRUE(third.sees(damaged + ".1cropped.jpg"));
    EXPECT_THAT(services.requests("GET", "/1/files"), SizeIs(1));

    third.app().photo.cropPhotos();
    EXPECT_TRUE(third.state().cropcomplete);
}

TEST_F(PhotoCache, APhotoThatArrivesWhileASearchHidesItsMemberIsCropped)
{
    addMember("ann", {{"gender", "Female"}});
    auto ann = launch();
    const QString bob = addMember("bob");
    services.next("GET", "/1/files").stall();
    ann.logIn("ann");
    ann.tap("images/Home_Search.png");
    ann.flipFilter();
    ann.tap("Gender");
    ann.tap("Female");
    ann.tap("CLOSE");

    services.release();
    ann.wait(1s);
    EXPECT_TRUE(ImageFile::open(ann.cachePath(bob + ".1cropped.jpg")));
}

} // namespace
