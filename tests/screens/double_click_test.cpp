/*
 * Puts two copies of the app through the same taps, clicks one control once in the first copy and
 * twice in the second, and compares what both end up showing. A table of controls drives this, and
 * its members and mail are added once, ahead of all rows. A separate test presses a finger where a
 * covered grid cell lies, lets a panel slide in over it, and checks that the release opens
 * nothing.
 */
#include "tests/support/app_test.h"

using namespace testing;
using namespace tests;

namespace {

/// Where a member stands and what is double-clicked there.
struct Click {
    const char* name;
    bool isLoggedIn;
    /// Taps that lead to the control.
    QStringList path;
    QString control;
};

/// What a member sees, and who is logged in.
QStringList seen(const AppDriver& copy)
{
    // The + binds tighter than the <<, so the account is appended to the joined list of texts and
    // images. Two copies that look alike but differ in who is logged in therefore compare as
    // different.
    return copy.visibleTexts() + copy.visibleImages() << copy.state().INPUTOBJECTID.value_or("guest");
}

struct DoubleClicks : AppTest {
    /// A double click ends where one click does: the second click lands on what the first one brought in,
    /// and that was not in place when the finger came down.
    void expectSameAsOneClick(const std::function<AppDriver(bool)>& start, const std::vector<Click>& clicks)
    {
        for (const Click& click : clicks) {
            SCOPED_TRACE(click.name);
            // Both copies start afresh for each row, so a panel or a login left by the row before
            // cannot affect the comparison.
            auto once = start(click.isLoggedIn);
            auto twice = start(click.isLoggedIn);
            for (const QString& step : click.path) {
                once.tap(step);
                twice.tap(step);
            }
            once.tap(click.control);
            twice.doubleClick(click.control);
            // The waits let slides and replies set off by the last click finish, so that settled
            // screens are compared.
            twice.wait(1s);
            once.wait(1s);
            EXPECT_EQ(seen(twice), seen(once));
        }
    }
};

TEST_F(DoubleClicks, ActOnlyOnWhatWasInPlaceUnderTheFinger)
{
    addMember("ann", {{"liked", names({"bob"})}});
    addMember("bob");
    addMail("bob", "ann", "Hello");
    const auto start = [this](bool isLoggedIn) { return isLoggedIn ? launchAs("ann") : launch(); };
    expectSameAsOneClick(start,
                         {
                             {"menu", true, {}, "images/Home_Menu.png"},
                             {"menu-guest", false, {}, "images/Home_Menu.png"},
                             {"close-menu", true, {"images/Home_Menu.png"}, "Close Menu"},
                             {"prompt", false, {"images/Home_Menu.png"}, "Log In"},
                             {"create-account", false, {"images/Home_Menu.png", "Log In"}, "Create Account"},
                             {"log-in", false, {"images/Home_Menu.png", "Log In"}, "Log In"},
                             {"log-in-link", false, {"images/Home_Inbox.png", "Log In"}, "Create Account"},
                             {"help", true, {"images/Home_Menu.png"}, "About Quorvane"},
                             {"editor", true, {"images/Home_Menu.png"}, "Update Profile"},
                             {"inbox", true, {}, "images/Home_Inbox.png"},
                             {"inbox-guest", false, {}, "images/Home_Inbox.png"},
                             {"message", true, {"images/Home_Inbox.png"}, "Hello"},
                             {"reply", true, {"images/Home_Inbox.png", "Hello"}, "Reply"},
                             {"favourites", true, {}, "images/Home_Favourites.png"},
                             {"search", true, {}, "images/Home_Search.png"},
                             {"profile", true, {}, "Bob"},
                             {"back", true, {"Bob"}, "images/Home_Back.png"},
                             {"profile-chat", false, {"Bob"}, "images/gChat.png"},
                             {"flag", true, {"Bob"}, "images/FlagUser.png"},
                         });
}

} // namespace

TEST_F(DoubleClicks, ATouchHeldWhileAPanelSlidesOverItReachesNothingBeneath)
{
    addMember("ann");
    addMember("bob");
    addMail("bob", "ann", "Hello");
    auto ann = launchAs("ann");
    // Measured while the grid is in view, because the inbox covers Bob from the next tap on.
    const QPointF overBob = ann.find("Bob").bounds.center();
    ann.tap("images/Home_Inbox.png");

    // New mail takes the list away for a moment, and it slides in again over the finger.
    services.next("GET", "/1/classes/").stallReply();
    addMail("bob", "ann", "Again");
    publishNotice("NEWMSG:" + idOf("ann") + ':');
    services.release();
    ann.wait(50ms);
    // Without this the press could land on the list itself, and the checks at the end would pass
    // without a panel having slid over the finger.
    ASSERT_FALSE(ann.sees("Hello"));
    ann.press(overBob);
    ann.wait(300ms);
    ann.release();
    ann.wait(1s);

    // The inbox is still open with both mails, and no back button means that Bob's profile did not
    // open beneath.
    EXPECT_THAT(ann.visibleTexts(), IsSupersetOf({"Messages", "Hello", "Again"}));
    EXPECT_FALSE(ann.sees("images/Home_Back.png"));
}
