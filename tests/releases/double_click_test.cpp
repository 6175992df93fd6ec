#include "tests/releases/release_test.h"

using namespace testing;
using namespace tests;
using screens::MainScreen;

namespace {

/// Where a member of an earlier release stands and what is double-clicked there.
struct Click {
    const char* scene;
    bool isLoggedIn;
    /// What no control leads to, done before the taps.
    std::function<void(MainScreen&)> open;
    QStringList taps;
    QString control;
    /// Whether the control stays where it was, so that the second click acts on it again.
    bool staysInPlace = false;
};

QStringList seen(const AppDriver& copy)
{
    return copy.visibleTexts() + copy.visibleImages() << copy.state().INPUTOBJECTID.value_or("guest");
}

using EarlierDoubleClicks = ReleaseTest;

TEST_F(EarlierDoubleClicks, ActOnlyOnWhatWasInPlaceUnderTheFinger)
{
    addMember("ann");
    addMember("bob");
    const auto none = [](MainScreen&) {};
    const auto menu = [](MainScreen& screen) { screen.sideMenu.handleProfileEvent(); };
    const auto prompt = [](MainScreen& screen) { screen.accountScreens.promptLogin(); };
    const Click clicks[] = {
        // The top bar stays where it is, and the second click closes the menu again.
        {"release13", true, none, {}, "images/Home_Menu.png", true},
        {"release13", false, none, {"images/Home_Menu.png"}, "Log In"},
        {"release13", false, none, {"images/Home_Menu.png"}, "Create Account"},
        {"release13", true, none, {"images/Home_Menu.png"}, "About Quorvane"},
        {"release13", true, none, {"images/Home_Menu.png"}, "Update Profile"},
        {"release13", false, none, {"images/Home_Inbox.png"}, "Create Account"},
        {"release13", false, none, {"images/Home_Inbox.png"}, "Log In"},
        {"release13", true, none, {}, "images/Home_Search.png"},
        {"release13", true, none, {}, "Bob"},
        {"startterms", true, menu, {}, "Log Out"},
        {"startterms", false, menu, {}, "Log In"},
        {"startterms", true, menu, {}, "About Quorvane"},
        {"startterms", true, menu, {}, "Update Profile"},
        {"startterms", false, prompt, {}, "Create Account"},
        {"startterms", false, prompt, {}, "Log In"},
    };
    for (const auto& [scene, isLoggedIn, open, taps, control, staysInPlace] : clicks) {
        SCOPED_TRACE(QString("%1: %2 then %3").arg(scene, taps.join(", "), control).toStdString());
        const auto launchCopy = [&] { return isLoggedIn ? launchAs("ann", on(scene)) : launch(on(scene)); };
        auto once = launchCopy();
        auto twice = launchCopy();
        for (AppDriver* copy : {&once, &twice}) {
            act(*copy, open);
            for (const QString& step : taps)
                copy->tap(step);
        }
        once.tap(control);
        if (staysInPlace)
            once.tap(control);
        twice.doubleClick(control);
        once.wait(1s);
        twice.wait(1s);
        EXPECT_EQ(seen(twice), seen(once));
    }
}

} // namespace
