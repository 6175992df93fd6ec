/*
 * Changes Ann's own record through the screens of three releases and checks what the service holds
 * afterwards. The first suite enters texts that are too long and expects them to be cut to a
 * length that can be saved. The second writes overlong or full values straight into the record
 * before launch. It then expects a change that does not fit to be reported and dropped, while one
 * that fits is saved. An acceptance or invitation that finds no room must not be published either.
 */
#include "core/fields.h"
#include "tests/releases/release_test.h"

using namespace testing;
using namespace tests;

namespace {

struct OwnProfile : ReleaseTest, WithParamInterface<const char*> {};

TEST_P(OwnProfile, WhatTheEditorTakesIsSavedAndSoIsEveryChangeAfterIt)
{
    addMember("ann", {{"meet", "Either"}});
    addMember("bob");
    auto ann = launchAs("ann", on(GetParam()));
    // Release 1.4's own scene shows only the terms, so its screens are opened here.
    act(ann, [](screens::MainScreen& screen) { screen.editor.updateProfile(); });
    ann.tap("About Me");
    ann.tap(ann.stage().bounds().center());
    // The paste alone exceeds the 2,000 characters expected below, so the typed letters find no
    // room. A "b" in the saved text would show that typing got past the limit.
    ann.paste(QString(2090, 'a'));
    ann.type(QString(10, 'b'));
    ann.agree();
    ann.fillIn("Display Name", QString(250, 'c'));
    ann.scrollTo("Submit");
    ann.tap("Submit");
    act(ann, [](screens::MainScreen& screen) {
        screen.overlays.clearAll();
        screen.profileView.openProfileView(screen.app.state.APPUSERDATA.results.first());
    });
    // A change made after the editor's, to another field. It is saved only if the texts taken
    // before it do not stand in its way.
    ann.tap("images/Profile_Favourites.png");
    ann.agree();

    EXPECT_FALSE(ann.sees("Your profile could not be saved."));
    EXPECT_EQ(record("ann")["about"], QString(2000, 'a'));
    EXPECT_EQ(record("ann")["displayname"], QString(200, 'c'));
    EXPECT_EQ(record("ann")["liked"], names({"bob"}));
}

INSTANTIATE_TEST_SUITE_P(Releases, OwnProfile, Values("release13", "startterms", "mainscene"));

// Shown when a list is still over its limit after a name was removed, whereas the next text is for
// a name that finds no room.
const QString listIsTooLong = "This list is longer than can be saved, so the change was not saved.";
const QString listIsFull = "This list is full, so the change was not saved.";

struct AnyBackendOwnProfile : ReleaseTest, WithParamInterface<const char*> {
    /// Starts Ann's copy on the release, with texts written into her record as earlier limits or another
    /// client may have left them.
    AppDriver launchAnnHolding(const QJsonObject& overlong)
    {
        addMember("bob");
        QJsonObject fitting{{"meet", "Either"}};
        // Each field starts with a short text and is overwritten afterwards by writeIntoUser, so
        // addMember is not handed the overlong values. The launch comes last, so the copy starts
        // with them in the record.
        for (const QString& field : overlong.keys())
            fitting[field] = "x";
        addMember("ann", fitting);
        services.writeIntoUser(username("ann"), overlong);
        return launchAs("ann", on(GetParam()));
    }

    static void openFavourites(AppDriver& copy)
    {
        act(copy, [](screens::MainScreen& screen) { screen.favourites.openFavourites(); });
    }

    static void viewBob(AppDriver& copy)
    {
        // Bob must be among the loaded results, because the lookup is dereferenced unchecked.
        act(copy, [](screens::MainScreen& screen) {
            screen.overlays.clearAll();
            screen.profileView.openProfileView(*screen.app.state.APPUSERDATA.withUsername(username("bob")));
        });
    }
};

TEST_P(AnyBackendOwnProfile, AChangeThatStillDoesNotFitIsSaidAndUndoneWhileTheOthersAreSaved)
{
    // Without Bob, 300 names of 32 characters remain. That is 9,600 characters before the encoding
    // adds its own, so the list stays too long and the removal is refused.
    QStringList liked{username("bob")};
    for (int index = 0; index < 300; ++index)
        liked << QString("member%1@farawaygym.example.com").arg(index, 3, 10, QChar('0'));
    const QString longLiked = core::encodeNames(liked);
    const QString longAbout(2500, 'a');
    auto ann = launchAnnHolding({{"liked", longLiked}, {"about", longAbout}});

    openFavourites(ann);
    ann.swipeLeft("Bob");
    EXPECT_TRUE(ann.sees(listIsTooLong));
    ann.agree();
    EXPECT_TRUE(ann.sees("Bob"));
    EXPECT_EQ(ann.state().INPUTLIKED, longLiked);

    act(ann, [](screens::MainScreen& screen) {
        screen.overlays.clearAll();
        screen.editor.updateProfile();
    });
    ann.tap("About Me");
    ann.tap(ann.stage().bounds().center());
    // The cursor goes to the end first, so that each Backspace removes a letter. A hundred of them
    // leave 2,400, fewer than before but still over the 2,000 that can be saved.
    ann.pressKey(Qt::Key_End, Qt::ControlModifier);
    for (int cut = 0; cut < 100; ++cut)
        ann.pressKey(Qt::Key_Backspace);
    ann.agree();
    ann.fillIn("Display Name", "Annie");
    ann.scrollTo("Submit");
    ann.tap("Submit");

    EXPECT_TRUE(ann.sees("About Me is longer than can be saved, so the change was not saved."));
    // The refused text is put back in the copy as well as in the record, while the display name
    // from the same Submit goes through.
    EXPECT_EQ(ann.saved("INPUTABOUT"), longAbout);
    EXPECT_EQ(record("ann")["about"], longAbout);
    EXPECT_EQ(record("ann")["liked"], longLiked);
    EXPECT_EQ(record("ann")["displayname"], "Annie");
}

TEST_P(AnyBackendOwnProfile, ARemovalThatBringsAListWithinItsLimitIsSaved)
{
    const QString full = fullList();
    // Bob is put in front of a full list, so removing him must leave exactly that list, in the
    // same order.
    auto ann = launchAnnHolding(
        {{"liked", core::encodeNames(QStringList{username("bob")} + core::decodeNames(full).value())}});
    openFavourites(ann);
    ann.swipeLeft("Bob");

    EXPECT_FALSE(ann.sees(listIsTooLong));
    EXPECT_FALSE(ann.sees("Bob"));
    EXPECT_EQ(record("ann")["liked"], full);
}

TEST_P(AnyBackendOwnProfile, AnInvitationOrAnAcceptanceThatAFullListHasNoRoomForIsNeitherSavedNorPublished)
{
    addMember("dan");
    QStringList withDan = core::decodeNames(fullList()).value();
    // Dan replaces a name instead of being added, so he is in the accepted list before his
    // invitation comes and accepting it needs no further room.
    withDan.first() = username("dan");
    const QJsonObject lists{{"invited", fullList()}, {"accepted", core::encodeNames(withDan)}};
    auto ann = launchAnnHolding(lists);
    auto bob = launchAs("bob");
    bob.tap("Ann");
    // Hands the notice to the copy directly, without the service, and agrees to the question it
    // raises.
    const auto invitedBy = [&ann](const QString& inviter) {
        act(ann, [&](screens::MainScreen& screen) {
            screen.notices.dispatchNotice(
                {screens::ChannelNotice::Kind::Invite, username("ann"), username(inviter)});
        });
        ann.agree();
    };

    invitedBy("bob");
    EXPECT_TRUE(ann.sees(listIsFull));
    ann.agree();
    viewBob(ann);
    ann.tap("images/Profile_InviteToWorkout.png");
    ann.agree();
    EXPECT_TRUE(ann.sees(listIsFull));
    ann.agree();
    // An inviter who is in the list already is answered as before.
    invitedBy("dan");

    // Neither the refused acceptance nor the refused invitation may reach Bob, while Dan's
    // acceptance goes out, as it leaves the list as it is.
    EXPECT_THAT(notices(), AllOf(Not(Contains("INVITEACCEPT:ann@gym.test:bob@gym.test")),
                                 Not(Contains("INVITE:bob@gym.test:ann@gym.test")),
                                 Contains("INVITEACCEPT:ann@gym.test:dan@gym.test")));
    EXPECT_TRUE(bob.sees("images/gChat.png"));
    EXPECT_EQ(record("ann")["invited"], lists["invited"]);
    EXPECT_EQ(record("ann")["accepted"], lists["accepted"]);
}

/// A name list of strangers that Bob's username would make so many bytes longer than its field takes: none,
/// which fills it to its last byte, or one.
QString listThatBobTakesBeyondItsLimit(const QString& field, qsizetype bytes)
{
    // The length aimed at is that of the list with Bob in it. For a limit of 10,000 and one byte
    // over, the names are chosen so that adding Bob gives 10,001.
    const qsizetype longest = core::fieldTable("profile")[field].toInt() + bytes;
    const auto withBob = [](const QStringList& names) {
        return core::encodedSize(core::encodeNames(names + QStringList{username("bob")}));
    };
    QStringList names;
    // The probe name is as long as the names added, m0000, m0001 and so on, so a name is added
    // only if it still fits. What is left over is less than one more name.
    while (withBob(names + QStringList{username("m0000")}) <= longest)
        names << username(QString("m%1").arg(names.size(), 4, 10, QChar('0')));
    // The last name is made longer a byte at a time.
    while (withBob(names) < longest)
        names.last().prepend('x');
    return core::encodeNames(names);
}

TEST_P(AnyBackendOwnProfile, AnInvitationThatFillsAListToItsLastByteIsSavedAndPublishedAndOneByteMoreIsNot)
{
    // The two lists differ by one byte in what Bob makes of them: inviting him fills the first
    // exactly, and accepting his invitation would take the second one byte too far.
    const QString invited = listThatBobTakesBeyondItsLimit("invited", 0);
    const QString accepted = listThatBobTakesBeyondItsLimit("accepted", 1);
    auto ann = launchAnnHolding({{"invited", invited}, {"accepted", accepted}});
    viewBob(ann);
    ann.tap("images/Profile_InviteToWorkout.png");
    ann.agree();
    EXPECT_FALSE(ann.sees(listIsFull));
    // Compared whole, a list of 10,000 bytes would fill the message.
    EXPECT_TRUE(record("ann")["invited"] ==
                core::encodeNames(core::decodeNames(invited).value() + QStringList{username("bob")}));
    EXPECT_THAT(notices(), Contains("INVITE:bob@gym.test:ann@gym.test"));

    act(ann, [](screens::MainScreen& screen) {
        screen.overlays.clearAll();
        screen.notices.dispatchNotice(
            {screens::ChannelNotice::Kind::Invite, username("ann"), username("bob")});
    });
    ann.agree();
    EXPECT_TRUE(ann.sees(listIsFull));
    EXPECT_TRUE(record("ann")["accepted"] == accepted);
    EXPECT_THAT(notices(), Not(Contains("INVITEACCEPT:ann@gym.test:bob@gym.test")));
}

// With the prefix left empty, the full test names begin with the name of the suite itself.
INSTANTIATE_TEST_SUITE_P(, AnyBackendOwnProfile, Values("release13", "startterms", "mainscene"));

} // namespace
