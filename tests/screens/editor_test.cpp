/*
 * Drives the profile editor through a copy of the app and checks three places against each other:
 * what the screen shows, what the copy stores on the device, and what reaches the member's record.
 * Edits go to the device first and to the record with an update, mostly on Submit. Many tests
 * stall, fail or release replies at chosen moments, so the order of fault, tap and release is part
 * of what they test. Ann's record is filled before she logs in, and most tests that submit give
 * her a "meet" value because Submit refuses to go on without one.
 */
#include "tests/support/app_test.h"

using namespace platform;
using namespace testing;
using namespace tests;

namespace {

struct Editor : AppTest {
    // The fields go into the record before the launch, so the login already finds them there.
    AppDriver launchAnn(const QJsonObject& fields = {})
    {
        addMember("ann", fields);
        return launchAs("ann");
    }

    static void submit(AppDriver& member)
    {
        member.scrollTo("Submit");
        member.tap("Submit");
    }

    // The chooser has to be open before a photo is handed over, hence the two taps first.
    void pickPhoto(AppDriver& member, QColor color)
    {
        member.tap("Profile Picture");
        member.tap("Select Existing Photo");
        chooseLibraryPhoto(color);
    }

    /// Whether Ann's record names the photo that her editor shows.
    bool recordHasNewPhoto(const AppDriver& ann)
    {
        // Compares bytes rather than names, so a record that still points to an earlier photo does
        // not pass.
        return services.photoAt(record("ann")["photo1"].toString()) ==
               readBytes(ann.device().directories.temporary + "/mainphoto.jpg").value();
    }

    const QString notSaved = "Your profile could not be saved.";
};

TEST_F(Editor, EveryRowIsStoredAtOnceAndSentOnSubmit)
{
    auto ann = launchAnn({{"body", "Slim"}});
    ann.openEditor();
    // The first line is exactly 40 characters long, so the row's preview of 40 characters ends
    // just before the line break.
    const QString about = "Early riser, deadlifts on Mondays and ye\nSecond line";
    ann.fillIn("Display Name", "Annie");
    ann.fillIn("Gym Postcode", "20001");
    ann.fillIn("About Me", about);
    const std::pair<const char*, const char*> choices[] = {
        {"Age", "19"}, {"Gender", "Female"}, {"Want To Meet", "Either"}, {"Height", "100"}};
    // The first tap opens the row, the second picks the value and the third closes the row again
    // before the next one is opened.
    for (const auto& [row, value] : choices) {
        ann.tap(row);
        ann.tap(value);
        ann.tap(row);
    }
    // Weight is opened and closed with nothing picked, and the update still carries it, as "Do not
    // show".
    ann.tap("Weight");
    ann.tap("Weight");

    EXPECT_THAT(ann.visibleTexts(), IsSupersetOf<QString>({"Annie", "2000", "19", "Female", "Either",
                                                           about.left(40), "100 cm", "Do not show"}));
    EXPECT_EQ(ann.saved("INPUTHEIGHT"), "100");
    EXPECT_EQ(ann.saved("INPUTABOUT"), about);
    EXPECT_THAT(profileUpdates(), IsEmpty());

    submit(ann);
    // The postcode "20001" has been cut to four characters. "body" was not touched in the editor
    // and goes back as the record had it, and photo places without a photo are sent as a single
    // space.
    const QJsonObject expected{{"deviceID", ann.state().INPUTDEVICEID},
                               {"displayname", "Annie"},
                               {"postcode", "2000"},
                               {"about", about},
                               {"age", "19"},
                               {"gender", "Female"},
                               {"meet", "Either"},
                               {"height", "100"},
                               {"weight", "Do not show"},
                               {"body", "Slim"},
                               {"photo1", photoUrl()},
                               {"photo2", " "},
                               {"photo3", " "},
                               {"photo4", " "},
                               {"photo5", " "}};
    EXPECT_THAT(profileUpdates(), ElementsAre(expected));
    EXPECT_EQ(record("ann")["displayname"], "Annie");
    EXPECT_TRUE(ann.sees("Close Menu"));
}

TEST_F(Editor, SubmitInsistsOnWantToMeet)
{
    // This record has no "meet" value, so Submit stops at the alert: no update goes out and the
    // editor stays open.
    auto ann = launchAnn();
    ann.openEditor();
    submit(ann);

    EXPECT_THAT(ann.visibleTexts(),
                IsSupersetOf({R"(Please complete the "Want To Meet" field.)", "Update Profile"}));
    EXPECT_THAT(profileUpdates(), IsEmpty());
}

TEST_F(Editor, AWheelOpensOnTheStoredValueAndStoresOnlyWhereASpinSettles)
{
    auto ann = launchAnn({{"age", "25"}});
    ann.openEditor();
    ann.tap("Age");
    // Two values either side of 25 show that the wheel opened centred on the stored age.
    EXPECT_THAT(ann.visibleTexts(), IsSupersetOf({"23", "27"}));

    const QPointF start = ann.boundsOf("26").center();
    ann.press(start);
    // Moving up by 210 takes the wheel three values on, from 25 to 28. While the finger rests
    // there the stored age is still 25, and it changes after the release, once the wheel has
    // settled.
    ann.moveTo(start - QPointF(0, 210));
    ann.wait(500ms);
    EXPECT_EQ(ann.saved("INPUTAGE"), "25");
    ann.release();
    ann.wait(1s);
    EXPECT_EQ(ann.saved("INPUTAGE"), "28");
}

TEST_F(Editor, OneRowOpensAtATimeAndAnInterruptedOneBlocksNothing)
{
    auto ann = launchAnn();
    ann.openEditor();
    // Looked up while all rows are closed, since an open row may move the ones below it.
    const QPointF gender = ann.boundsOf("Gender").center();
    // Takes away the driver's pause after each gesture, so that the next tap comes while the row
    // before is still opening. The old pause is put back further down.
    const auto pause = std::exchange(ann.pauseAfterGesture, {});
    ann.tap("Age");
    ann.tap(gender);
    ann.wait(1s);
    // "18" belongs to the age wheel and "Male" to the gender wheel: the first tap won and the
    // second was ignored.
    EXPECT_THAT(ann.visibleTexts(), AllOf(Contains("18"), Not(Contains("Male"))));

    ann.tap("CLOSE");
    ann.wait(300ms);
    // Gender is tapped while the editor is closing. Once it is reopened, the same row must open
    // normally, which fails if the interrupted tap leaves the editor believing that a row is still
    // moving.
    ann.tap("Gender");
    ann.wait(1s);
    ann.pauseAfterGesture = pause;
    ann.tap("Update Profile");
    ann.tap("Gender");
    EXPECT_THAT(ann.visibleTexts(), AllOf(Contains("Male"), Not(Contains("18"))));
}

TEST_F(Editor, APastedPostcodeIsStoredAsShownAndThePopupLeavesWithTheEditor)
{
    auto ann = launchAnn();
    ann.openEditor();
    ann.tap("Gym Postcode");
    // A tap in the middle of the stage gives the popup's text box the keys, which the paste needs.
    ann.tap(ann.stage().bounds().center());
    ann.paste("123ë56");
    // The text is cut at the first character that is not a digit. The digits behind it are not
    // pulled forward, which would have given "1235".
    EXPECT_EQ(ann.saved("INPUTPOSTCODE"), "123");
    // Once in the popup and once in the row behind it.
    EXPECT_EQ(ann.visibleTexts().count("123"), 2);

    // The popup lies over the row, so this tap must not open the photo choice.
    ann.tap("Profile Picture");
    EXPECT_FALSE(ann.sees("Take Photo"));
    ann.tap("CLOSE");
    EXPECT_FALSE(ann.sees("123"));
    EXPECT_EQ(ann.device().keyboard.focus(), nullptr);
}

TEST_F(Editor, ATextBoxTakesWhatTheBackendTakesCountedAsItCounts)
{
    auto ann = launchAnn({{"meet", "Male"}});
    ann.openEditor();
    // A letter and a combining accent: two characters and three bytes, which have to be kept or
    // dropped together.
    const QString accented = QString::fromUtf8("e\u0301");
    // One symbol held as two UTF-16 units and sent as four bytes, so a cut between the units would
    // break it.
    const QString script = QString::fromUtf8("𝒜");
    // What is pasted into a box that holds "ab", before it, and what it keeps of that and of a letter typed
    // after: the backend counts bytes of JSON in UTF-8, escapes included.
    const struct {
        const char* row;
        QString pasted;
        QString kept;
    } cases[] = {
        {"About Me", QString(2100, 'a'), QString(1998, 'a')},
        {"About Me", QString(1100, '"'), QString(999, '"')},
        {"About Me", QString("x\n").repeated(700), QString("x\n").repeated(666)},
        {"About Me", QString::fromUtf8("é").repeated(1100), QString::fromUtf8("é").repeated(999)},
        {"About Me", accented.repeated(700), accented.repeated(666)},
        {"About Me", script.repeated(600), script.repeated(499) + "z"},
        {"About Me", QString(QChar(1)).repeated(400), QString(QChar(1)).repeated(333)},
        {"About Me", QString("cd") + QChar::Null + "ef", "cdz"},
        {"Display Name", QString(300, 'a'), QString(198, 'a')},
        {"Display Name", QString::fromUtf8("日").repeated(70), QString::fromUtf8("日").repeated(66)},
    };
    // The figures fit a limit of 2000 bytes for About Me and 200 for Display Name, "ab" included.
    // A quote is escaped to 2 bytes, so 999 of them and "ab" make 2000 and the "z" is refused. The
    // four-byte symbol fits 499 times, 1998 bytes with "ab", which leaves room for the "z" but not
    // for another symbol. The control character takes 6 bytes as an escape, so 333 fit. A null
    // character ends the paste, and the "z" follows "cd".
    for (const auto& [row, pasted, kept] : cases) {
        ann.fillIn(row, "ab");
        ann.tap(row);
        ann.tap(ann.stage().bounds().center());
        // Moves the cursor ahead of "ab", so that the paste has to make room for text that already
        // stands behind it.
        ann.pressKey(Qt::Key_Home);
        ann.paste(pasted);
        ann.type("z");
        ann.agree();
        // The row is a C string, so it is compared through QString to match its letters rather
        // than its address.
        EXPECT_EQ(ann.saved(row == QString("About Me") ? "INPUTABOUT" : "INPUTDISPLAYNAME"), kept + "ab")
            << row << ' ' << pasted.left(2).toStdString();
    }

    submit(ann);
    EXPECT_FALSE(ann.sees(notSaved));
    // Each row keeps the value of its last case, and the record must hold exactly that.
    EXPECT_EQ(record("ann")["about"], "cdzab");
    EXPECT_EQ(record("ann")["displayname"], QString::fromUtf8("日").repeated(66) + "ab");
}

TEST_F(Editor, AFieldThatTheRecordHoldsLongerThanTheBackendNowTakesKeepsNoOtherChangeFromBeingSaved)
{
    const QString longAbout = QString(2500, 'a');
    const QString tooLong = "About Me is longer than can be saved, so the change was not saved.";
    addMember("bob");
    auto ann = launchAnn({{"meet", "Male"}, {"about", longAbout}, {"status", QString(300, 's')}});
    // Leaves the cursor in the open text box for the edit, then confirms the popup, which stores
    // the text on the device.
    const auto editAbout = [&](const std::function<void()>& edit) {
        ann.openEditor();
        ann.tap("About Me");
        ann.tap(ann.stage().bounds().center());
        edit();
        ann.agree();
    };
    editAbout([&] {
        // At 2500 characters the box is over its limit, so "more" is refused while Backspace still
        // works, leaving 2499.
        ann.pressKey(Qt::Key_End, Qt::ControlModifier);
        ann.type("more");
        ann.pressKey(Qt::Key_Backspace);
    });
    // It can only be shortened, and it is not sent until it fits.
    EXPECT_EQ(ann.saved("INPUTABOUT"), longAbout.left(2499));
    ann.fillIn("Display Name", "Annie");
    submit(ann);
    EXPECT_TRUE(ann.sees(tooLong));
    ann.agree();
    // The rejected edit is dropped and the device goes back to the record's text, so later updates
    // do not raise the alert again.
    EXPECT_EQ(ann.saved("INPUTABOUT"), longAbout);
    ann.tap("Close Menu");
    ann.tap("Bob");
    // Liking Bob sends another update, which must get through although both long fields are still
    // in the record.
    ann.tap("images/Profile_Favourites.png");
    ann.agree();

    EXPECT_FALSE(ann.sees(notSaved) || ann.sees(tooLong));
    EXPECT_EQ(record("ann")["displayname"], "Annie");
    EXPECT_EQ(record("ann")["liked"], names({"bob"}));
    EXPECT_EQ(record("ann")["about"], longAbout);
    EXPECT_EQ(record("ann")["status"], QString(300, 's'));
    // Leaving the long fields out of the updates is what lets the other changes be saved.
    for (const QJsonObject& update : profileUpdates())
        EXPECT_FALSE(update.contains("about") || update.contains("status"));

    ann.tap("images/Home_Back.png");
    editAbout([&] {
        ann.pressKey(Qt::Key_A, Qt::ControlModifier);
        ann.type("short");
    });
    submit(ann);
    EXPECT_FALSE(ann.sees(tooLong));
    EXPECT_EQ(record("ann")["about"], "short");
}

TEST_F(Editor, AMissingSourceIsSaidAndACancelledChoiceUploadsNothing)
{
    auto ann = launchAnn();
    ann.openEditor();
    // Left open on purpose: the last check finds no "18", so opening the photo choice must have
    // closed this wheel.
    ann.tap("Age");
    ann.tap("Profile Picture");
    ann.tap("Take Photo");
    EXPECT_TRUE(ann.sees("This device does not have a camera."));
    ann.agree();

    // The choice is still open after the alert about the camera, so the other source can be tapped
    // right away.
    ann.tap("Select Existing Photo");
    host.photoSources.cancel();
    ann.wait(1s);
    EXPECT_THAT(services.requests("POST", "/1/files"), IsEmpty());
    EXPECT_THAT(ann.visibleTexts(),
                AllOf(Contains("Weight"), Not(Contains("18")), Not(Contains("Take Photo"))));
}

TEST_F(Editor, APhotoThatIsStillUploadingAtSubmitReachesTheRecord)
{
    host.photoSources.hasCamera = true;
    auto ann = launchAnn({{"meet", "Male"}, {"photo1", QJsonValue::Null}});
    ann.openEditor();
    // Holds the upload back, so that Submit goes out before the photo has an address.
    services.next("POST", "/1/files/photo.jpg").stall();
    ann.tap("Profile Picture");
    ann.tap("Take Photo");
    host.photoSources.takePicture(QImage::fromData(jpeg({40, 30})));
    ann.wait(1s);
    EXPECT_TRUE(ann.sees("mainphoto.jpg"));

    submit(ann);
    // The submitted update could not name the photo yet. After the release a later update has to
    // add it, without another Submit.
    EXPECT_FALSE(record("ann").contains("photo1"));
    services.release();
    ann.wait(100ms);

    EXPECT_TRUE(record("ann")["photo1date"].toString().startsWith("2026-01-01T12:00:"));
    // A new copy with no login shows the picture, so it has reached other members and not just
    // Ann's device.
    EXPECT_TRUE(launch().sees(idOf("ann") + ".1cropped.jpg"));
}

TEST_F(Editor, AnUploadCountsOnlyWhenItIsCreated)
{
    auto ann = launchAnn();
    ann.openEditor();
    // The reply has a usable address but the status 200 instead of 201, Created. The copy must
    // keep the old photo address and show no sign of success.
    services.next("POST", "/1/files").answer(R"({"url":"https://elsewhere.example/a.jpg"})", 200);
    pickPhoto(ann, Qt::red);

    EXPECT_EQ(ann.state().INPUTPHOTO1, photoUrl());
    EXPECT_FALSE(ann.sees("images/Yes.png"));
}

TEST_F(Editor, AnUpdateThatIsNotConfirmedIsSaidToBeLostAndGoesWithTheNext)
{
    auto ann = launchAnn({{"meet", "Male"}});
    ann.openEditor();
    ann.fillIn("Display Name", "Annie");
    const struct {
        QByteArray body;
        int status;
        QString message;
    } replies[] = {{R"({"error":"The service failed."})", 500, notSaved},
                   {"", 0, notSaved},
                   {"<html>", 200, notSaved},
                   {R"({"code":209,"error":"Invalid session token"})", 400,
                    notSaved + " Please log out and log in again."}};
    // A good status is not enough: "<html>" comes with 200 but is no readable reply, so it counts
    // as a loss too. Code 209 adds the advice to log in again.
    for (const auto& [body, status, message] : replies) {
        services.every("PUT", "/1/users/").answer(body, status);
        submit(ann);
        EXPECT_TRUE(ann.sees(message)) << status;
        ann.agree();
        services.clearFaults();
        ann.tap("Update Profile");
    }

    ann.tap("CLOSE");
    // No Submit follows the last failure. The name was kept on the device, and the update that a
    // login sends carries it to the record.
    ann.logOut();
    ann.logIn("ann");
    EXPECT_EQ(record("ann")["displayname"], "Annie");
}

TEST_F(Editor, NewsOfALossOutlastsOtherAlertsAndARefreshButALogInsOwnUpdateBringsNone)
{
    addMember("ann", {{"meet", "Male"}});
    auto ann = launch();
    services.every("PUT", "/1/users/").fail(500);
    // Keeps the refresh that belongs to the login waiting, so that it can be released while the
    // alert is showing.
    services.next("GET", "/1/users").stallReply();
    ann.logIn("ann");
    // The login's own update has failed as well, but the member changed nothing, so nothing is
    // announced.
    EXPECT_FALSE(ann.sees(notSaved));

    ann.tap("Update Profile");
    submit(ann);
    services.release();
    ann.wait(1s);
    EXPECT_TRUE(ann.sees(notSaved));

    // The invitation brings an alert of its own, and declining it must uncover the news of the
    // loss again.
    publishNotice("INVITE:ann@gym.test:stranger@gym.test");
    ann.decline();
    EXPECT_TRUE(ann.sees(notSaved));
    ann.agree();
    EXPECT_FALSE(ann.sees(notSaved));
}

TEST_F(Editor, SubmitUploadsThePhotoThatIsShownOrSaysThatItCannot)
{
    // Shared ownership keeps the first copy's folder alive after that copy is gone, so the second
    // launch on it acts as a restart.
    std::shared_ptr<QTemporaryDir> folder;
    {
        auto ann = launchAnn({{"meet", "Male"}, {"photo1", QJsonValue::Null}});
        folder = ann.folder();
        ann.openEditor();
        pickPhoto(ann, Qt::red);
    }
    auto ann = launch({.folder = folder});
    ann.openEditor();
    submit(ann);
    EXPECT_TRUE(recordHasNewPhoto(ann)) << "after a restart";

    services.every("POST", "/1/files").fail(500);
    ann.tap("Update Profile");
    pickPhoto(ann, Qt::blue);
    submit(ann);
    ASSERT_TRUE(ann.sees(notSaved));
    ann.agree();

    services.clearFaults();
    // Starts the count of uploads afresh. Of the two submits that follow, the first sends the blue
    // photo and the second must find it already uploaded.
    services.clearLog();
    for (int times = 0; times < 2; ++times) {
        ann.tap("Update Profile");
        submit(ann);
    }
    EXPECT_TRUE(recordHasNewPhoto(ann)) << "after a failed upload";
    EXPECT_THAT(services.requests("POST", "/1/files"), SizeIs(1));

    services.every("POST", "/1/files").stall();
    ann.tap("Update Profile");
    pickPhoto(ann, Qt::green);
    submit(ann);
    // The upload is still stalled here, so the log-out ends it and the member has to be told.
    ann.logOut();
    EXPECT_TRUE(ann.sees(notSaved)) << "when the log-out cuts it short";
}

TEST_F(Editor, NeitherARefreshNorACancelledChoiceCostsThePhoto)
{
    addMember("ann", {{"meet", "Male"}, {"photo1", QJsonValue::Null}});
    auto ann = launch();
    services.next("GET", "/1/users").stallReply();
    ann.logIn("ann");
    ann.tap("Update Profile");
    ann.tap("Profile Picture");
    ann.tap("Select Existing Photo");
    // The refresh arrives while the photo library is open, before a photo is chosen. It must not
    // make the copy forget which choice it is waiting for.
    services.release();
    ann.wait(1s);
    chooseLibraryPhoto();
    ann.openEditor();
    submit(ann);
    EXPECT_TRUE(recordHasNewPhoto(ann)) << "after a refresh";

    services.next("POST", "/1/files").stallReply();
    // With all later uploads failing, the photo can reach the record just through the first one,
    // whose reply is held. Cancelling the second choice must therefore leave that upload alone.
    services.every("POST", "/1/files").fail(500);
    ann.tap("Update Profile");
    pickPhoto(ann, Qt::red);
    ann.tap("Profile Picture");
    ann.tap("Select Existing Photo");
    host.photoSources.cancel();
    ann.wait(1s);
    services.release();
    submit(ann);
    EXPECT_TRUE(recordHasNewPhoto(ann)) << "after a cancelled choice";
    EXPECT_FALSE(ann.sees(notSaved));
}

TEST_F(Editor, ShowsTheOwnRecordWhenThatArrivesLate)
{
    // The directory answers with nobody in it, so Ann's age has to come from the held request for
    // her own record.
    answerDirectory({});
    services.next("GET", "/1/users/").stallReply();
    auto ann = launchAnn({{"age", "31"}});
    ann.openEditor();
    // The wheel is open before the age is known and has to move to 31 when the record arrives.
    ann.tap("Age");
    services.release();
    ann.wait(1s);

    EXPECT_THAT(ann.visibleTexts(), IsSupersetOf({"Ann", "30", "31", "32"}));
    EXPECT_EQ(ann.saved("INPUTAGE"), "31");
}

TEST_F(Editor, AWheelSpinsOnWhileAnotherRowOpens)
{
    auto ann = launchAnn({{"age", "25"}});
    ann.openEditor();
    ann.tap("Age");
    // Without a pause after the drag, Gender is tapped while the age wheel is still spinning.
    ann.pauseAfterGesture = {};
    ann.drag(ann.boundsOf("26").center(), {0, -200}, 60ms);
    ann.tap("Gender");
    // Confirms that the spin has not settled yet. Otherwise the test would not show that it goes
    // on behind the other row.
    ASSERT_EQ(ann.saved("INPUTAGE"), "25");
    ann.wait(5s);

    EXPECT_TRUE(ann.sees("Female"));
    EXPECT_GT(ann.saved("INPUTAGE").value().toInt(), 27);
}

} // namespace
