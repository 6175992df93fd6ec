/*
 * Covers registering, logging in, logging out and resetting a password on the live release, with
 * the stress on what may go wrong around them: held or unusable replies, a full disk, a keyring
 * that does not answer. Tests hold replies back, act in the meantime and then let them go, to show
 * that a reply to an abandoned request changes nothing for the account that is current by then.
 * The checks compare three places: the state in memory, the values saved in the copy's folder and
 * the records in the services. A second launch on the same folder shows what outlives a run.
 */
#include "tests/support/app_test.h"
#include "tests/support/full_disk.h"

#include <QDirIterator>

using namespace platform;
using namespace testing;
using namespace tests;

namespace {

struct Accounts : AppTest {
    static constexpr auto notStored = "This device could not store the change of account.";

    // Works only while nobody is logged in, since the inbox then brings up the prompt with its two
    // buttons instead of the mail.
    static void openFromPrompt(AppDriver& guest, const QString& button)
    {
        guest.tap("images/Home_Inbox.png");
        guest.tap(button);
    }

    // Leaves the member's profile open, so a caller that goes on from the home screen has to tap
    // images/Home_Back.png first.
    static void addFavourite(AppDriver& member, const QString& displayName)
    {
        member.tap(displayName);
        member.tap("images/Profile_Favourites.png");
        member.agree();
    }

    // Searches the bytes of every file below the copy's folder and then the console. The secret
    // must not be empty, because an empty text is contained in everything.
    static bool leaks(const AppDriver& copy, const QString& secret)
    {
        for (QDirIterator files(copy.folder()->path(), QDir::Files, QDirIterator::Subdirectories);
             files.hasNext();) {
            if (readBytes(files.next()).value().contains(secret.toUtf8()))
                return true;
        }
        return !copy.console.filter(secret).isEmpty();
    }
};

TEST_F(Accounts, RegisteringLogsInWithAnEmptyProfileAndKeepsNoSecretInTheClear)
{
    auto ann = launch();
    openFromPrompt(ann, "Log In");
    ann.enterAccount("Ann+Ö@Gym.Test");
    // The address carries over to the other screen, whose own e-mail field is not touched.
    ann.tap("Create Account");
    ann.tap("Password");
    ann.type(password);
    // The field shows one bullet for each character of the password, never the password.
    EXPECT_TRUE(ann.sees(QString(password.size(), u'•')));
    ann.tap("Create Account");

    EXPECT_TRUE(ann.sees("You're now a registered user of Quorvane!"));
    ann.agree();
    EXPECT_TRUE(ann.sees("Update Profile"));

    const QJsonObject created = services.user("ann+Ö@gym.test");
    EXPECT_EQ(ann.saved("INPUTNICKNAME"), "ann+Ö@gym.test");
    EXPECT_EQ(ann.saved("INPUTOBJECTID"), created["objectId"].toString());
    EXPECT_EQ(created["deviceID"], ann.device().directories.deviceId(ann.device().console));
    // Exactly one entry is expected in the keyring, while the token must not turn up in the files
    // or the console.
    ASSERT_THAT(host.keyring.entries, SizeIs(1));
    EXPECT_FALSE(leaks(ann, password));
    EXPECT_FALSE(leaks(ann, ann.state().INPUTTOKEN.value()));
}

TEST_F(Accounts, ARefusedRegistrationIsExplainedAndAnUnusableReplyChangesNothing)
{
    addMember("ann");
    auto guest = launch();
    openFromPrompt(guest, "Create Account");
    guest.enterAccount(username("ann"));

    // All of these come with the status 201 of a success: an empty body, a page of HTML, an object
    // without fields and an id that would lead out of its folder if used as a path.
    for (const char* nonsense : {"", "<html>", "{}", R"({"objectId":"../x","sessionToken":"t"})"}) {
        services.next("POST", "/1/users").answer(nonsense, 201);
        guest.tap("Create Account");
        EXPECT_FALSE(guest.sees("images/Yes.png")) << nonsense;
        EXPECT_FALSE(guest.state().isLoggedIn()) << nonsense;
    }

    // The prepared answers are used up, one for each tap, so this request gets the services' real
    // refusal: ann exists already.
    guest.tap("Create Account");
    EXPECT_THAT(guest.visibleTexts(),
                IsSupersetOf({"Account already exists for this username.", "ann@gym.test"}));
    EXPECT_FALSE(guest.state().REGISTERED);
}

TEST_F(Accounts, TheFieldsStopWhereTheBackendWouldRefuseThemAlikeOnBothScreens)
{
    // The parts add up to 4 + 310 + 5 + 100 = 419 characters. Cut at 320, the address keeps a
    // single x after ".test".
    const QString address = "ann@" + QString(310, 'g') + ".test" + QString(100, 'x');
    const QString secret = QString(1100, 'p');
    const auto enterLong = [&](AppDriver& member) {
        member.tap("Email Address");
        member.paste(address);
        // The line break moves on to the password field, so the secret is pasted there without a
        // tap.
        member.type("\n");
        member.paste(secret);
        member.type("z\n");
    };
    auto ann = launch();
    openFromPrompt(ann, "Create Account");
    enterLong(ann);
    ann.tap("Create Account");
    EXPECT_TRUE(ann.sees("You're now a registered user of Quorvane!"));
    ann.agree();
    ann.tap("CLOSE");
    ann.logOut();

    // Logging in with the same overlong input succeeds only if both screens cut the address and
    // the password at the same place.
    openFromPrompt(ann, "Log In");
    enterLong(ann);
    ann.tap("Log In");
    EXPECT_EQ(ann.saved("INPUTNICKNAME"), address.left(320));
    EXPECT_TRUE(ann.state().isLoggedIn());
}

TEST_F(Accounts, LoggingInTakesTheAccountsOwnProfileAndNobodyElses)
{
    // Ann's status was written under an earlier limit; it is not hers to change here.
    addMember("ann", {{"liked", names({"bob"})}, {"age", "31"}, {"status", QString(300, 's')}});
    addMember("bob", {{"accepted", names({"ann"})}});
    addMember("cat", {{"about", "Cat's own words"}});

    // An address that was only typed makes that member's record the own profile at the next start.
    std::shared_ptr<QTemporaryDir> folder;
    {
        // The block ends the first copy before the second one starts on its folder; the shared
        // pointer keeps the folder from being deleted in between.
        auto guest = launch();
        folder = guest.folder();
        openFromPrompt(guest, "Log In");
        guest.enterAccount(username("cat"));
    }
    auto ann = launch({.folder = folder});
    // Makes sure that Cat's text really is in the state before Ann logs in, or the next check
    // would prove nothing.
    ASSERT_EQ(ann.state().INPUTABOUT, "Cat's own words");
    ann.logIn("ann");

    EXPECT_FALSE(record("ann").contains("about"));
    EXPECT_EQ(ann.saved("INPUTAGE"), "31");
    EXPECT_THAT(notices(), Contains("CHATJOIN:ann@gym.test:" + ann.state().INPUTDEVICEID));

    ann.tap("Cat");
    ann.tap("images/Profile_Favourites.png");
    ann.agree();
    EXPECT_EQ(record("ann")["liked"], names({"bob", "cat"}));
    // Ann's status of 300 characters came from her record and was not edited, so it must not keep
    // the new favourite from being saved.
    EXPECT_FALSE(ann.visibleTexts().join(" ").contains("not saved"));

    ann.tap("images/Home_Back.png");
    ann.tap("Bob");
    // Bob has accepted Ann, which is what makes the chat button appear on his profile.
    EXPECT_TRUE(ann.sees("images/Chat.png"));
    EXPECT_FALSE(leaks(ann, password));
    EXPECT_FALSE(leaks(ann, ann.state().INPUTTOKEN.value()));
}

TEST_F(Accounts, TheRefreshAfterALogInListsEveryoneAndCropsTheNewPhotos)
{
    addMember("ann");
    auto ann = launch();
    services.addUsers(120, [](int) { return QJsonObject{{"photo1", " "}}; });
    // Bob joins after the launch, so only the refresh that follows the log-in can bring his photo
    // into the cache.
    const QString bob = addMember("bob", {{"accepted", names({"ann"})}});
    ann.logIn("ann");

    // In the backend's order now, the own record included.
    const auto& listed = ann.state().APPUSERDATA.results;
    // Ann, the 120 added members and Bob make 122. The blank photo address of the 120 must not
    // stop the refresh before it reaches Bob, who comes last.
    ASSERT_THAT(listed, SizeIs(122));
    EXPECT_EQ(listed.first().displayname, "Ann");
    EXPECT_TRUE(ImageFile::open(ann.cachePath(bob + ".1cropped.jpg")));
    EXPECT_TRUE(ann.device().openStore("origdata").text("ORIGDATA").value().contains(bob));

    ann.scrollTo("Bob");
    ann.drag({300, 900}, {0, -700});
    ann.scrollTo("Bob");
    ann.tap(bob + ".1cropped.jpg");
    EXPECT_TRUE(ann.sees("images/Chat.png"));
}

TEST_F(Accounts, AFailedRefreshLeavesTheGridOpeningWhomItShows)
{
    addMember("ann", {{"deleteuser", names({"cat"})}});
    addMember("bob");
    addMember("cat");
    auto ann = launch();
    // The log-in brings Ann's list with Cat in it, but the listing that follows fails, so the grid
    // gets no new members. A tap on Bob must still open Bob.
    services.next("GET", "/1/users").fail(500);
    ann.logIn("ann");
    ann.tap("Close Menu");

    ann.tap("Bob");
    EXPECT_THAT(ann.visibleTexts(), UnorderedElementsAre("Bob", "Advertisement"));
}

TEST_F(Accounts, AFailedLogInOpensTheScreenAgainAndBringsTheTermsBack)
{
    addMember("ann");
    auto guest = launch();
    openFromPrompt(guest, "Log In");

    // The first round is refused by the services for the wrong password. The second gets a reply
    // with a token but no account, which has to be treated in the same way.
    for (const bool answersNonsense : {false, true}) {
        if (answersNonsense)
            services.next("GET", "/1/login").answer(R"({"sessionToken":"t"})");
        guest.enterAccount(username("ann"), "wrong");
        guest.tap("Log In");
        EXPECT_THAT(guest.visibleTexts(),
                    IsSupersetOf({"Log In Failed", "Please check your username and password."}));
        guest.agree();
        EXPECT_TRUE(guest.sees("Email Address"));
        EXPECT_FALSE(guest.saved("INPUTNICKNAME"));
    }
    // A failed log-in also takes back the acceptance of the terms, so the next start on this
    // folder asks again.
    EXPECT_TRUE(launch({.folder = guest.folder()}).sees("Terms of Service"));
}

TEST_F(Accounts, TheLogInScreenThatReturnsLeavesNoKeysToAFieldBeneathIt)
{
    auto guest = launch();
    openFromPrompt(guest, "Log In");
    services.next("GET", "/1/login").stall();
    guest.tap("Log In");
    // Moves on to the other screen and into its e-mail field while the log-in is still held. Its
    // failure then brings the log-in screen back on top of that field.
    guest.tap("Create Account");
    guest.tap("Email Address");
    services.release();
    guest.wait(1s);
    guest.agree();

    guest.type(password);
    // A saved name would mean that the typed password had gone into the e-mail field beneath.
    EXPECT_FALSE(guest.saved("INPUTNICKNAME"));
}

TEST_F(Accounts, APasswordResetOnlyAdmitsThatItNeverArrived)
{
    const QString sent = "Check your email for a password reset link.";
    const QString lost = "Please check your internet connection and try again.";
    auto guest = launch();
    // A 400 gets the same message as a 200, so a refusal is not admitted to the user. A 500 and
    // the status 0 count as not having arrived.
    for (const auto& [status, message] : {std::pair(200, sent), {400, sent}, {500, lost}, {0, lost}}) {
        // The answer set with every holds for all later requests, so the one of the round before
        // has to be removed first.
        services.clearFaults();
        services.every("POST", "/1/requestPasswordReset").answer("{}", status);
        openFromPrompt(guest, "Log In");
        guest.enterAccount("Ann@gym.test");
        guest.tap("Forgot Password");

        EXPECT_THAT(guest.visibleTexts(), AllOf(Contains(message), Not(Contains("Forgot Password"))))
            << status;
        guest.agree();
    }
    EXPECT_EQ(services.requests("POST", "/1/requestPasswordReset").first().json()["email"], "ann@gym.test");
}

TEST_F(Accounts, LoggingOutForgetsTheTokenTheProfileAndTheMail)
{
    addMember("ann", {{"age", "31"}});
    addMember("bob");
    addMail("bob", "ann", "Hello");
    auto ann = launch();
    ann.logIn("ann");
    // The 1 stands for the single mail from bob and has to vanish with the log-out.
    EXPECT_TRUE(ann.sees("1"));
    writeBytes(ann.device().directories.temporary + "/mainphoto.jpg", jpeg({8, 8}));

    ann.logOut();
    EXPECT_FALSE(ann.sees("1"));
    EXPECT_THAT(host.keyring.entries, IsEmpty());
    for (const char* key : {"INPUTOBJECTID", "INPUTNICKNAME", "INPUTAGE"})
        EXPECT_FALSE(ann.saved(key)) << key;
    EXPECT_EQ(readBytes(ann.device().directories.temporary + "/mainphoto.jpg"), "");

    // Emptying the log makes the next log-in the first one in it. Its token header must be empty,
    // not the one of Ann's session.
    services.clearLog();
    ann.logIn("bob");
    EXPECT_EQ(services.requests("GET", "/1/login").first().header("X-Parse-Session-Token"), "");
}

TEST_F(Accounts, ALateReplyToThePreviousAccountChangesNothing)
{
    addMember("ann");
    addMember("bob");
    addMail("bob", "ann", "For Ann alone");
    // Both replies are set up before the launch, because the start already asks for the mail.
    services.next("GET", "/1/classes/").stallReply();
    services.next("POST", "/1/files/").stallReply();
    auto copy = launchAs("ann");
    // It waits for the listing under way, which it would follow.
    publishNotice("NEWMSG:" + idOf("ann") + ':');
    copy.openEditor();
    copy.tap("Profile Picture");
    copy.tap("Select Existing Photo");
    chooseLibraryPhoto();
    copy.tap("CLOSE");
    copy.logOut();

    ASSERT_EQ(services.stalledCount(), 2);
    services.release();
    copy.wait(1s);
    EXPECT_FALSE(copy.sees("1"));
    // The listing that the notice asked for was waiting behind the held one. After the log-out it
    // must not be sent, so the count stays at one.
    EXPECT_THAT(services.requests("GET", "/1/classes/" + idOf("ann")), SizeIs(1));

    copy.logIn("bob");
    // Lets the upload from Ann's session finish while bob is logged in; his own photo has to stay
    // in place.
    services.releaseAll();
    copy.wait(1s);
    EXPECT_EQ(copy.state().INPUTPHOTO1, photoUrl());
    copy.tap("images/Home_Inbox.png");
    EXPECT_TRUE(copy.sees("You haven't received any messages ."));
}

TEST_F(Accounts, ADoubleClickOnCreateAccountEndsLoggedInWhicheverReplyComesFirst)
{
    // The values also choose the reply to let go below and give each round a new address: new0,
    // new1 and new2.
    enum Order { SuccessFirst, RefusalFirst, SuccessBetweenTheClicks };
    for (const Order order : {SuccessFirst, RefusalFirst, SuccessBetweenTheClicks}) {
        SCOPED_TRACE(order);
        const QString name = "new" + QString::number(order);
        auto copy = launch();
        openFromPrompt(copy, "Create Account");
        copy.enterAccount(username(name));
        // The place is taken once, before the clicks, so that the second click does not depend on
        // what the screen shows by then.
        const QPointF button = copy.boundsOf("images/redbutton.png").center();
        services.every("POST", "/1/users").stallReply();
        if (order == SuccessBetweenTheClicks) {
            copy.tap(button);
            // The button goes down before the first reply arrives and comes up after it, so the
            // second click ends on a screen that has changed in between.
            copy.press(button);
            services.release();
            copy.wait({});
            copy.release();
            copy.wait({});
        } else {
            copy.doubleClick(button);
            // Reply 0 answers the first click with the new account. Reply 1 is the refusal for the
            // second click, since the address is taken by then.
            services.release(order == SuccessFirst ? 0 : 1);
            copy.wait(100ms);
        }
        // Stops new replies from being held before the remaining ones are let go.
        services.clearFaults();
        services.releaseAll();
        copy.wait(1s);

        EXPECT_TRUE(copy.sees("You're now a registered user of Quorvane!"));
        EXPECT_EQ(copy.saved("INPUTOBJECTID"), idOf(name));
        EXPECT_TRUE(copy.state().REGISTERED);
    }
}

TEST_F(Accounts, ALateReplyNeverDisturbsALaterLogIn)
{
    addMember("ann");
    addMember("bob");
    addMember("cat");
    const struct {
        QString screen;
        QString name;
        QString secret;
        QString button;
        bool timesOut = false;
    } abandoned[] = {{"Log In", "ann", password, "Log In", true},
                     {"Log In", "ann", password, "Log In"},
                     {"Log In", "ann", "wrong", "Log In"},
                     {"Log In", "bob", password, "Log In"},
                     {"Log In", "ann", "", "Forgot Password"},
                     {"Create Account", "ann", password, "Create Account"},
                     {"Create Account", "new", password, "Create Account"}};
    for (const auto& [screen, name, secret, button, timesOut] : abandoned) {
        SCOPED_TRACE(QStringList({button, name, secret}).join(' ').toStdString());
        auto ann = launch();
        openFromPrompt(ann, screen);
        ann.enterAccount(username(name), secret);
        // An empty method matches whichever request the button of this round sends, be it a
        // log-in, a reset or a registration.
        services.next({}, "/1/").stallReply();
        ann.tap(button);
        ann.tap("CLOSE");
        ann.logIn("ann");
        addFavourite(ann, "Cat");

        if (timesOut)
            ann.wait(30s);
        services.releaseAll();
        ann.wait(1s);
        ASSERT_FALSE(ann.sees("images/Yes.png"));
        EXPECT_EQ(ann.saved("INPUTOBJECTID"), idOf("ann"));
        // A late reply knows nothing of Cat, so she would be missing if it were applied to the
        // account.
        EXPECT_EQ(record("ann")["liked"], names({"cat"}));

        ann.tap("images/Home_Back.png");
        ann.tap("images/Home_Favourites.png");
        // Takes Cat off the list again, because the next round adds her to the same record.
        ann.swipeLeft("Cat");
    }
}

TEST_F(Accounts, OfTwoLogInsUnderWayTheLaterAddressCounts)
{
    addMember("ann");
    addMember("bob");
    auto copy = launch();
    services.every("GET", "/1/login").stallReply();
    for (const char* name : {"ann", "bob"}) {
        openFromPrompt(copy, "Log In");
        copy.enterAccount(username(name));
        copy.tap("Log In");
        copy.tap("CLOSE");
    }

    // Lets go of one reply at a time. The first is Ann's and, with Bob's address entered since,
    // must not log anyone in.
    services.release();
    copy.wait(1s);
    EXPECT_FALSE(copy.state().isLoggedIn());
    services.release();
    copy.wait(1s);
    EXPECT_EQ(copy.saved("INPUTOBJECTID"), idOf("bob"));
}

TEST_F(Accounts, LoggingOutAndInDoesNotUndoAnUpdateThatIsOnItsWay)
{
    addMember("ann", {{"liked", "[]"}});
    addMember("bob");
    auto ann = launchAs("ann");
    services.next("PUT", "/1/users/").stall();
    addFavourite(ann, "Bob");
    ann.tap("images/Home_Back.png");
    ann.logOut();
    ann.logIn("bob");
    // Bob must not see the list that Ann's session left behind with its update still on the way.
    EXPECT_FALSE(ann.state().INPUTLIKED);
    ann.logOut();
    ann.logIn("ann");

    services.release();
    ann.wait(1s);
    // Ann's second log-in read the record before the update arrived, with an empty list. Both the
    // record and the state must end up with bob in it.
    EXPECT_EQ(record("ann")["liked"], names({"bob"}));
    EXPECT_EQ(ann.state().INPUTLIKED, names({"bob"}));
}

TEST_F(Accounts, TheMenuBeneathANewMembersEditorOffersLogOut)
{
    auto ann = launch();
    ann.openMenu();
    ann.tap("Log In");
    ann.tap("Create Account");
    ann.enterAccount(username("ann"));
    ann.tap("Create Account");
    ann.agree();
    ann.tap("CLOSE");

    // Registering from the log-in screen leaves the menu open beneath; it must have changed its
    // button by the time the editor closes.
    EXPECT_THAT(ann.visibleTexts(), AllOf(Contains("Log Out"), Not(Contains("Log In"))));
}

TEST_F(Accounts, StartingOnAFullDiskKeepsTheMemberLoggedIn)
{
    addMember("ann");
    std::shared_ptr<QTemporaryDir> folder;
    {
        auto ann = launchAs("ann");
        ann.tap("images/Home_Search.png");
        ann.fillIn("Gym Postcode", "3000");
        ann.tap("CLOSE");
        folder = ann.folder();
    }
    // The own record has changed meanwhile, so the start saves the stores.
    QJsonObject changed = record("ann");
    changed["displayname"] = "Annie";
    answerDirectory({changed});
    {
        // Declared before the copy and so destroyed after it: the disk is still full while the
        // copy shuts down.
        const FullDisk full;
        auto again = launch({.folder = folder, .waitsForScene = false});
        again.wait(5s);
        EXPECT_THAT(again.console.join('\n').toStdString(), HasSubstr("Could not save the store"));
        again.console.clear();
    }

    auto after = launch({.folder = folder});
    EXPECT_EQ(after.saved("INPUTOBJECTID"), idOf("ann"));
    // The saves that failed must not have damaged the earlier files, so even the postcode from the
    // first run is still there.
    EXPECT_EQ(after.saved("SEARCHPOSTCODE"), "3000");
    EXPECT_TRUE(after.state().INPUTTOKEN);
    EXPECT_TRUE(after.state().REGISTERED);
}

TEST_F(Accounts, OnAFullDiskALogOutStillEndsTheStoredSession)
{
    addMember("ann");
    expectNoAccountAtNextStart({.loggedInAs = "ann"}, [this](AppDriver& ann) {
        const FullDisk full;
        ann.logOut();
        // The session ends in memory at once, whether or not the change could be written.
        EXPECT_FALSE(ann.state().isLoggedIn());
        // A keyring that has not answered in this run may hold the session still, for all the app knows.
        EXPECT_EQ(ann.sees(notStored), !host.keyring.answers);
    });
}

TEST_F(Accounts, ALogOutThatNeitherTheKeyringNorTheDiskTookIsTold)
{
    addMember("ann");
    expectUntakenLogOutToBeTold({}, [](AppDriver& ann) { ann.logOut(); });
}

TEST_F(Accounts, AChangeOfAccountThatCannotBeStoredIsToldAndHoldsForTheRun)
{
    addMember("ann");
    addMember("cat");
    expectNoAccountAtNextStart({.loggedInAs = "ann"}, [&](AppDriver& copy) {
        // Prepared while there is still room on the disk, which is full from the next line until
        // the block ends.
        answerLogInAhead("cat");
        const FullDisk full;
        copy.logOut();
        copy.logIn("cat");

        EXPECT_TRUE(copy.sees(notStored));
        copy.agree();
        // Logging out and logging in both fail to store, yet a single agree has to clear the
        // screen, so the message may appear only once.
        EXPECT_FALSE(copy.sees("images/Yes.png"));
        EXPECT_EQ(copy.state().INPUTOBJECTID, idOf("cat"));
        EXPECT_EQ(copy.state().INPUTNICKNAME, username("cat"));
    });
}

} // namespace
