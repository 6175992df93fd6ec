/*
 * Checks how the member directory is fetched, decoded, filtered and shown, and how the member's
 * own record is found when the directory lacks it. Each test fills a simulated backend, starts a
 * copy of the app against it and compares the listed names, the saved values and the requests that
 * were sent. Faults have to be set before the launch or tap whose request they are to hit. Several
 * tests also follow a name list from the tap that changes it to the record at the backend, because
 * a list sent too early would overwrite names the app has not read yet.
 */
#include "core/fields.h"
#include "tests/support/app_test.h"

using namespace testing;
using namespace tests;

namespace {

struct Directory : AppTest {
    static QStringList listed(const AppDriver& copy)
    {
        QStringList shown;
        // A record without a usable name is kept as "?", so that it still counts in the
        // comparisons.
        for (const core::UserRecord& member : copy.state().APPUSERDATA.results)
            shown << member.displayname.value_or("?");
        return shown;
    }

    /// Starts Ann's copy while the directory lists only Bob and Cat.
    AppDriver launchUnlisted()
    {
        // Ann's record is at the backend but not in the directory's answer, so her values can come
        // only from a read by her id. Bob is on her remove list, which leaves Cat as the member to
        // tap.
        addMember("ann", {{"liked", names({"bob"})}, {"deleteuser", names({"bob"})}, {"age", "31"}});
        addMember("bob");
        addMember("cat");
        answerDirectory({record("bob"), record("cat")});
        return launchAs("ann");
    }
};

TEST_F(Directory, IsListedNewestFirstWithoutTheOwnRemovedAndPhotolessMembers)
{
    addMember("bob");
    addMember("cat");
    addMember("dan", {{"photo1", ""}});
    addMember("eve", {{"photo1", QJsonValue::Null}});
    // A single space is enough to pass as a photo, unlike the empty and null values above, so Fay
    // is listed.
    addMember("fay", {{"photo1", " "}});
    // Naming Cat twice must work like naming her once.
    addMember("ann", {{"deleteuser", names({"cat", "cat"})}, {"age", "31"}});

    const auto ann = launchAs("ann");

    EXPECT_THAT(listed(ann), ElementsAre("Fay", "Bob"));
    EXPECT_EQ(ann.saved("INPUTAGE"), "31");
    // Two members are listed but one file is fetched, since Fay's blank photo leads to no
    // download.
    EXPECT_THAT(services.requests("GET", "/1/files"), SizeIs(1));

    const auto request = services.requests("GET", "/1/users").value(0);
    // The start's request carries two different limits, 1000 in the query and 20 in its body. A
    // refresh has the query's limit alone.
    EXPECT_EQ(request.query["limit"], "1000");
    EXPECT_EQ(request.json()["limit"], 20);
    EXPECT_EQ(request.header("X-Parse-Session-Token"), "");
}

TEST_F(Directory, IsDecodedAndBuiltOnADecodingThreadAtStartAndAtARefresh)
{
    addMember("ann");
    addMember("bob");
    auto copy = launch({.waitsForScene = false});
    // Held before the answer is decoded: the request goes out, but its result cannot reach the
    // state until the threads are released.
    copy.holdDecodingThreads();
    copy.wait(2s);
    EXPECT_THAT(services.requests("GET", "/1/users"), SizeIs(1));
    EXPECT_THAT(listed(copy), IsEmpty());
    EXPECT_TRUE(copy.sees("Loading profiles... this may take a minute or two"));

    copy.releaseDecodingThreads();
    copy.wait(5s);
    EXPECT_THAT(listed(copy), ElementsAre("Bob", "Ann"));
    EXPECT_TRUE(copy.sees("Bob"));

    // A log-in lists the directory again.
    addMember("cat");
    copy.holdDecodingThreads();
    copy.logIn("ann");
    copy.wait(2s);
    ASSERT_THAT(services.requests("GET", "/1/users"), SizeIs(2));
    // Asked for as the member who logged in, and without the start's body.
    const auto refresh = services.requests("GET", "/1/users").value(1);
    EXPECT_EQ(refresh.query["limit"], "1000");
    EXPECT_NE(refresh.header("X-Parse-Session-Token"), "");
    EXPECT_TRUE(refresh.body.isEmpty());
    // The answer with Cat has come, but the earlier list stays in use until the new one is
    // decoded.
    EXPECT_THAT(listed(copy), Not(Contains("Cat")));

    copy.releaseDecodingThreads();
    copy.wait(2s);
    EXPECT_THAT(listed(copy), Contains("Cat"));
    EXPECT_TRUE(copy.sees("Cat"));

    // One listed for an account that ends while it waits to be decoded is not kept.
    addMember("dan");
    copy.logOut();
    copy.holdDecodingThreads();
    copy.logIn("ann");
    copy.wait(2s);
    ASSERT_THAT(services.requests("GET", "/1/users"), SizeIs(3));
    copy.logOut();
    copy.releaseDecodingThreads();
    copy.wait(2s);
    EXPECT_THAT(listed(copy), Not(Contains("Dan")));
    EXPECT_FALSE(copy.sees("Dan"));
    // The outdated answer must not reach the stored directory either, or it would outlive this
    // copy.
    EXPECT_FALSE(copy.device().openStore("origdata").text("ORIGDATA").value_or("").contains("Dan"));
}

TEST_F(Directory, LeavesOutWhatIsNoUsableRecord)
{
    const auto entry = [&](const QJsonValue& objectId, const QJsonValue& name) {
        return QJsonObject{{"objectId", objectId}, {"displayname", name}, {"photo1", photoUrl()}};
    };
    answerDirectory({entry("../../escape", "Path"), entry("", "Empty"), entry(7, "Number"),
                     entry("zoë", "Accent"), "text", entry("a-1_B", "Fine"), entry("typed", 12)});

    const auto copy = launch();

    // Two of the seven entries remain, in reverse order: "typed", whose number for a name is
    // dropped and so shows as "?", and "a-1_B". The ids with a path, no characters, a number or an
    // accented letter are refused, as is the entry that is no object.
    EXPECT_THAT(listed(copy), ElementsAre("?", "Fine"));
    EXPECT_THAT(services.requests("GET", "/1/files"), SizeIs(2));
}

TEST_F(Directory, ADamagedRemoveListRemovesNobody)
{
    addMember("bob");
    // The 5 is no name, and that one element voids the whole list, including the valid entry for
    // Bob.
    addMember("ann", {{"deleteuser", R"(["bob@gym.test", 5])"}});
    EXPECT_THAT(listed(launchAs("ann")), ElementsAre("Bob"));
}

TEST_F(Directory, AnOwnRecordThatIsNotListedIsReadByItsId)
{
    auto ann = launchUnlisted();
    EXPECT_EQ(ann.state().INPUTAGE, "31");

    ann.tap("Cat");
    ann.tap("images/Profile_Favourites.png");
    ann.agree();
    // Cat is added to the stored list. Had Ann's record not been read first, the update would have
    // replaced Bob.
    EXPECT_EQ(record("ann")["liked"], names({"bob", "cat"}));
}

TEST_F(Directory, AUsernameAloneNeverBringsAnotherMembersProfileIntoTheAccount)
{
    addMember("ann", {{"age", "31"}});
    // This entry has Ann's username but another id. If the username decided, her age would become
    // 99.
    answerDirectory({QJsonObject{{"objectId", "other"}, {"username", username("ann")}, {"age", "99"}}});
    EXPECT_EQ(launchAs("ann").state().INPUTAGE, "31");
}

TEST_F(Directory, NoNameListIsSentUntilTheOwnRecordIsKnownAndNoneIsLost)
{
    // The trailing slash limits the fault to reads of single records. The directory still arrives,
    // so Cat can be tapped.
    services.every("GET", "/1/users/").drop();
    auto ann = launchUnlisted();
    ann.tap("Cat");
    ann.tap("images/Profile_Favourites.png");
    ann.agree();
    // Nothing may be sent yet: a list holding Cat alone would erase Bob, whom the app does not
    // know about.
    EXPECT_EQ(record("ann")["liked"], names({"bob"}));

    ann.tap("images/Home_Back.png");
    ann.openEditor();
    // The age is still unknown here. Opening and closing its picker must not count as a change, or
    // the 31 at the backend would be overwritten.
    ann.tap("Age");
    ann.tap("CLOSE");
    ann.tap("Close Menu");

    services.clearFaults();
    // Gives the app time to read the record again, join Cat to the stored list and send the
    // result.
    ann.wait(10s);
    EXPECT_EQ(record("ann")["liked"], names({"bob", "cat"}));
    EXPECT_EQ(record("ann")["age"], "31");
    EXPECT_THAT(ann.visibleTexts(), ElementsAre("Cat", "Advertisement"));
}

TEST_F(Directory, ANameEnteredBeforeTheOwnRecordCameStaysOutOfAListThatItWouldOverfill)
{
    // Another client wrote the list with spaces, which make it longer than an update may be.
    const QString written = fullList().replace(",", ", ");
    services.every("GET", "/1/users/").drop();
    addMember("ann", {{"liked", written}, {"status", QString(300, 's')}});
    addMember("cat");
    answerDirectory({record("cat")});
    auto ann = launchAs("ann");
    ann.tap("Cat");
    ann.tap("images/Profile_Favourites.png");
    ann.agree();

    services.clearFaults();
    ann.wait(10s);
    EXPECT_TRUE(ann.sees("This list is full, so the change was not saved."));
    ann.agree();
    // Nor is a text that the record holds longer than an update may be taken for a change of the member's.
    EXPECT_FALSE(ann.visibleTexts().join(" ").contains("not saved"));
    // Cat is left out and the list keeps its spaces, so the record was not rewritten in a shorter
    // form either.
    EXPECT_EQ(record("ann")["liked"], written);
}

TEST_F(Directory, ANameListThatIsStillHeldBackAtLogOutIsSaidToBeLost)
{
    // With the own record unreadable, the new favourite is held back, and logging out discards it.
    services.every("GET", "/1/users/").drop();
    auto ann = launchUnlisted();
    for (const char* target :
         {"Cat", "images/Profile_Favourites.png", "images/Yes.png", "images/Home_Back.png"})
        ann.tap(target);
    ann.logOut();
    EXPECT_TRUE(ann.sees("Your profile could not be saved."));
}

TEST_F(Directory, OneLongerThanTheAppReadsKeepsTheWholeRecordsBeforeTheCut)
{
    // Records from before the backends bounded their size. Ann's own comes after the cut.
    const QString about(1'000'000, 'x');
    services.addUsers(70, [&](int index) {
        return QJsonObject{{"displayname", QString::number(index)}, {"photo1", photoUrl()}, {"about", about}};
    });
    addMember("ann", {{"age", "31"}});

    const auto ann = launchAs("ann");

    const QStringList shown = listed(ann);
    // The records take a little over a million bytes each, so the cut comes after more than 60 of
    // them but before the seventieth.
    ASSERT_THAT(shown.size(), AllOf(Gt(60), Lt(70)));
    // The records kept are the first ones sent, listed newest first. If 64 were kept, the names
    // would run from "63" down to "0".
    for (int index = 0; index < shown.size(); ++index)
        EXPECT_EQ(shown[index], QString::number(shown.size() - 1 - index));
    // A record that the cut runs through must be dropped, not kept with a shortened text.
    for (const core::UserRecord& member : ann.state().APPUSERDATA.results)
        EXPECT_EQ(member.about, about);
    EXPECT_EQ(ann.state().INPUTAGE, "31");
}

TEST_F(Directory, TheDebugListingNamesBlankProfiles)
{
    addMember("bob");
    answerDirectory(
        {record("bob"),
         QJsonObject{{"objectId", "x"}, {"username", "new"}, {"updatedAt", "today"}, {"photo2", " "}}});
    const auto copy = launch();

    copy.app().user.listAllMembers();
    copy.app().user.checkUser();

    // The two calls print one such line between them, and none for Bob.
    EXPECT_THAT(copy.console.filter("Blank"), ElementsAre(" Blank Profile user = new   Updated at: today"));
}

// Holds two tables together: the app's profile fields plus these three names must equal the keys
// of the backend's table, so a field added on one side alone fails here.
TEST(ProfileFields, AreThoseOfTheBackendsProfileTableButTheDeviceTheMailboxAndTheOldName)
{
    QStringList names = {"deviceID", "mailID", "name"};
    for (const core::ProfileField& field : core::profileFields())
        names << field.name;
    EXPECT_THAT(names, UnorderedElementsAreArray(core::fieldTable("profile").keys()));
}

// Adds nothing to Directory but a suite name of its own, by which a test filter can select the
// test below.
struct AnyBackendDirectory : Directory {};

TEST_F(AnyBackendDirectory, AThousandMembersAtTheBackendsLimitsAllReachTheMainScreen)
{
    services.addUsers(1000, [](int index) {
        const QString address = QString("%1@example.test").arg(index);
        QJsonObject fields = atItsLimits(core::fieldTable("profile"));
        // Pads the address to the exact length limit. For index 7 the address has 14 characters,
        // so the padding is the limit minus 14. The index keeps the names distinct.
        fields["username"] =
            QString(core::fieldTable("signUp")["username"].toInt() - address.size(), 'x') + address;
        return fields;
    });

    const auto copy = launch();

    EXPECT_THAT(copy.state().APPUSERDATA.results, SizeIs(1000));
    EXPECT_TRUE(copy.sees("Advertisement"));
}

} // namespace
