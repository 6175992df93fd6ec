/*
 * Checks the scene startterms, which shows nothing but the terms and, once they are accepted,
 * gives way to the live screen. The first tests follow that hand-over, with and without ads and in
 * the middle of the slide-in. The others log in and out from the side menu, which act opens
 * directly because the scene offers no control for it.
 */
#include "tests/releases/release_test.h"
#include "tests/support/full_disk.h"

using namespace testing;
using namespace tests;

namespace {

using StartTerms = ReleaseTest;

TEST_F(StartTerms, ShowsOnlyTheTermsAndHandsOverToAWholeLiveScreen)
{
    addMember("bob");
    auto copy = launch(on("startterms", {.termsAccepted = false}));
    EXPECT_THAT(copy.visibleImages(), ElementsAre("images/Yes.png"));
    EXPECT_THAT(notices(), IsEmpty());

    copy.agree();
    EXPECT_THAT(copy.visibleTexts(), ElementsAre("Bob", "Advertisement"));
    // The number tells that the live screen has taken over from release 1.4.
    EXPECT_EQ(copy.screen().release.about.version, "Version 1.5");
    EXPECT_THAT(notices(), SizeIs(1));

    copy.device().alerts.showAlert({"", "In the app", {"OK"}});
    copy.wait(10ms);
    copy.agree();
    copy.tap("Bob");
    EXPECT_TRUE(copy.sees("images/Home_Back.png"));

    copy.console.clear();
    // An error thrown in the loop must still reach the handler after the hand-over. The console is
    // cleared first, so that this one line is all it holds.
    copy.device().loop.dispatch([] { throw std::runtime_error("broken"); });
    EXPECT_THAT(std::exchange(copy.console, {}), ElementsAre(">>> Handling the unhandled error\tbroken"));
}

TEST_F(StartTerms, HandsOverWithoutABannerWhenAdsAreOff)
{
    addMember("bob");
    auto copy = launch(on("startterms", {.termsAccepted = false, .hasAds = false}));
    copy.agree();
    EXPECT_THAT(copy.visibleTexts(), ElementsAre("Bob"));
}

TEST_F(StartTerms, HandsOverWhenTheTermsAreAcceptedWhileTheySlideIn)
{
    addMember("bob");
    auto copy = launch(on("startterms", {.termsAccepted = false, .waitsForScene = false}));
    // Advances in steps of 10ms, for at most 10s, and stops as soon as the button appears.
    for (int steps = 0; steps < 1000 && !copy.sees("images/Yes.png"); ++steps)
        copy.wait(10ms);
    // The test is only meaningful while the terms are still on their way, that is, while their
    // offset is above 0.
    ASSERT_GT(copy.screen().localGroup().y(), 0);
    copy.press(copy.find("images/Yes.png").bounds.center());
    copy.release();
    copy.wait(6s);
    EXPECT_THAT(copy.visibleTexts(), ElementsAre("Bob", "Advertisement"));
}

TEST_F(StartTerms, StaysEmptyWhenTheTermsWereAcceptedBefore)
{
    const auto copy = launch(on("startterms"));
    EXPECT_THAT(copy.sights(), IsEmpty());
    // The two lines must be the last in the console, so nothing may be logged after the terms are
    // found accepted.
    EXPECT_THAT(copy.console.mid(copy.console.size() - 2),
                ElementsAre("start of startterms", "registered is true"));
}

TEST_F(StartTerms, ARegistrationKeepsItsAddressUntilLogOut)
{
    auto ann = launch(on("startterms"));
    act(ann, [](auto& screen) { screen.sideMenu.handleProfileEvent(); });
    ann.tap("Log In");
    ann.tap("Create Account");
    ann.enterAccount(username("ann"));
    ann.tap("Create Account");
    EXPECT_EQ(ann.saved("INPUTNICKNAME"), username("ann"));

    for (int presses = 0; presses < 2; ++presses)
        act(ann, [](auto& screen) { screen.sideMenu.handleProfileEvent(); });
    ann.tap("Log Out");
    EXPECT_THAT(ann.sights(), IsEmpty());
    EXPECT_FALSE(ann.saved("INPUTNICKNAME"));
    EXPECT_THAT(host.keyring.entries, IsEmpty());
}

TEST_F(StartTerms, ALogOutOnAFullDiskStillEndsTheStoredSession)
{
    addMember("ann");
    expectNoAccountAtNextStart(on("startterms", {.loggedInAs = "ann"}), [](AppDriver& ann) {
        act(ann, [](auto& screen) { screen.sideMenu.handleProfileEvent(); });
        // The disk fills up only after the menu is open, so the log-out is the step that meets it.
        const FullDisk full;
        ann.tap("Log Out");
        EXPECT_FALSE(ann.state().isLoggedIn());
    });
}

TEST_F(StartTerms, ALogOutThatNeitherTheKeyringNorTheDiskTookIsTold)
{
    addMember("ann");
    expectUntakenLogOutToBeTold(on("startterms"), [](AppDriver& ann) {
        act(ann, [](auto& screen) { screen.sideMenu.handleProfileEvent(); });
        ann.tap("Log Out");
    });
}

} // namespace
