/*
 * Takes two new members through the app's main path, from creating accounts over an invitation and
 * its acceptance to a message and its reply. Each joins in one copy of the app, and the test then
 * launches new copies on the same folders, so what they set up has to survive a restart. host.wait
 * lets time pass for both copies together.
 */
#include "tests/support/app_test.h"

using namespace testing;
using namespace tests;

namespace {

struct AnyBackendMainRoad : AppTest {
    /// From a first start to a submitted profile with a photo, by touch and keyboard alone.
    void join(AppDriver& member, const QString& name, const QString& displayName)
    {
        member.agree();
        member.openMenu();
        member.tap("Log In");
        member.tap("Create Account");
        member.enterAccount(username(name));
        member.tap("Create Account");
        member.agree();

        member.tap("Profile Picture");
        member.tap("Select Existing Photo");
        chooseLibraryPhoto();
        member.fillIn("Display Name", displayName);
        member.tap("Want To Meet");
        member.tap("Either");
        member.scrollTo("Submit");
        member.tap("Submit");
    }

    std::shared_ptr<QTemporaryDir> joined(const QString& name, const QString& displayName)
    {
        auto member = launch({.termsAccepted = false});
        join(member, name, displayName);
        // The shared pointer keeps the folder alive after this copy has ended, so that the next
        // launch can find its data.
        return member.folder();
    }
};

TEST_F(AnyBackendMainRoad, TwoNewMembersMeetAndWriteToEachOther)
{
    const auto annsCopy = joined("ann", "Ann");
    const auto bobsCopy = joined("bob", "Bob");
    auto ann = launch({.folder = annsCopy});
    auto bob = launch({.device = "ipad", .folder = bobsCopy});
    EXPECT_THAT(ann.visibleImages(), Contains(idOf("bob") + ".1cropped.jpg"));

    ann.tap("Bob");
    ann.tap("images/Profile_InviteToWorkout.png");
    ann.agree();
    EXPECT_TRUE(ann.sees("images/gChat.png"));
    EXPECT_TRUE(bob.sees("Ann invited you to workout."));
    bob.agree();
    EXPECT_EQ(record("ann")["invited"], names({"bob"}));
    EXPECT_EQ(record("bob")["accepted"], names({"ann"}));

    ann.tap("images/Chat.png");
    ann.agree();
    ann.type("Leg day at six?");
    // Without the pause after the tap, time is counted from SEND itself: Bob's badge must be
    // absent after 4990 ms and there after 5000. Bob's driver still has the usual pause, which
    // Ann's then gets back.
    ann.pauseAfterGesture = {};
    ann.tap("SEND");
    ann.pauseAfterGesture = bob.pauseAfterGesture;
    host.wait(4990ms);
    EXPECT_FALSE(bob.sees("1"));
    host.wait(10ms);
    EXPECT_TRUE(bob.sees("1"));

    bob.tap("images/Home_Inbox.png");
    bob.tap("Leg day at six?");
    EXPECT_FALSE(bob.sees("1"));
    bob.tap("Reply");
    EXPECT_TRUE(bob.sees("Message to Ann"));
    bob.type("See you there.");
    bob.tap("SEND");
    host.wait(5s);

    ann.tap("images/Home_Inbox.png");
    ann.tap("Bob");
    EXPECT_THAT(ann.visibleTexts(), IsSupersetOf({"Bob", "See you there.", "Reply"}));
    EXPECT_EQ(services.objects(idOf("ann")).value(0)["msgRead"], true);
}

} // namespace
