/*
 * Drives a copy of the app started on the scene release13 through taps, drags and typed text, then
 * checks what it shows, what it stores and what reaches the test services. Many tests begin with
 * launchAnn, which sets up two members and logs one of them in. Where the order of request and
 * user action matters, a request or its reply is held back with stall or stallReply and let go
 * later with services.release. Screens and requests that no control leads to are reached through
 * act and unopened, both inherited from ReleaseTest.
 */
#include "releases/search_bounds.h"
#include "tests/releases/release_test.h"
#include "tests/support/full_disk.h"

using namespace platform;
using namespace testing;
using namespace tests;

namespace {

struct Release13 : ReleaseTest {
    // Adds ann with the given fields and then bob, whose height of 180 and invitation to ann are
    // there for the tests to use; the invites panel, for one, has an entry only through that
    // invitation. A test that needs further members adds them itself, before or after this call as
    // its own launch requires.
    AppDriver launchAnn(const QJsonObject& fields = {})
    {
        addMember("ann", fields);
        addMember("bob", {{"height", "180"}, {"invited", names({"ann"})}});
        return launchAs("ann", on("release13"));
    }
};

TEST_F(Release13, TakesNoNameThatNoMemberCanHaveNorOneThatAFullListHasNoRoomFor)
{
    addMember("ann", {{"accepted", fullList()}});
    addMember("bob");

    auto ann = launchAs("ann", on("release13"));
    // The name consists of 4000 control characters. JSON has to write each of them as a
    // six-character escape, so the name would take up 24000 characters in a stored list.
    publishNotice("INVITE:ann@gym.test:" + QString(4000, QChar(1)));
    ann.agree();
    // Ann's list is full from the start, so this message would appear if the impossible name got
    // as far as the check for room. Only bob's valid address, accepted next, may bring it up.
    EXPECT_FALSE(ann.sees("This list is full, so the change was not saved."));
    publishNotice("INVITE:ann@gym.test:bob@gym.test");
    ann.agree();
    EXPECT_TRUE(ann.sees("This list is full, so the change was not saved."));
    EXPECT_EQ(record("ann")["accepted"], fullList());
    EXPECT_THAT(profileUpdates(), IsEmpty());
}

TEST_F(Release13, ANewMemberMeetsOneOnTheLiveRelease)
{
    addMember("bob", {{"height", "180"}});
    addMember("cat", {{"height", "100"}});
    // Ann starts on the earlier release with the terms still open, which the first agree answers.
    // Bob is launched further down without a scene, so the two copies run different releases
    // against the same services.
    auto ann = launch(on("release13", {.termsAccepted = false}));
    ann.agree();
    ann.openMenu();
    ann.tap("Create Account");
    ann.enterAccount(username("ann"));
    ann.tap("Create Account");
    ann.agree();
    ann.fillIn("Display Name", "Ann");
    ann.tap("Profile Picture");
    ann.tap("Select Existing Photo");
    chooseLibraryPhoto();
    ann.scrollTo("Submit");
    ann.tap("Submit");

    auto bob = launchAs("bob");
    ann.tap(idOf("bob") + ".1cropped.jpg");
    ann.tap("images/Profile_InviteToWorkout.png");
    ann.agree();
    EXPECT_TRUE(bob.sees("Ann invited you to workout."));
    bob.agree();
    ann.tap("images/Chat.png");
    ann.agree();
    ann.type("Spot me?");
    ann.tap("SEND");
    host.wait(5s);

    bob.tap("images/Home_Inbox.png");
    bob.tap("Spot me?");
    bob.tap("Reply");
    bob.type("It's a deal");
    bob.tap("SEND");
    host.wait(5s);
    ann.tap("images/Home_Inbox.png");
    ann.tap("It's a deal");
    EXPECT_THAT(ann.visibleTexts(), IsSupersetOf({"It's a deal", "Reply"}));

    ann.tap("images/Home_Search.png");
    ann.flipFilter();
    ann.tap("Min. Height (cm)");
    // The bound lies just above cat's height of 100 and well below bob's 180, so Bob alone has to
    // remain in the grid.
    ann.tap("101");
    ann.tap("X");
    EXPECT_THAT(ann.visibleTexts(), ElementsAre("Bob"));
}

TEST_F(Release13, ABoundTurnedPastItsPartnerTakesItAlong)
{
    auto ann = launchAnn();
    ann.tap("images/Home_Search.png");
    ann.tap("Max. Height (cm)");
    // Opening the row is enough to store "None"; a number is stored only when one is tapped.
    EXPECT_EQ(ann.saved("SEARCHMAXHEIGHT"), "None");
    ann.tap("100");
    ann.tap("Min. Height (cm)");
    // This tap goes to a place instead of a text: 100 to the right of the row's centre and 64 +
    // 160 + 2 * 62 = 348 below it. It has to land on 101, which the next check confirms, so a
    // change to the layout of the open row means a new offset here.
    ann.tap(ann.boundsOf("Min. Height (cm)").center() + QPointF(100, 64 + 160 + 2 * 62));
    EXPECT_EQ(ann.saved("SEARCHMINHEIGHT"), "101");
    // The maximum stood at 100. A minimum of 101 would have left an empty range, so the maximum
    // moves up to 101 with it.
    EXPECT_EQ(ann.saved("SEARCHMAXHEIGHT"), "101");

    ann.tap("Min. Height (cm)");
    // Going back to 100 leaves the minimum below the maximum of 101, so neither bound has to push
    // the other.
    ann.tap("100");
    EXPECT_EQ(ann.saved("SEARCHMINHEIGHT"), "100");
}

TEST_F(Release13, ABoundThatIsTakenAlongShowsInARowThatWasScrolledAway)
{
    auto ann = launchAnn();
    // The bounds are put into the store before the search opens, so that the rows start out from
    // 102 and 103.
    ann.app().stores.store(&core::SharedState::SEARCHMINHEIGHT, "102");
    ann.app().stores.store(&core::SharedState::SEARCHMAXHEIGHT, "103");
    ann.tap("images/Home_Search.png");
    for (const char* row : {"Min. Weight (kg)", "Max. Height (cm)", "Min. Height (cm)"})
        ann.tap(row);
    // Moves the rows up by 760, which takes the minimum's row out of view before its value
    // changes.
    ann.drag({10, 1100}, {0, -760}, 4s);
    ann.tap("101");
    // Choosing 101 as the maximum undercuts the minimum of 102 and pulls it down to 101. Without
    // that there is nothing to look for below, hence an assertion that ends the test.
    ASSERT_EQ(ann.saved("SEARCHMINHEIGHT"), "101");

    ann.drag({10, 250}, {0, 850}, 4s);
    // The value is looked up by its place, at x = 600 on the height of the row's label, because a
    // search for the text "101" alone could just as well find the maximum.
    const QPointF value(600, ann.boundsOf("Min. Height (cm)").center().y());
    const auto isThere = [&](const Sight& sight) { return sight.bounds.contains(value); };
    EXPECT_THAT(ann.sights(), Contains(AllOf(Truly(isThere), Field(&Sight::name, "101"))));
}

TEST_F(Release13, NothingIsStoredOnceTheGridIsFiltered)
{
    auto ann = launchAnn();
    ann.tap("images/Home_Search.png");
    ann.tap("Min. Height (cm)");
    // With no pause after a gesture, the press on X follows the drag directly, with no time in
    // between for the dragged list to come to rest and store a value.
    ann.pauseAfterGesture = {};
    // The place of X is taken before the drag, so that nothing has to be looked up between the
    // drag and the press.
    const QPointF close = ann.boundsOf("X").center();
    ann.drag(ann.boundsOf("100").center(), {0, -130}, 2s);
    ann.press(close);
    ann.release();
    // Gives a late store its chance to happen; the value must still be the "None" that opening the
    // row stored.
    ann.wait(1s);
    EXPECT_EQ(ann.saved("SEARCHMINHEIGHT"), "None");
}

TEST_F(Release13, AListThatHoldsMoreThanNamesKeepsItsNames)
{
    // The field holds a JSON list as text, here one address and a null. Adding Bob must drop the
    // null, keep cat and append bob, although no member cat exists in this test.
    auto ann = launchAnn({{"liked", R"(["cat@gym.test",null])"}});
    ann.tap("Bob");
    ann.tap("images/Profile_Favourites.png");
    ann.agree();
    EXPECT_EQ(record("ann")["liked"], names({"cat", "bob"}));
}

TEST_F(Release13, NoKeysGoToAFieldBeneathAPanel)
{
    auto guest = launch(on("release13"));
    guest.tap("images/Home_Search.png");
    guest.tap("Gym Postcode");
    guest.tap(guest.stage().bounds().center());
    guest.type("2");
    guest.tap("images/Home_Inbox.png");
    guest.type("0");
    // The 2 went into the postcode field and the 0 was typed with the inbox prompt above it. A
    // stored "20" would mean that the field beneath still took keys.
    EXPECT_EQ(guest.saved("SEARCHPOSTCODE"), "2");
}

TEST_F(Release13, AFailedLogInTakesTheAccountsScreensAlong)
{
    addMember("bob");
    addMember("ann", {{"liked", names({"bob"})}});
    addMail("bob", "ann", "Hello");
    // Each entry is a chain of taps that ends on a screen belonging to the account, some directly
    // on the home screen and some up to three taps deep.
    const QList<QStringList> ways{{"images/Home_Inbox.png"},
                                  {"images/Home_Inbox.png", "Hello"},
                                  {"images/Home_Inbox.png", "Hello", "Reply"},
                                  {"images/Home_Favourites.png"},
                                  {"images/Home_Menu.png", "Update Profile"},
                                  {"Bob", "images/FlagUser.png", "images/Yes.png"}};
    for (const QStringList& taps : ways) {
        SCOPED_TRACE(taps.join(", ").toStdString());
        auto ann = launchAs("ann", on("release13"));
        // The log-in request is held until the taps are done, so that its failure arrives while
        // the account's screen is open.
        services.next("GET", "/1/login").stall();
        for (const char* button : {"images/Home_Menu.png", "Log In", "Log In", "X"})
            ann.tap(button);
        for (const QString& target : taps)
            ann.tap(target);
        services.release();
        ann.wait(1s);
        ann.agree();

        EXPECT_TRUE(ann.sees("Forgot Password"));
        ann.tap("X");
        // One tap on X closed the log-in screen. A second X would belong to an account's screen
        // that was left open beneath it.
        EXPECT_FALSE(ann.sees("X"));
    }
}

TEST_F(Release13, LoggingInAgainKeepsWhatWasEnteredMeanwhile)
{
    auto ann = launchAnn({{"liked", "[]"}});
    // The reply is held back while Bob is made a favourite, so it still carries Ann's empty list.
    // Taking that list over as it stands would lose the new entry.
    services.next("GET", "/1/login").stallReply();
    ann.openMenu();
    ann.tap("Log In");
    ann.enterAccount(username("ann"));
    for (const char* button : {"Log In", "X", "Bob", "images/Profile_Favourites.png", "images/Yes.png"})
        ann.tap(button);

    services.release();
    ann.wait(1s);
    EXPECT_TRUE(ann.sees("You have logged into Quorvane!"));
    EXPECT_EQ(record("ann")["liked"], names({"bob"}));
}

TEST_F(Release13, PhotosAreFoundUnderEitherNameThePngFirst)
{
    auto ann = launchAnn();
    const QString bob = idOf("bob");
    EXPECT_TRUE(ann.sees(bob + ".1cropped.jpg"));

    // QImage picks the format from the file's suffix, so this turns the cached JPEG into a PNG
    // beside it. With both in place before the profile opens, the name shown there tells which one
    // is preferred.
    QImage(ann.cachePath(bob + ".1.jpg")).save(ann.cachePath(bob + ".1.png"));
    ann.tap("Bob");
    EXPECT_TRUE(ann.sees(bob + ".1.png"));
}

TEST_F(Release13, ClosingTheSearchKeepsWhatTheMemberChanged)
{
    // Cat keeps the grid from being empty, so that Bob's absence can be told from a grid that
    // shows nobody.
    addMember("cat");
    auto ann = launchAnn();
    ann.tap("Bob");
    ann.tap("images/Profile_Trash.png");
    ann.agree();
    ann.tap("images/Home_Search.png");
    ann.tap("X");

    EXPECT_THAT(ann.visibleTexts(), ElementsAre("Cat"));
    EXPECT_EQ(ann.state().INPUTDELETEUSER, names({"bob"}));
}

TEST_F(Release13, ASlowRefreshKeepsWhatTheMemberChanged)
{
    auto ann = launchAnn();
    // Set up after the launch, so that a listing requested at the start cannot use it up. The
    // log-in that follows asks for the listing whose reply is held.
    services.next("GET", "/1/users").stallReply();
    ann.logIn("ann");
    ann.tap("Bob");
    ann.tap("images/Profile_Favourites.png");
    ann.agree();

    services.release();
    ann.wait(1s);
    ann.tap("images/Home_Favourites.png");
    // The late listing was made before Bob became a favourite; the panel must show him all the
    // same.
    EXPECT_THAT(ann.visibleTexts(), UnorderedElementsAre("Favourites", "X", "Bob"));
}

TEST_F(Release13, EveryCellIsDrawnHoweverOftenItsRowIs)
{
    addMember("cat");
    auto ann = launchAnn();
    act(ann, [](auto& screen) { screen.grid.reloadData(); });
    // ElementsAre also checks order and number, so a cell drawn twice would fail here as a second
    // "Bob".
    EXPECT_THAT(ann.visibleTexts(), ElementsAre("Bob", "Cat"));
}

TEST_F(Release13, ACancelledPhotoUploadsNothing)
{
    auto ann = launchAnn();
    ann.openEditor();
    ann.tap("Profile Picture");
    // Covers the path without a camera first: after its message the editor must still offer the
    // photo library.
    ann.tap("Take Photo");
    EXPECT_TRUE(ann.sees("This device does not have a camera."));
    ann.agree();
    ann.tap("Select Existing Photo");
    host.photoSources.cancel();
    ann.wait(1s);

    EXPECT_THAT(services.requests("POST", "/1/files"), IsEmpty());
    EXPECT_THAT(ann.console, Contains("start of updateAge"));
}

TEST_F(Release13, TheAccountChangesOnlyWithASuccessfulRequest)
{
    auto ann = launchAnn({{"about", "Ann's own words"}});
    ann.openMenu();
    ann.tap("Log In");
    ann.enterAccount(username("bob"));
    // Typing bob's address is not enough to change the account; the stored name changes only once
    // the log-in has succeeded.
    EXPECT_EQ(ann.saved("INPUTNICKNAME"), username("ann"));

    ann.tap("Log In");
    ann.agree();
    EXPECT_EQ(ann.saved("INPUTNICKNAME"), username("bob"));
    // Ann's own text must not be carried into bob's record when the account changes.
    EXPECT_FALSE(record("bob").contains("about"));
    // The grid leaves out the member who is logged in, so after the change it shows Ann and no
    // longer Bob.
    EXPECT_THAT(ann.visibleTexts(), ElementsAre("Ann"));
}

TEST_F(Release13, ThePasswordHintIsNeverSent)
{
    auto ann = launchAnn();
    ann.openMenu();
    ann.tap("Create Account");
    ann.tap("Email Address");
    ann.type(username("new"));
    ann.tap("Create Account");

    // QList::value returns an empty request when none was sent, so a missing request fails the
    // checks below instead of reading past the end.
    const QJsonObject sent = services.requests("POST", "/1/users").value(0).json();
    EXPECT_EQ(sent["username"], username("new"));
    // The password field was never touched, so what it displays as a hint must not be taken for
    // input.
    EXPECT_EQ(sent["password"], "");
}

TEST_F(Release13, ThePromptOpensOverAProfileAndLeavesItThere)
{
    addMember("bob");
    auto guest = launch(on("release13"));
    guest.tap("Bob");
    guest.tap("images/Profile_Favourites.png");
    guest.tap("X");
    EXPECT_TRUE(guest.sees("images/Home_Back.png"));
}

TEST_F(Release13, ThePanelsThatNothingOpensWork)
{
    auto ann = launchAnn();
    act(ann, [&](auto&) { unopened(ann).showSettings(); });
    act(ann, [&](auto&) { unopened(ann).showLoginPanel(); });
    // With the settings open, the log-in panel must not open on top of them. It does after DONE
    // has closed them, as the next steps show.
    EXPECT_THAT(ann.visibleTexts(), AllOf(Contains("SETTINGS"), Not(Contains("LOG IN TO CONTINUE"))));
    ann.tap("DONE");
    act(ann, [&](auto&) { unopened(ann).showLoginPanel(); });
    ann.tap("LOG IN");
    EXPECT_TRUE(ann.sees("Forgot Password"));
    ann.tap("X");

    for (int presses = 0; presses < 2; ++presses) {
        ann.tap("images/Home_Inbox.png");
        ann.agree();
    }
    act(ann, [&](auto&) { unopened(ann).displayInvites(); });
    // The matcher counts duplicates, so it takes exactly two texts "Bob" while the panel is open.
    EXPECT_THAT(ann.visibleTexts(), UnorderedElementsAre("Invites", "X", "Bob", "Bob"));
    ann.tap("X");

    act(ann, [&](auto&) { unopened(ann).updateHeadline(); });
    ann.tap(ann.stage().bounds().center());
    ann.type("Strong");
    EXPECT_EQ(ann.saved("INPUTHEADLINE"), "Strong");
    ann.agree();

    // Builds the search rows with the CheckedList control, which is passed in explicitly here, and
    // checks that a tapped value is stored from that control too.
    act(ann, [](screens::MainScreen& screen) {
        screen.popups.addFormList(screen.overlays.openPanel({}), {},
                                  releases::boundRows(screen, releases::BoundControl::CheckedList));
    });
    ann.tap("Max. Height (cm)");
    ann.tap("101");
    EXPECT_EQ(ann.saved("SEARCHMAXHEIGHT"), "101");
}

TEST_F(Release13, TheRequestsThatNothingMakesWork)
{
    auto ann = launchAnn({{"height", "170"}});
    act(ann, [&](auto&) { unopened(ann).createMailBox(); });
    const QJsonObject box = services.objects("MailBox").value(0);
    EXPECT_EQ(box["newMsg"]["msgTxt"], "Set up message");
    // The new box's id has to end up in Ann's record, since readMailBox then fetches the box by
    // that id.
    EXPECT_EQ(record("ann")["mailID"], box["objectId"]);
    act(ann, [&](auto&) { unopened(ann).readMailBox(); });
    EXPECT_THAT(services.requests("GET", "/1/classes/MailBox/" + box["objectId"].toString()), SizeIs(1));

    act(ann, [&](auto&) { unopened(ann).updateNameAndHeight(); });
    // Ann's record sets a height but no name, so the update sends an empty name next to 170.
    EXPECT_EQ(profileUpdates().last(), (QJsonObject{{"name", ""}, {"height", "170"}}));
    EXPECT_TRUE(ann.sees("Your Quorvane data has been updated!"));
    ann.agree();

    act(ann, [&](auto&) { unopened(ann).disconnect("my_channel"); });
    publishNotice("INVITE:ann@gym.test:bob@gym.test");
    // After the disconnect the invitation is published but must not open a question on the screen.
    // The history, asked for by channel, still returns it.
    EXPECT_THAT(ann.visibleTexts(), ElementsAre("Bob"));
    act(ann, [&](auto&) { unopened(ann).detailedHistory("my_channel", 1, false); });
    EXPECT_EQ(unopened(ann).history,
              (QJsonArray{QJsonObject{{"msgtext", "INVITE:ann@gym.test:bob@gym.test"}}}));
}

TEST_F(Release13, ALogInAsAnotherThatCannotBeStoredBringsNeitherAccountBack)
{
    addMember("ann");
    addMember("cat");
    expectNoAccountAtNextStart(on("release13", {.loggedInAs = "ann"}), [&](AppDriver& ann) {
        // The reply is prepared before the disk fills up. The disk stays full until the end of
        // this block, so the log-in finds no room to store the change.
        answerLogInAhead("cat");
        const FullDisk full;
        ann.logIn("cat");
        EXPECT_TRUE(ann.sees("This device could not store the change of account."));
        ann.agree();
        // Cat is logged in for the rest of this run, although the next start must find neither ann
        // nor cat.
        EXPECT_EQ(ann.state().INPUTOBJECTID, idOf("cat"));
    });
}

TEST_F(Release13, AFailedLogInThatNeitherTheKeyringNorTheDiskTookIsTold)
{
    // The release has no log-out, but a failed log-in ends the session all the same.
    addMember("ann");
    expectUntakenLogOutToBeTold(on("release13"), failToLogIn);
}

} // namespace
