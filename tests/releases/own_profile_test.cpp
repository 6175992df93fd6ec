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
    ann.tap("images/Profile_Favourites.png");
    ann.agree();

    EXPECT_FALSE(ann.sees("Your profile could not be saved."));
    EXPECT_EQ(record("ann")["about"], QString(2000, 'a'));
    EXPECT_EQ(record("ann")["displayname"], QString(200, 'c'));
    EXPECT_EQ(record("ann")["liked"], names({"bob"}));
}

INSTANTIATE_TEST_SUITE_P(Releases, OwnProfile, Values("release13", "startterms", "mainscene"));

} // namespace
