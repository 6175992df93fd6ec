/*
 * Checks the member search, first as a plain function on records and then through the app's
 * screens. The rule test hands applySearchFilter a state and reads back which members are left in
 * it. The screen tests share a fixture whose members differ in gender and postcode, and drive the
 * search form by taps. They read the grid after CLOSE, since that is when the list is rebuilt.
 */
#include "screens/logic/search_rules.h"
#include "screens/mainscene.h"
#include "tests/support/app_test.h"

using namespace core;
using namespace testing;
using namespace tests;

namespace {

TEST(SearchRules, KeepTheMembersWhoMatchEveryValueThatIsSet)
{
    // The space at the end of b's postcode and c's height in words are deliberate: neither may
    // pass for a match.
    const QList<UserRecord> members{
        {.objectId = "a",
         .height = "170",
         .weight = "60",
         .gender = "Female",
         .meet = "Either",
         .postcode = "2000"},
        {.objectId = "b",
         .height = "169",
         .weight = "90",
         .gender = "Male",
         .meet = "Male",
         .postcode = "2000 "},
        {.objectId = "c", .height = "Do not show", .weight = "100", .gender = "Female", .meet = "Male"},
        {.objectId = "d"}};
    // An empty text and None both count as unset. Limits include their own value, so 170 keeps a
    // and 169 keeps b. Weights compare as numbers: as text, 90 would come after 100 and b would be
    // lost. Either matches just the members who chose Either, here a.
    const std::pair<SharedState, QString> cases[] = {
        {{}, "abcd"},
        {{.SEARCHPOSTCODE = "", .SEARCHMINHEIGHT = "None"}, "abcd"},
        {{.SEARCHPOSTCODE = "2000"}, "a"},
        {{.SEARCHMINHEIGHT = "170"}, "a"},
        {{.SEARCHMINHEIGHT = "None", .SEARCHMAXHEIGHT = "169"}, "b"},
        {{.SEARCHMINWEIGHT = "90", .SEARCHMAXWEIGHT = "100"}, "bc"},
        {{.SEARCHMEET = "Either"}, "a"},
        {{.SEARCHGENDER = "Female", .SEARCHMEET = "Male"}, "c"},
    };
    // The pair is taken by value because the filter shortens the results inside the state.
    for (auto [state, expected] : cases) {
        state.APPUSERDATA.results = members;
        screens::applySearchFilter(state);
        QString kept;
        for (const UserRecord& member : std::as_const(state.APPUSERDATA.results))
            kept += member.objectId;
        EXPECT_EQ(kept, expected);
    }
}

// Female fits Ann and Cat, 2000 fits Bob and Cat, and both together leave Cat alone, so each
// criterion shows in the grid.
struct Search : AppTest {
    Search()
    {
        addMember("ann", {{"gender", "Female"}, {"postcode", "3000"}});
        addMember("bob", {{"gender", "Male"}, {"postcode", "2000"}});
        addMember("cat", {{"gender", "Female"}, {"postcode", "2000"}, {"meet", "Either"}});
    }
};

TEST_F(Search, NarrowsTheGridWhenItClosesWithTheFilterOn)
{
    auto ann = launchAs("ann", {.hasAds = false});
    ann.tap("images/Home_Search.png");
    ann.fillIn("Gym Postcode", "2000");
    ann.tap("Gender");
    ann.tap("Female");
    ann.tap("CLOSE");
    // Off, it still rebuilds the list: in the backend's order, with the own record.
    EXPECT_THAT(ann.visibleTexts(), ElementsAre("Ann", "Bob", "Cat"));
    EXPECT_EQ(ann.saved("SEARCHGENDER"), "Female");
    // The postcode searched for, 2000, must not overwrite the one in Ann's own profile.
    EXPECT_EQ(ann.saved("INPUTPOSTCODE"), "3000");

    ann.tap("images/Home_Search.png");
    ann.flipFilter();
    ann.tap("CLOSE");
    EXPECT_THAT(ann.visibleTexts(), ElementsAre("Cat"));

    ann.tap("images/Home_Search.png");
    ann.tap("Gender");
    ann.tap("None");
    EXPECT_NEAR(ann.boundsOf("images/checkmark.png").center().y(), ann.boundsOf("None").center().y(), 1);
    ann.tap("CLOSE");
    EXPECT_THAT(ann.visibleTexts(), ElementsAre("Bob", "Cat"));
    // Choosing None removes the saved value, which leaves the postcode as the one criterion.
    EXPECT_FALSE(ann.saved("SEARCHGENDER"));
}

TEST_F(Search, TheFourthChoiceIsReachedByScrollingItsOwnList)
{
    auto guest = launch();
    guest.tap("images/Home_Search.png");
    guest.tap("Want To Meet");
    EXPECT_FALSE(guest.sees("Either"));
    // Starts on a row of the list, so that the drag moves the list and not the form behind it.
    guest.drag(guest.boundsOf("Female").center(), {0, -150});
    guest.tap("Either");
    EXPECT_EQ(guest.saved("SEARCHMEET"), "Either");
}

TEST_F(Search, ItsPopupGoesWithItAndTheGridReturnsEvenWhenItIsClearedOnItsWayOut)
{
    auto guest = launch({.hasAds = false});
    guest.tap("images/Home_Search.png");
    guest.tap("Gym Postcode");
    guest.tap("CLOSE");
    EXPECT_THAT(guest.visibleTexts(), ElementsAre("Ann", "Bob", "Cat"));

    guest.tap("images/Home_Search.png");
    // The short pause returns control while the search is still closing, so that clearAll meets it
    // halfway.
    guest.pauseAfterGesture = 50ms;
    guest.tap("CLOSE");
    guest.screen().overlays.clearAll();
    guest.wait(1s);
    EXPECT_THAT(guest.visibleTexts(), ElementsAre("Ann", "Bob", "Cat"));
}

// Postcode 3000 hides Bob from Dan's grid, yet the invitation, the reply and the favourites must
// still find him.
TEST_F(Search, NarrowsTheGridAlone)
{
    addMember("dan", {{"liked", names({"bob"})}});
    addMail("bob", "dan", "Hello");
    auto dan = launchAs("dan", {.hasAds = false});
    dan.tap("images/Home_Search.png");
    dan.fillIn("Gym Postcode", "3000");
    dan.flipFilter();
    dan.tap("CLOSE");

    publishNotice("INVITE:dan@gym.test:bob@gym.test");
    EXPECT_TRUE(dan.sees("Bob invited you to workout."));
    dan.decline();
    dan.tap("images/Home_Inbox.png");
    dan.tap("Hello");
    dan.tap("Reply");
    dan.tap("SEND");
    // Bob's mail is kept in a class named by his object id, and this reply is the first entry
    // there.
    EXPECT_THAT(services.objects(idOf("bob")), SizeIs(1));
    dan.tap("CLOSE");

    dan.tap("images/Home_Favourites.png");
    dan.tap("Bob");
    dan.tap("images/Profile_Trash.png");
    dan.agree();
    EXPECT_THAT(dan.visibleTexts(), ElementsAre("Ann"));
    dan.tap("images/Home_Favourites.png");
    EXPECT_FALSE(dan.sees("Bob"));
}

} // namespace
