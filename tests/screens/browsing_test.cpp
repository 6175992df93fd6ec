/*
 * Drives copies of the app by taps, drags and swipes, then compares what is on screen with the
 * records, requests and notices at the test backend. Most tests add members first and launch
 * afterwards, so that the copy starts with them in its grid, and then act through the driver that
 * the launch returns. Some fixtures add a helper for the members or taps that their tests share,
 * while other suites are plain aliases of the common base. The tests of text work read running
 * totals before and after an action, and some make the host's clock charge time for that work, so
 * that it has to be spread over frames.
 */
#include "platform/display/window.h"
#include "screens/kit/labels.h"
#include "screens/logic/text_rules.h"
#include "screens/mainscene.h"
#include "tests/support/app_test.h"
#include "tests/support/shipped_images.h"

using namespace platform;
using namespace testing;
using namespace tests;

namespace {

TEST(TextRules, ACutByBytesNeverEndsInHalfACharacter)
{
    // Sizes count as in UTF-8, where ë takes two bytes and the emoji four. In "abcë" the ë would
    // fill bytes four and five, so a cut at four drops it whole and gives "abc". "a😀b" needs five
    // bytes before its emoji appears, and a lone ë cut at one byte leaves nothing.
    const struct {
        QString text;
        int bytes;
        QString cut;
    } cases[] = {{"abcdef", 4, "abcd"}, {"abc", 4, "abc"}, {"abcë", 4, "abc"}, {"ëëë", 4, "ëë"},
                 {"a😀b", 4, "a"},       {"a😀b", 5, "a😀"},  {"abc😀", 4, "abc"}, {"ë", 1, ""}};
    for (const auto& [text, bytes, cut] : cases)
        EXPECT_EQ(screens::firstBytes(text, bytes), cut) << text.toStdString() << ' ' << bytes;
}

using Terms = AppTest;

TEST_F(Terms, GuardTheFirstRunUntilTheyAreAccepted)
{
    addMember("bob");
    auto copy = launch({.termsAccepted = false});
    // These buttons lie under the terms, so tapping them must open nothing. Had one of them
    // worked, its screen's texts would turn up in the exact list below.
    for (const char* button :
         {"images/Home_Search.png", "images/Home_Inbox.png", "images/Home_Favourites.png"})
        copy.tap(button);
    EXPECT_THAT(copy.visibleTexts(), ElementsAre("Terms of Service", Truly([](const QString& page) {
                                                     return page.contains("App Store");
                                                 })));

    // The menu takes the text away, and Yes still accepts.
    copy.openMenu();
    copy.tap("Close Menu");
    EXPECT_THAT(copy.visibleTexts(), ElementsAre("Terms of Service"));
    copy.agree();
    EXPECT_THAT(copy.visibleTexts(), ElementsAre("Bob", "Advertisement"));

    // The second copy runs on the first one's folder and without ads, so neither the terms nor the
    // banner's text may stand beside the grid.
    EXPECT_THAT(launch({.folder = copy.folder(), .hasAds = false}).visibleTexts(), ElementsAre("Bob"));
}

// Logging in while the terms are open brings in another grid. Its names must stay hidden until the
// terms are accepted, or the login would be a way round them.
TEST_F(Terms, StayAboveAGridThatIsRebuilt)
{
    addMember("ann");
    auto ann = launch({.termsAccepted = false});
    ann.logIn("ann");

    EXPECT_THAT(ann.visibleTexts(), ElementsAre("Terms of Service"));
    ann.agree();
    EXPECT_TRUE(ann.sees("Ann"));
}

using Grid = AppTest;

TEST_F(Grid, ATapOpensTheMemberOfItsColumn)
{
    // The grid shows the newest member first, so adding them in this order puts ann, bob and cat
    // in the first row and dan alone in the second.
    for (const char* name : {"dan", "cat", "bob", "ann"})
        addMember(name);
    auto copy = launch({.device = "ipad"});

    // The tablet is 1536 wide, which makes three columns of 512. The points at 511 and 512 fall on
    // either side of the first border, and 1024 still belongs to the second column. At a height of
    // 900 the second row begins, where dan has the first cell and the cell beside him is empty, so
    // that tap opens nobody.
    const struct {
        QPointF point;
        core::Value viewed;
    } cases[] = {{{600, 900}, std::nullopt},     {{511, 400}, username("ann")},
                 {{512, 400}, username("bob")},  {{1024, 400}, username("bob")},
                 {{1025, 400}, username("cat")}, {{10, 900}, username("dan")}};
    for (const auto& [point, viewed] : cases) {
        copy.tap(point);
        EXPECT_EQ(copy.screen().viewedUsername, viewed) << point.x();
        if (viewed) {
            // The part of the grid that stays in sight opens nobody else.
            copy.tap(QPointF(10, 400));
            EXPECT_EQ(copy.screen().viewedUsername, viewed);
            copy.tap("images/Home_Back.png");
        }
    }
}

TEST_F(Grid, GapsAreEvenAtEveryWindowSizeAndScrollPosition)
{
    for (int member = 0; member < 15; ++member)
        addMember(QString("m%1").arg(member), {{"displayname", QJsonValue()}});
    auto copy = launch({.device = "ipad"});
    // The finger stays down for the whole test, so that each move below scrolls the grid.
    copy.press({700, 1000});

    double finger = 900;
    for (const auto& [height, gap] :
         {std::pair(400, 1), {810, 1}, {972, 1}, {1400, 1}, {1700, 2}, {2048, 2}}) {
        copy.window().resize(height * 3 / 4, height);
        for (int move = 0; move < 3; ++move) {
            // Steps of 0.7 bring the rows to positions between whole pixels, where careless
            // rounding would make one gap wider than the next.
            copy.moveTo({700, finger -= 0.7});
            const QImage picture = copy.screenshot();
            // The window is three quarters as wide as it is high, so a column is a quarter of the
            // height. A strip from a sixth to two thirds of the height therefore crosses exactly
            // two gaps. At a height of 400 it runs from 66 to 266 and meets the gaps near 100 and
            // 200. The second strip checks the gaps between rows in the same way.
            const int start = height / 6;
            for (const QRect strip : {QRect(start, start, height / 2, 1), QRect(start, start, 1, height / 2)})
                EXPECT_THAT(runsOf(core::bkgcolor, picture.copy(strip)), ElementsAre(gap, gap)) << height;
        }
    }
}

TEST_F(Grid, CutsOnlyTheNamesThatDoNotFit)
{
    const QString narrow(31, 'i');
    addMember("narrow", {{"displayname", narrow}});
    addMember("wide", {{"displayname", QString("Wö").repeated(50'000)}});
    const auto copy = launch();

    // The wide name was added last, so it is in the first cell and its cut form is the first text.
    const QString cut = copy.visibleTexts().first();
    EXPECT_THAT(copy.visibleTexts(), Contains(narrow));
    EXPECT_TRUE(cut.startsWith("WöWö"));
    // A cell is 640 / 3 wide, and less the 2 kept free that leaves about 211. The lower bound
    // catches a cut that takes off far more than it has to.
    EXPECT_THAT(copy.boundsOf(cut).width(), AllOf(Gt(185), Le(640.0 / 3 - 2)));
}

TEST_F(Grid, StrangersNamesAreCutAFrameAtATimeAndAllShow)
{
    QStringList names;
    for (int member = 0; member < 40; ++member) {
        names << QString::number(member) + QString(64, QChar(0x3030));
        addMember("m" + QString::number(member), {{"displayname", names.last()}});
    }
    // The launch returns before the scene is there, so the names are cut inside the loop below,
    // where the cost applies and each step is counted.
    auto copy = launch({.waitsForScene = false});
    // Each emoji costs as much as a frame's share affords a hundred of.
    host.clock.setCostOfWork([] { return textWork().emoji * 80us; });
    qsizetype most = 0;
    // The steps of one millisecond are shorter than a frame, so the largest increase seen is the
    // work of a single frame and not the sum of several.
    for (int step = 0; step < 6000; ++step) {
        const qsizetype before = textWork().emoji;
        copy.wait(1ms);
        most = std::max(most, textWork().emoji - before);
    }

    // Cutting one such name lays it out whole once and its start a few times; a frame cuts one.
    EXPECT_LE(most, 2 * mostEmoji);
    // The newest member comes first, and each cell in sight shows the start of its member's name.
    QStringList shown = copy.visibleTexts();
    shown.removeAll("Advertisement");
    // Three columns and four rows are in sight. Without this check, a grid that shows too few
    // names would pass the loop below.
    ASSERT_EQ(shown.size(), 12);
    for (qsizetype cell = 0; cell < shown.size(); ++cell)
        EXPECT_TRUE(names[39 - cell].startsWith(shown[cell])) << cell;
}

struct Profile : AppTest {
    // Leaves ann at the grid without opening a profile, so the tests tap Bob themselves. Both sets
    // of fields are in the records before the launch, so the app starts with them.
    AppDriver viewBob(const QJsonObject& annsFields = {}, const QJsonObject& bobsFields = {})
    {
        addMember("ann", annsFields);
        addMember("bob", bobsFields);
        addMember("cat");
        return launchAs("ann");
    }
};

TEST_F(Profile, ShowsWhatTheMemberFilledInAboveTheBanner)
{
    auto ann =
        viewBob({}, {{"age", "25"}, {"height", "Do not show"}, {"postcode", "2000"}, {"about", "<b>Hi</b>"}});
    ann.tap("Bob");
    // The About Me appears with its tags as typed, which shows that members' texts are not read as
    // markup.
    EXPECT_THAT(ann.visibleTexts(), UnorderedElementsAre("Bob", "25 yo", "Do not show", "Gym Postcode",
                                                         "2000", "About Me", "<b>Hi</b>", "Advertisement"));
    EXPECT_EQ(ann.boundsOf(idOf("bob") + ".1.jpg").width(), 640);
    // The screen is 1136 high and the banner takes the lowest 100, so the button's centre is 50
    // above the banner, at 986.
    EXPECT_EQ(ann.boundsOf("images/FlagUser.png").center().y(), 1136 - 100 - 50);

    ann.tap("images/Home_Back.png");
    ann.tap("Cat");
    // Cat filled in nothing, so the labels for postcode and About Me must be gone too, and nothing
    // of Bob's may linger.
    EXPECT_THAT(ann.visibleTexts(), UnorderedElementsAre("Cat", "Advertisement"));
}

TEST_F(Profile, LongTextsShrinkInStepsAndHugeOnesKeepTheirPlace)
{
    const QString name = "Bartholomew Montgomery III";
    const QString huge(100'000, 'x');
    // The added y and z make the three texts differ, so that each can be looked up by its content.
    addMember("huge", {{"displayname", huge}, {"about", huge + 'y'}, {"postcode", huge + 'z'}});
    addMember("long", {{"displayname", name}});
    auto copy = launch();

    copy.tap(QPointF(100, 200));
    TextOptions style = copy.styleOf(name);
    // Each step multiplies the size by 0.98, starting from 48, which gives 47.04, then about 46.1.
    // The quotient of the logarithms is the number of steps taken, so it has to be a whole number.
    const double steps = std::log(style.fontSize / 48) / std::log(0.98);
    EXPECT_NEAR(steps, std::round(steps), 1e-6);
    EXPECT_LE(textSize(style).width(), 480);
    // Going back one step must make the name too wide for 480. This proves that the size found is
    // the largest step that fits, not just one that fits.
    style.fontSize /= 0.98;
    EXPECT_GT(textSize(style).width(), 480);
    copy.tap("images/Home_Back.png");

    copy.tap(QPointF(300, 200));
    EXPECT_LE(copy.boundsOf(huge).width(), 480);
    // The About Me must end above the banner, at 1136 - 100, and the postcode must stay in the
    // left half of the 640.
    EXPECT_LE(copy.boundsOf(huge + 'y').bottom(), 1036);
    EXPECT_LE(copy.boundsOf(huge + 'z').right(), 320);
}

TEST_F(Profile, APhotoThatHasNotComeLeavesAPlaceholderThatNoDeviceEnlarges)
{
    addMember("bob", {{"photo1", photoUrl() + ".gone"}});
    for (const QString device : {"iphone", "iphone-small", "ipad", "android:1080x1920"}) {
        auto copy = launch({.device = device});
        copy.tap("Bob");
        const std::vector<ShippedImage> shown = shippedImages(copy);
        // The placeholder has to be there first of all, since the loop below would also pass if
        // only other images were shown.
        EXPECT_TRUE(std::ranges::any_of(shown, [](const auto& image) {
            return image.name == "images/image1.png";
        })) << device.toStdString();
        for (const ShippedImage& image : shown)
            EXPECT_FALSE(image.isEnlarged()) << image.describe() << " on " << device.toStdString();
    }
}

TEST_F(Profile, AnAboutMeAtTheLimitCostsNoMoreThanTheEmojiItShows)
{
    const QStringList units{"\u3030", "\u2194", "\u2139", "😀", "w", "a\u0301"};
    for (const QString& unit : units) {
        // The limit is in bytes, so the number of characters depends on the unit: 20,000 bytes
        // hold 20,000 letters w, but 5,000 emoji of four bytes or 6,666 wavy dashes of three.
        const QString about = screens::firstBytes(unit.repeated(20'000), 20'000);
        addMember("m" + QString::number(units.indexOf(unit)), {{"about", about}});
    }
    // The tablet's larger font leaves a shrinking text more steps to search.
    for (const QString device : {"iphone", "ipad"}) {
        auto copy = launch({.device = device});
        for (qsizetype member = 0; member < units.size(); ++member) {
            // The work is a running total, so only the difference across the tap belongs to this
            // profile.
            const TextWork before = textWork();
            copy.tap("M" + QString::number(member));
            // The shrinking text takes a handful of tries, each of them costing at most what is shown, and on
            // either device the search needs no more than four or five of them. The text shown at the size
            // found is not laid out again, nor is any other text on the profile that shrinks.
            EXPECT_LE(textWork().layouts - before.layouts, 20)
                << device.toStdString() << units[member].toStdString();
            EXPECT_LE(textWork().emoji - before.emoji, 5 * mostEmoji)
                << device.toStdString() << units[member].toStdString();
            copy.tap("images/Home_Back.png");
        }
    }
}

TEST_F(Profile, ADisplayNameAndAnAboutMeThatEachCostAFrameShowInFramesOfTheirOwn)
{
    // Each is more emoji than one frame affords to shrink into its place.
    const QString name = screens::firstBytes(QString("\u3030").repeated(200), 200);
    const QString about = screens::firstBytes(QString("\u3030").repeated(2000), 2000);
    const QString eve = addMember("eve", {{"displayname", name}, {"about", about}});
    const QString fay = addMember("fay", {{"about", "Squats on Sundays"}});
    auto copy = launch({.device = "ipad"});
    // Each emoji costs as much as a frame's share affords a hundred of, and letters next to nothing.
    host.clock.setCostOfWork([] { return textWork().emoji * 80us; });

    // What the tap that opens the profile lays out, and what is laid out after it.
    const auto open = [&](const QString& member) {
        // The cell is found by its photo, because the grid may show the name cut. The wait before
        // the release keeps the work done while the finger is down out of the count.
        copy.press(copy.find(member + ".1cropped.jpg").bounds.center());
        copy.wait(50ms);
        const TextWork before = textWork();
        copy.release();
        const TextWork inTheTap = textWork();
        copy.wait(1s);
        return std::pair(
            TextWork{.layouts = inTheTap.layouts - before.layouts, .emoji = inTheTap.emoji - before.emoji},
            TextWork{.layouts = textWork().layouts - inTheTap.layouts,
                     .emoji = textWork().emoji - inTheTap.emoji});
    };
    // The name shrinks with the profile, and the About Me, which costs as much again, in a later frame.
    const auto [inTheTap, later] = open(eve);
    // The name's whole length must have been laid out at least once within the tap, and the costly
    // About Me only after it.
    EXPECT_GE(inTheTap.emoji, name.size());
    EXPECT_GE(later.emoji, mostEmoji);
    EXPECT_TRUE(copy.sees(name));
    EXPECT_TRUE(copy.sees(about));
    copy.tap("images/Home_Back.png");

    // Texts that cost little show with the profile.
    EXPECT_EQ(open(fay).second.layouts, 0);
    EXPECT_TRUE(copy.sees("Fay"));
    EXPECT_TRUE(copy.sees("Squats on Sundays"));
}

TEST_F(Profile, EachTryAtASizeIsAPieceOfAFrameAndTheSizeFoundIsTheSameAsAtOnce)
{
    // Emoji, letters, wavy dashes and letters under marks, each too long for its place.
    const QStringList units{"😀", "w", "\u3030", "a\u0301\u0302"};
    QStringList ids;
    for (const QString& unit : units) {
        const QString index = QString::number(units.indexOf(unit));
        // The leading index sets the members' texts apart even where the units look alike, and the
        // length makes each text too big for its place.
        ids << addMember("m" + index, {{"displayname", index + unit.repeated(40)},
                                       {"about", index + screens::firstBytes(unit.repeated(3000), 3000)}});
    }
    addMember("cheap", {{"displayname", "Cheap"}, {"about", "Squats"}});
    // A frame's share affords two layouts and a half.
    const Duration costOfALayout = 3ms;
    constexpr Duration frame = EventLoop::frameInterval;
    for (const QString device : {"iphone", "ipad"}) {
        auto copy = launch({.device = device});
        // The sizes that the texts start from, which those that fit keep.
        copy.tap("Cheap");
        // Cheap's texts fit as they are, so their sizes are the starting sizes on this device. The
        // checks below shrink from these.
        const TextOptions name = copy.styleOf("Cheap");
        const TextOptions about = copy.styleOf("Squats");
        copy.tap("images/Home_Back.png");

        host.clock.setCostOfWork([costOfALayout] { return textWork().layouts * costOfALayout; });
        for (qsizetype member = 0; member < units.size(); ++member) {
            const QString index = QString::number(member);
            const QString shownName = index + units[member].repeated(40);
            const QString shownAbout = index + screens::firstBytes(units[member].repeated(3000), 3000);
            copy.press(copy.find(ids[member] + ".1cropped.jpg").bounds.center());
            // The tap comes just after a frame begins.
            copy.wait(frame - host.clock.now() % frame + 1us);
            // Each step ends just before a frame begins, so that it holds the work of one frame. The dearest
            // piece is the text added at the end, which lays out twice where even the smallest size is cut.
            // The tap's frame also lays out the label "About Me".
            qsizetype most = 0;
            for (int step = 0; step < 30; ++step) {
                const qsizetype before = textWork().layouts;
                if (step == 0)
                    copy.release();
                // Continuing that example, the wait from 48.001 ms ends at 63.999 ms, and later
                // waits last one whole frame each. A step thus never takes in the start of a
                // second frame.
                copy.wait(frame - (host.clock.now() + 1us) % frame);
                most = std::max(most, textWork().layouts - before - (step == 0 ? 1 : 0));
            }
            const std::string what = device.toStdString() + " " + units[member].toStdString();
            // A piece that starts while some of the share is left may run past its end, by at most
            // the two layouts of the dearest piece.
            EXPECT_LE(most * costOfALayout, FrameBudget::share + 2 * costOfALayout) << what;

            // Putting the starting size back and shrinking in one go gives the size to compare
            // with. The check that follows makes sure the text had to shrink at all, as otherwise
            // equal sizes would prove nothing.
            TextOptions wholeName = copy.styleOf(shownName);
            wholeName.fontSize = name.fontSize;
            EXPECT_EQ(copy.styleOf(shownName).fontSize, screens::shrunkToFit(wholeName).fontSize) << what;
            EXPECT_LT(copy.styleOf(shownName).fontSize, name.fontSize) << what;
            TextOptions wholeAbout = copy.styleOf(shownAbout);
            wholeAbout.fontSize = about.fontSize;
            EXPECT_EQ(copy.styleOf(shownAbout).fontSize, screens::shrunkToFit(wholeAbout).fontSize) << what;
            EXPECT_LT(copy.styleOf(shownAbout).fontSize, about.fontSize) << what;
            copy.tap("images/Home_Back.png");
        }
        // The cost is lifted so that the next device's launch and its look at Cheap are not slowed
        // by it.
        host.clock.setCostOfWork({});
    }
}

TEST_F(Profile, AFavouriteOrInvitationIsStoredOnceAndOnlyAfterYes)
{
    auto ann = viewBob({{"liked", names({"cat"})}});
    ann.tap("Bob");
    ann.tap("images/Profile_Favourites.png");
    ann.decline();
    EXPECT_THAT(profileUpdates(), IsEmpty());

    for (const char* button : {"images/Profile_Favourites.png", "images/Profile_InviteToWorkout.png"}) {
        for (int times = 0; times < 2; ++times) {
            ann.tap(button);
            ann.agree();
        }
    }
    // Four confirmed taps lead to two updates, because a name that is already listed is not stored
    // again. The invitation's notice still goes out both times.
    EXPECT_THAT(profileUpdates(), SizeIs(2));
    EXPECT_EQ(record("ann")["liked"], names({"cat", "bob"}));
    EXPECT_EQ(record("ann")["invited"], names({"bob"}));
    EXPECT_EQ(notices().count("INVITE:bob@gym.test:ann@gym.test"), 2);
}

TEST_F(Profile, ASlowUpdateDoesNotUndoALaterOne)
{
    auto ann = viewBob();
    // The update for Bob hangs while the one for Cat is made. When it is let go, the record must
    // still end with both names in the order of the taps.
    services.next("PUT", "/1/users/").stall();
    for (const char* name : {"Bob", "Cat"}) {
        ann.tap(name);
        ann.tap("images/Profile_Favourites.png");
        ann.agree();
        ann.tap("images/Home_Back.png");
    }

    services.release();
    ann.wait(1s);
    EXPECT_EQ(record("ann")["liked"], names({"bob", "cat"}));
}

TEST_F(Profile, AFullListTakesNoFurtherNameAndSaysSo)
{
    const QString full = fullList();
    const QStringList lists = {"liked", "invited", "deleteuser", "accepted"};
    QJsonObject fields;
    for (const QString& list : lists)
        fields[list] = full;
    auto ann = viewBob(fields);

    // The taps run only when the returned function is called, so each happens under its own trace
    // in the loop. The button is captured by value because it outlives this call.
    const auto onBob = [&](const char* button) {
        return [&ann, button] {
            ann.tap("Bob");
            ann.tap(button);
            ann.agree();
        };
    };
    // The order matches the names in lists, since one index serves both. The last entry fills the
    // list of accepted invitations, and it starts from a notice instead of a tap on Bob.
    const std::function<void()> addBob[] = {
        onBob("images/Profile_Favourites.png"), onBob("images/Profile_InviteToWorkout.png"),
        onBob("images/Profile_Trash.png"),
        [&] { publishNotice("INVITE:ann@gym.test:bob@gym.test"), ann.agree(); }};
    for (int index = 0; index < 4; ++index) {
        SCOPED_TRACE(lists[index].toStdString());
        addBob[index]();
        EXPECT_TRUE(ann.sees("This list is full, so the change was not saved."));
        ann.agree();
        // Some of these actions may end on Bob's profile, and the next one has to start from the
        // grid.
        if (ann.sees("images/Home_Back.png"))
            ann.tap("images/Home_Back.png");
    }
    EXPECT_TRUE(ann.sees("Bob"));

    // Saving the profile from the editor must leave the full lists as they are and must not fail
    // because of them.
    ann.openEditor();
    ann.scrollTo("Submit");
    ann.tap("Submit");
    for (const QString& list : lists)
        EXPECT_EQ(record("ann")[list], full) << list.toStdString();
    EXPECT_FALSE(ann.sees("Your profile could not be saved."));
    // Nobody hears of an invitation or an acceptance that was not saved.
    EXPECT_THAT(notices(), AllOf(Not(Contains("INVITE:bob@gym.test:ann@gym.test")),
                                 Not(Contains("INVITEACCEPT:ann@gym.test:bob@gym.test"))));
}

TEST_F(Profile, ANameListThatDoesNotDecodeIsLeftAlone)
{
    // The value is not valid JSON. Starting a new list in its place would wipe whatever the record
    // holds, so a confirmed favourite must send no update, though the question still closes.
    auto ann = viewBob({{"liked", "{broken"}});
    ann.tap("Bob");
    ann.tap("images/Profile_Favourites.png");
    ann.agree();

    EXPECT_THAT(profileUpdates(), IsEmpty());
    EXPECT_FALSE(ann.sees("Add to Favourites"));
}

TEST_F(Profile, ARemovedMemberLeavesTheGridForGood)
{
    auto ann = viewBob();
    ann.tap("Bob");
    ann.tap("images/Profile_Trash.png");
    ann.agree();

    EXPECT_THAT(ann.visibleTexts(), ElementsAre("Cat", "Advertisement"));
    // A new copy on the same folder must leave Bob out as well, so the removal outlasts the
    // running app.
    EXPECT_THAT(launch({.folder = ann.folder()}).visibleTexts(), ElementsAre("Cat", "Advertisement"));
}

TEST_F(Profile, EveryActionButFlaggingAsksAGuestToLogIn)
{
    addMember("bob");
    auto guest = launch();
    for (const char* button : {"images/gChat.png", "images/Profile_Favourites.png",
                               "images/Profile_InviteToWorkout.png", "images/Profile_Trash.png"}) {
        guest.tap("Bob");
        guest.tap(button);
        EXPECT_TRUE(guest.sees("Log In to Continue")) << button;
        guest.tap("CLOSE");
        EXPECT_FALSE(guest.sees("images/Home_Back.png")) << button;
    }
}

struct Flagging : AppTest {
    // Starts at the grid with Bob in sight. Reasons are tapped in the order given, and naming one
    // twice ticks it and then clears it again.
    void flagBob(AppDriver& member, const QStringList& reasons)
    {
        member.tap("Bob");
        member.tap("images/FlagUser.png");
        member.agree();
        for (const QString& reason : reasons) {
            member.scrollTo(reason);
            member.tap(reason);
        }
        member.scrollTo("Submit");
        member.tap("Submit");
    }
};

TEST_F(Flagging, AGuestReportsTheTickedReasonsInTheirOrder)
{
    addMember("bob");
    auto guest = launch({.device = "iphone-small"});
    // Abusive User is tapped twice and so drops out. The report lists the rest in the order of the
    // screen, not of the taps, with a comma before each. The second report, with no reasons, shows
    // that no ticks are carried over.
    flagBob(guest, {"Under Age", "Abusive User", "Offensive profile text", "Abusive User", "Other"});
    flagBob(guest, {});

    const auto reports = services.requests("POST", "/1/classes/FlagUser");
    ASSERT_THAT(reports, SizeIs(2));
    EXPECT_EQ(reports[0].json(), (QJsonObject{{"target", username("bob")},
                                              {"msgTxt", ",Offensive profile text,Under Age,Other"},
                                              {"msgRead", false}}));
    EXPECT_EQ(reports[1].json()["msgTxt"], "");
    EXPECT_THAT(guest.visibleTexts(), ElementsAre("Bob", "Advertisement"));
}

TEST_F(Flagging, AScreenThatIsLeavingTakesNoSecondClick)
{
    addMember("bob");
    auto guest = launch({.device = "ipad"});
    guest.tap("Bob");
    guest.tap("images/FlagUser.png");
    guest.agree();
    guest.scrollTo("Submit");
    // Without the usual pause, the second click lands while the screen is still on its way out.
    // With the pause the screen would be gone and the test would prove nothing.
    guest.pauseAfterGesture = {};
    guest.tap("Submit");
    guest.press(guest.boundsOf("Submit").center());
    guest.release();
    guest.wait(1s);

    EXPECT_THAT(services.objects("FlagUser"), SizeIs(1));
}

TEST_F(Flagging, AReportThatIsLostIsSaidToBe)
{
    addMember("bob");
    auto guest = launch();
    services.next("POST", "/1/classes/FlagUser").fail(500);
    flagBob(guest, {});

    // The flagging screen closes even though the report failed, so the alert is what tells the
    // guest of the loss.
    EXPECT_THAT(guest.visibleTexts(),
                AllOf(Contains("Your report could not be sent."), Not(Contains("Flag User"))));
}

struct Favourites : AppTest {
    AppDriver launchWith(const QStringList& liked)
    {
        for (const char* name : {"bob", "cat", "dan"})
            addMember(name);
        addMember("ann", {{"liked", names(liked)}});
        return launchAs("ann");
    }
};

TEST_F(Favourites, SwipingARowRemovesItAtTheBackendToo)
{
    auto ann = launchWith({"bob", "cat", "dan"});
    ann.tap("images/Home_Favourites.png");

    // So slowly that the row is pressed too; its release must not open whoever moves up.
    ann.drag(ann.boundsOf("Cat").center(), {-150, 0}, 400ms);
    EXPECT_THAT(ann.visibleTexts(),
                UnorderedElementsAre("Favourites", "CLOSE", "Bob", "Dan", "Advertisement"));
    EXPECT_EQ(record("ann")["liked"], names({"bob", "dan"}));

    // Either direction removes a row. The emptied list must be stored as "[]", both in the record
    // and in what the device saved.
    ann.swipeRight("Dan");
    ann.swipeLeft("Bob");
    EXPECT_EQ(record("ann")["liked"], "[]");
    EXPECT_EQ(ann.saved("INPUTLIKED"), "[]");
    ann.tap("images/Home_Favourites.png");
    EXPECT_TRUE(ann.sees("You haven't added any favourites yet."));
}

TEST_F(Favourites, TheEmptiedListIsSentAgainWhenItWasLost)
{
    auto ann = launchWith({"bob"});
    ann.tap("images/Home_Favourites.png");
    services.next("PUT", "/1/users/").fail(500);
    ann.swipeLeft("Bob");
    EXPECT_TRUE(ann.sees("Your profile could not be saved."));
    ann.agree();

    ann.tap("Cat");
    // The invitation has nothing to do with favourites, but its update must carry the emptied list
    // that the failed one did not deliver.
    ann.tap("images/Profile_InviteToWorkout.png");
    ann.agree();
    EXPECT_EQ(record("ann")["liked"], "[]");
}

TEST_F(Favourites, ATapOpensTheProfileOfOneWhoIsListed)
{
    auto ann = launchWith({"gone", "cat"});
    ann.tap("images/Home_Favourites.png");
    // The name "gone" belongs to no member, so its row is tapped by position. It must open nothing
    // and leave the list in view.
    ann.tap(QPointF(320, 170));
    EXPECT_TRUE(ann.sees("Favourites"));

    ann.tap("Cat");
    EXPECT_EQ(ann.screen().viewedUsername, username("cat"));
    ann.tap("images/Home_Back.png");
    EXPECT_FALSE(ann.sees("Favourites"));
}

using Menu = AppTest;

TEST_F(Menu, PushesTheGridAsideAndLeadsToTheDocumentsOfThePlatform)
{
    addMember("bob");
    auto guest = launch({.device = "android:800x1280"});
    const QRectF button = guest.boundsOf("images/Home_Menu.png");
    guest.openMenu();
    EXPECT_EQ(guest.boundsOf("images/Home_Menu.png"), button.translated(640, 0));

    guest.tap("About Quorvane");
    EXPECT_THAT(guest.visibleTexts(), IsSupersetOf({"Help", "Version 1.5"}));
    const std::pair<QString, QString> documents[] = {
        {"Profile Guidelines", "profile"}, {"Privacy Policy", "privacy"}, {"Terms of Use", "terms"}};
    for (const auto& [title, name] : documents) {
        guest.tap(title);
        // An Android device gets its own set of documents. The page written to the cache may wrap
        // the text, so the test only asks that the document is contained in it.
        const QByteArray document =
            readBytes(guest.stage().resourcePath("docs/google/" + name + ".txt")).value();
        EXPECT_TRUE(readBytes(guest.cachePath("temp.html")).value().contains(document));
        EXPECT_THAT(guest.visibleTexts(), AllOf(Contains(title), Not(Contains("Help"))));
        guest.tap("CLOSE");
    }

    guest.tap("CLOSE");
    // The menu is still open beneath the closed screen, so the same tap now closes it and the grid
    // returns to its place.
    guest.openMenu();
    EXPECT_EQ(guest.boundsOf("images/Home_Menu.png"), button);
    guest.tap("Bob");
    EXPECT_TRUE(guest.sees("images/Home_Back.png"));
}

using Alerts = AppTest;

TEST_F(Alerts, EveryAlertIsTheOverlayAndANewerOneOutlivesTheHidingOfAnOlder)
{
    auto copy = launch();
    QStringList pressed;
    // Hiding the old alert and showing another from within the listener is the hard case: the
    // hiding must not take the newer alert away with it.
    const auto listener = [&](const QString& label) {
        pressed << label;
        copy.screen().alert.hideAlert();
        copy.device().alerts.showAlert({"", "Newer", {"OK"}});
    };
    // This alert gives way to the next before anyone answers it, so its listener must not be
    // called. That is why only one label is recorded below.
    copy.device().alerts.showAlert({"", "Replaced", {"OK"}, listener});
    copy.device().alerts.showAlert({"Title", "Older", {"AGREE", "yes", "OK"}, listener});
    copy.wait(10ms);
    EXPECT_THAT(copy.visibleTexts(), UnorderedElementsAre("Title", "Older", "Advertisement"));
    EXPECT_EQ(copy.boundsOf("images/Yes.png").center().x(), 0.3 * 640);

    copy.decline();
    // The answer comes back as the second label in the alert's own wording, so listeners have to
    // compare with the labels they passed in.
    EXPECT_THAT(pressed, ElementsAre("yes"));
    EXPECT_TRUE(copy.sees("Newer"));
    copy.agree();
    EXPECT_FALSE(copy.sees("Newer"));
}

TEST_F(Alerts, KeepProfilesShutButGiveWayToTheTopBar)
{
    addMember("bob");
    auto copy = launch();
    copy.screen().alert.tell("", "Something");
    copy.tap("Bob");
    EXPECT_FALSE(copy.sees("images/Home_Back.png"));

    // The top bar still works under an alert, and leaving through it also takes the alert away.
    copy.tap("images/Home_Search.png");
    EXPECT_THAT(copy.visibleTexts(), AllOf(Contains("Search"), Not(Contains("Something"))));
}

} // namespace
