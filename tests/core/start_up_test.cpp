/*
 * Checks what a start of the app restores, fetches, stores and shows. Most tests prepare a folder
 * or a simulated backend, launch a copy on it and compare its state, visible texts and stored
 * files. The account comes from two places that must agree, the "appdata" store and the credential
 * store. The directory always comes from the backend and is written to the "origdata" store on
 * another thread, so checks of that file have to let the write finish first. Other tests cover the
 * loading screen's timing, its images and the banner.
 */
#include "core/util.h"
#include "tests/support/app_test.h"
#include "tests/support/shipped_images.h"

using namespace platform;
using namespace testing;
using namespace tests;

namespace {

constexpr auto loadingText = "Loading profiles... this may take a minute or two";

struct StartUp : AppTest {
    /// The folder of a copy whose "appdata" holds these texts, and its credential store a token entry.
    std::shared_ptr<QTemporaryDir> folderWith(const QMap<QString, QString>& values,
                                              const core::Value& tokenEntry = {})
    {
        // Exists only to fill its stores. The returned pointer keeps the folder alive once this
        // copy is gone.
        const Driver earlier(host);
        KeyValueStore appdata = earlier.device().openStore("appdata");
        for (const QString& key : values.keys())
            appdata.store(key, values[key]);
        appdata.save();
        earlier.device().credentials.write("INPUTTOKEN", tokenEntry);
        return earlier.folder();
    }
};

TEST_F(StartUp, RestoresTheAccountAndTheSearchButNeitherProfileNorPostcode)
{
    const auto copy = launch({.folder = folderWith({{"INPUTNICKNAME", "nick"},
                                                    {"INPUTMAILID", "mail"},
                                                    {"SEARCHMINHEIGHT", "160"},
                                                    {"SEARCHMAXWEIGHT", "90"},
                                                    {"SEARCHGENDER", "Male"},
                                                    {"SEARCHPOSTCODE", "2000"},
                                                    {"INPUTAGE", "30"}})});
    const core::SharedState& state = copy.state();

    // The nickname and the mail are restored although no token was stored. No INPUTOBJECTID was
    // stored either, and the next test shows that with one the account stands or falls by its
    // token.
    EXPECT_THAT((std::vector{state.INPUTNICKNAME, state.INPUTMAILID, state.SEARCHMINHEIGHT,
                             state.SEARCHMAXWEIGHT, state.SEARCHGENDER, state.INPUTNAME}),
                ElementsAre("nick", "mail", "160", "90", "Male", ""));
    // The postcode and the age were in the store and must come out unset all the same. The other
    // two were never stored.
    EXPECT_THAT((std::vector{state.SEARCHPOSTCODE, state.INPUTAGE, state.INPUTOBJECTID, state.INPUTTOKEN}),
                Each(Eq(std::nullopt)));
}

TEST_F(StartUp, RestoresOneWholeAccountOrNone)
{
    const QString ann = addMember("ann");
    const QString cat = addMember("cat");
    const QMap<QString, QString> annsAccount{
        {"INPUTOBJECTID", ann}, {"INPUTNICKNAME", username("ann")}, {"INPUTMAILID", "mail"}};
    // The form in which a token names its account. An entry that is a bare token, such as "r:old",
    // is accepted for whichever account is stored.
    const auto entryOf = [](const QString& objectId) {
        return QString(R"({"objectId":"%1","sessionToken":"r:new"})").arg(objectId);
    };
    const struct {
        const char* name;
        core::Value tokenEntry;
        core::Value restoredToken;
    } cases[] = {{"the token of this account", entryOf(ann), "r:new"},
                 {"the token of an earlier version, which names no account", "r:old", "r:old"},
                 {"the token of another account", entryOf(cat), std::nullopt},
                 {"no token", std::nullopt, std::nullopt}};
    for (const auto& [name, tokenEntry, restoredToken] : cases) {
        SCOPED_TRACE(name);
        auto copy = launch({.folder = folderWith(annsAccount, tokenEntry)});
        const core::SharedState& state = copy.state();
        // The token decides for the whole account: id, nickname and mail are all restored with it
        // or all left unset.
        const bool isWhole = restoredToken.has_value();
        EXPECT_EQ(state.INPUTTOKEN, restoredToken);
        EXPECT_EQ(state.INPUTOBJECTID, isWhole ? core::Value(ann) : std::nullopt);
        EXPECT_EQ(state.INPUTNICKNAME, isWhole ? core::Value(username("ann")) : std::nullopt);
        EXPECT_EQ(state.INPUTMAILID, isWhole ? core::Value("mail") : std::nullopt);

        // Nor does what was left of it come back once the store is saved.
        copy.app().stores.storeRegistered(true);
        // For a dropped account both sides are empty, so saving also clears the old id from the
        // store.
        EXPECT_EQ(copy.saved("INPUTOBJECTID"), state.INPUTOBJECTID);
    }
}

TEST_F(StartUp, MovesATokenThatWasStoredInTheClearToTheKeyring)
{
    const QString ann = addMember("ann");
    // Here the token lies in "appdata" itself, beside the id it belongs to.
    const auto copy = launch({.folder = folderWith({{"INPUTOBJECTID", ann}, {"INPUTTOKEN", "r:old"}})});

    EXPECT_EQ(copy.state().INPUTTOKEN, "r:old");
    EXPECT_THAT(host.keyring.entries.values(), ElementsAre("r:old"));
    // The copy in the clear must be gone after the move, or the keyring would protect nothing.
    EXPECT_FALSE(copy.saved("INPUTTOKEN"));
}

TEST_F(StartUp, TheLoadingScreenWaitsForThePhotosAndThenHandsOver)
{
    addMember("bob");
    auto copy = launch({.waitsForScene = false});

    // The downloads start at exactly 3 s, so 10 ms earlier there may be no request.
    copy.wait(2990ms);
    EXPECT_THAT(services.requests("GET", "/1/files"), IsEmpty());
    copy.wait(10ms);
    EXPECT_THAT(services.requests("GET", "/1/files"), SizeIs(1));

    // The scene began at 50 ms, so its poll sees the download at 3050 and leaves 500 ms later.
    copy.wait(540ms);
    // This is 3540 ms, ten before the hand-over.
    EXPECT_THAT(copy.visibleTexts(), ElementsAre(loadingText));
    // The poll runs each 500 ms from the scene's start at 50 ms, so its calls fall at 550, 1050,
    // 1550, 2050, 2550 and 3050.
    EXPECT_EQ(copy.console.count("stage1listener called"), 6);
    EXPECT_THAT(copy.console.filter("Memory"), SizeIs(4));
    copy.wait(210ms);
    EXPECT_THAT(copy.visibleTexts(), AllOf(Contains("Bob"), Not(Contains(loadingText))));
}

TEST_F(StartUp, NoImageOfAStartIsEnlargedAndTheLoadingScreenShipsNoPixelThatADeviceDoesNotDraw)
{
    // The loading screen's first paint waits for its images, which no other work hides.
    addMember("bob");
    // For each image of the loading screen, the largest size at which one of the devices draws it.
    std::map<QString, ShippedImage> largestOnLoading;
    for (const QString device : {"iphone", "iphone-small", "ipad", "android:1080x1920"}) {
        auto loading = launch({.device = device, .waitsForScene = false});
        loading.wait(100ms);
        ASSERT_THAT(loading.visibleTexts(), ElementsAre(loadingText));
        std::vector<ShippedImage> shown = shippedImages(loading);
        for (const ShippedImage& image : shown) {
            // try_emplace leaves an existing entry alone, so the first device sets it and later
            // ones enlarge it. Width and height grow separately: 100x50 and 80x60 give 100x60.
            ShippedImage& largest = largestOnLoading.try_emplace(image.name, image).first->second;
            largest.drawn = largest.drawn.expandedTo(image.drawn);
        }
        const auto grid = launch({.device = device});
        ASSERT_TRUE(grid.sees("Bob"));
        // The main screen's images join the check for enlargement only. The map of largest sizes
        // holds the loading screen's alone.
        std::ranges::copy(shippedImages(grid), std::back_inserter(shown));

        for (const ShippedImage& image : shown)
            EXPECT_FALSE(image.isEnlarged()) << image.describe() << " on " << device.toStdString();
    }
    EXPECT_THAT(largestOnLoading, Not(IsEmpty()));
    // Equal sizes mean that some device needs each shipped pixel. A larger file would be waste,
    // and a smaller one would be enlarged.
    for (const auto& [name, largest] : largestOnLoading)
        EXPECT_TRUE(largest.drawn == largest.shipped) << largest.describe();
}

TEST_F(StartUp, AFailedDirectoryIsExplainedAndTheLoadingScreenStays)
{
    const QString connection = "Please check your internet connection and retart app.";
    // Only an error text in the backend's own form is shown as it came. An empty reply, an HTML
    // page and results that are no list, even with status 200, lead to the general message.
    const struct {
        QByteArray body;
        int status;
        QString alert;
    } cases[] = {{R"({"error":"unauthorized"})", 403, "unauthorized"},
                 {"", 0, connection},
                 {"<html>Bad Gateway</html>", 502, connection},
                 {R"({"results":7})", 200, connection}};

    addMember("bob");
    const auto folder = launch().folder();
    for (const auto& failure : cases) {
        // The answer set for the previous case would otherwise still be in force.
        services.clearFaults();
        services.every("GET", "/1/users").answer(failure.body, failure.status);
        auto copy = launch({.folder = folder, .waitsForScene = false});
        copy.wait(5s);

        EXPECT_TRUE(copy.sees(failure.alert)) << failure.body.toStdString();
        copy.tap("OK");
        EXPECT_THAT(copy.visibleTexts(), ElementsAre(loadingText));
        // A failed fetch must leave the directory stored by the earlier launch as it was.
        EXPECT_TRUE(copy.device().openStore("origdata").text("ORIGDATA").value_or("").contains("Bob"));
    }
}

TEST_F(StartUp, TheDirectoryIsWrittenOffTheEventLoopNewestLastAndNeverReadBack)
{
    addMember("bob");
    const auto folder = launch().folder();
    const QString file = Driver(host, "iphone", folder).device().storePath("origdata");
    // Damages the stored directory on purpose. If a start read it, the console would report the
    // damage, which the last check rules out.
    writeBytes(file, "{ damaged");
    const auto stored = [&] { return readBytes(file).value_or(""); };

    auto copy = launch({.folder = folder});
    ASSERT_THAT(copy.state().origData.results,
                Contains(Field(&core::UserRecord::displayname, Optional(QString("Bob")))));
    const QByteArray written = stored();
    EXPECT_TRUE(written.contains("Bob"));

    // While one is written, the next ones wait, and only the newest of them is written after it.
    copy.holdDecodingThreads();
    for (const QByteArray name : {"Cat", "Dan", "Eve"})
        copy.app().stores.storeDirectory(R"({"results":[{"displayname":")" + name + R"("}]})");
    // One write is under way and the other two texts wait outside the queue. When Eve's comes, it
    // takes the place of Dan's.
    EXPECT_EQ(copy.decodingWork(), 1);
    EXPECT_EQ(stored(), written);
    copy.releaseDecodingThreads();
    EXPECT_EQ(copy.device().openStore("origdata").text("ORIGDATA"), R"({"results":[{"displayname":"Eve"}]})");
    EXPECT_THAT(copy.console.filter("damaged"), IsEmpty());
}

TEST_F(StartUp, ADirectoryOfSeveralMegabytesIsStoredByteForByteWhateverFallsWhereItsPiecesMeet)
{
    // The store is escaped and written a megabyte at a time. Each case puts the same few bytes across the
    // edge of every piece, beginning so many bytes before it, in a text of a size near three pieces.
    constexpr qsizetype piece = 1024 * 1024;
    const struct {
        const char* name;
        QByteArray across;
        qsizetype before;
        qsizetype size;
    } cases[] = {{"a letter of four bytes, cut after its first", "😀", 1, 3 * piece + 10},
                 {"a letter of four bytes, cut after its second", "😀", 2, 3 * piece + 10},
                 {"a letter of four bytes, cut after its third", "😀", 3, 3 * piece + 10},
                 {"a letter of two bytes", "é", 1, 3 * piece + 10},
                 {"an escape of the backend's, cut after its backslash", R"(\")", 1, 3 * piece + 10},
                 {"a quote before the edge and a backslash after it", "\"\\", 1, 3 * piece + 10},
                 {"a newline, a tab and a nul", QByteArray("\n\t\0", 3), 1, 3 * piece + 10},
                 {"a text that ends where a piece does", "", 0, 3 * piece},
                 {"a text that ends one byte short of an edge", "", 0, 3 * piece - 1},
                 {"a text that ends one byte past an edge", "", 0, 3 * piece + 1}};

    auto copy = launch();
    for (const auto& [name, across, before, size] : cases) {
        SCOPED_TRACE(name);
        QByteArray text(size, 'x');
        // With a size of three pieces and ten bytes there are three edges, at 1048576 and its
        // multiples. A case with `before` 1 puts its first byte at 1048575 and the rest past the
        // edge. When the size is exactly three pieces, the last edge is the end of the text and is
        // skipped.
        for (qsizetype edge = piece; edge < size; edge += piece)
            text.replace(edge - before, across.size(), across);
        // Each replacement removes as many bytes as it inserts, so the size must not have changed.
        ASSERT_EQ(text.size(), size);

        copy.app().stores.storeDirectory(text);
        // Waits for no simulated time, just for the write on the other thread, so that the file
        // can be read.
        copy.wait({});
        const core::Value stored = copy.device().openStore("origdata").text("ORIGDATA");
        ASSERT_TRUE(stored);
        // A plain comparison, since EXPECT_EQ would print several megabytes on a failure.
        EXPECT_TRUE(stored->toUtf8() == text);
    }
}

TEST_F(StartUp, TheBannerIsConfiguredForThePlatformAndAskedForAfterAnAdError)
{
    auto android = launch({.device = "android:720x1280", .waitsForScene = false});
    const auto tablet = launch({.device = "ipad", .waitsForScene = false});
    EXPECT_EQ(android.device().ads.unitId(), services.settings().androidAdUnit);
    EXPECT_EQ(tablet.device().ads.unitId(), services.settings().otherAdUnit);

    // A report without an error must not bring up the app's own advertisement. The error report
    // after it must.
    android.device().ads.report({.isError = false});
    EXPECT_FALSE(android.sees("Advertisement"));
    android.device().ads.report({.isError = true});
    EXPECT_TRUE(android.sees("Advertisement"));
}

TEST_F(StartUp, AFileIsReadWholeOrNotAtAll)
{
    const Driver phone(host);
    const Directories& directories = phone.device().directories;
    core::writeFile(directories, "a longer first text", "note.txt", BaseDirectory::Caches);
    // Shorter than the first text, so a write that did not replace the whole file would leave the
    // end of the old one behind.
    core::writeFile(directories, "Zoë", "note.txt", BaseDirectory::Caches);

    EXPECT_EQ(core::readFile(directories, "note.txt", BaseDirectory::Caches), "Zoë");
    // Without a directory given, the search goes to a different one than the caches, where no such
    // file exists. The result is then empty, not an empty text.
    EXPECT_FALSE(core::readFile(directories, "note.txt"));
}

} // namespace
