/*
 * Opens one screen after another in a running copy of each release and compares a short text
 * observed there with the text expected of that release. The test's parameter is an index that
 * picks both the scene to launch and the entry in every row's expectations, so the two must keep
 * the same order. All rows share one copy: the row's screen is opened, photographed and observed,
 * then the overlays are cleared and the grid is rebuilt. What an observation changes in the
 * account or the service therefore lasts into later rows. A second test measures how a long
 * message is fitted into its row.
 */
#include "controls/row_view.h"
#include "controls/widget.h"
#include "tests/releases/release_test.h"

using namespace platform;
using namespace testing;
using namespace tests;
using screens::MainScreen;

namespace {

/// One thing that can be seen to differ, and what it is in releases 1.3, 1.4 and 1.5, on a phone.
struct Difference {
    // Also names the screenshot, so two rows with the same name would share one file name.
    const char* name;
    std::function<void(MainScreen&)> open;
    // Runs after the screenshot and may tap and wait, so the picture shows the screen as it was
    // opened, not what the observation made of it.
    std::function<QString(AppDriver&)> observe;
    // In the order of Differences::scenes. An entry left out would be an empty text, which reads
    // like "nothing in sight".
    std::array<QString, 3> expected;
};

QString numbers(std::initializer_list<double> values)
{
    QStringList texts;
    for (const double value : values)
        texts << QString::number(std::round(value));
    return texts.join(' ');
}

/// The top and bottom edges of the topmost list in the middle of the screen.
QString listEdges(AppDriver& copy)
{
    // The point lies close to the left edge, so a list that begins further right than 5 is not
    // found.
    for (const auto& object : copy.stage().objectsAt({5, 500})) {
        if (dynamic_cast<controls::TableView*>(object.get()))
            return numbers({object->contentBounds().top(), object->contentBounds().bottom()});
    }
    return "no list";
}

/// Which of some texts and images are in sight.
std::function<QString(AppDriver&)> among(const QStringList& candidates)
{
    // The candidates are captured by value, because the function outlives the list it was made
    // from.
    return [candidates](AppDriver& copy) {
        QStringList seen;
        std::ranges::copy_if(candidates, std::back_inserter(seen),
                             [&](const QString& name) { return copy.sees(name); });
        // The names come in the order of the candidates, not of the screen, and expectations must
        // be written in that order. With nothing in sight the text is empty.
        return seen.join(", ");
    };
}

// The host is kept by reference in one of the rows, so it must outlive the table.
std::vector<Difference> differences(AppHost& host)
{
    const auto grid = [](MainScreen& screen) { screen.grid.buildGrid(); };
    const auto menu = [](MainScreen& screen) { screen.sideMenu.handleProfileEvent(); };
    const auto about = [](MainScreen& screen) { screen.about.startAbout(); };
    const auto editor = [](MainScreen& screen) { screen.editor.updateProfile(); };
    const auto search = [](MainScreen& screen) { screen.search.openSearch(); };
    const auto favourites = [](MainScreen& screen) { screen.favourites.openFavourites(); };
    const auto messages = [](MainScreen& screen) { screen.messages.openMessages(); };
    const auto login = [](MainScreen& screen) { screen.accountScreens.startLogin(); };
    // Needs results to be loaded, since first() must not be called on an empty list.
    const auto profile = [](MainScreen& screen) {
        screen.profileView.openProfileView(screen.app.state.APPUSERDATA.results.first());
    };

    return {
        {"grid", grid, listEdges, {"136 1136", "136 1036", "136 1036"}},
        {"grid-name",
         grid,
         [](AppDriver& copy) {
             // An embossed name is measured at its lower edge and a plain one at its upper edge,
             // so the numbers of two releases may stand for different edges.
             return copy.styleOf("Bob").emboss ? numbers({copy.boundsOf("Bob").bottom()})
                                               : numbers({copy.boundsOf("Bob").top()});
         },
         {"141", "345", "345"}},
        {"menu",
         menu,
         among({"Log In", "Log Out", "Create Account", "Close Menu"}),
         {"Log In, Create Account", "Log Out", "Log Out, Close Menu"}},
        {"menu-closing",
         menu,
         [](AppDriver& copy) {
             // The row's opener has called this handler once already, so this is the second call.
             // Only the third release is expected to show the entry still.
             copy.screen().sideMenu.handleProfileEvent();
             return among({"Update Profile"})(copy);
         },
         {"", "", "Update Profile"}},
        {"about",
         about,
         among({"About Quorvane", "Help", "Version 1.3", "Version 1.4", "Version 1.5", ">", "X", "CLOSE"}),
         {"About Quorvane, Version 1.3, X", "Help, Version 1.4, >, CLOSE", "Help, Version 1.5, >, CLOSE"}},
        {"editor", editor, listEdges, {"200 1136", "104 1036", "104 1036"}},
        {"editor-hint",
         editor,
         among({"Add a photo to display your profile"}),
         {"", "", "Add a photo to display your profile"}},
        {"editor-submit",
         editor,
         [](AppDriver& copy) {
             copy.tap("Submit");
             return among({"Update Profile"})(copy);
         },
         {"", "", "Update Profile"}},
        {"photo-source",
         editor,
         [](AppDriver& copy) {
             copy.tap("Profile Picture");
             return copy.styleOf("Take Photo").weight == QFont::Bold ? "list" : "wheel";
         },
         {"wheel", "list", "list"}},
        {"after-photo",
         editor,
         [&host](AppDriver& copy) {
             copy.tap("Profile Picture");
             copy.tap("Select Existing Photo");
             host.photoSources.cancel();
             copy.wait(1s);
             return copy.sees("18") ? "unfolded" : "closed";
         },
         {"unfolded", "closed", "closed"}},
        {"search", search, among({"Max. Weight (kg)"}), {"Max. Weight (kg)", "Max. Weight (kg)", ""}},
        {"search-console",
         search,
         [](AppDriver& copy) {
             // The opener has already opened the search once. Emptying the console and closing the
             // overlays first makes the count cover the second opening alone.
             copy.console.clear();
             copy.screen().overlays.clearAll();
             copy.screen().search.openSearch();
             return QString::number(copy.console.filter("cancelButton.").size());
         },
         {"2", "0", "0"}},
        {"search-close",
         search,
         [](AppDriver& copy) {
             copy.tap("images/clear.png");
             return among({"Ann", "Bob"})(copy);
         },
         {"Bob", "Bob", "Ann, Bob"}},
        {"favourites", favourites, listEdges, {"200 1136", "104 1036", "104 1036"}},
        {"panel-fill",
         favourites,
         [](AppDriver& copy) {
             // One pixel near the left edge, level with the title, stands for the fill. The cast
             // is needed because a braced list of doubles takes no int that is not a constant.
             return numbers({double(
                 copy.screenshot().pixelColor(2, copy.boundsOf("Favourites").center().toPoint().y()).red())});
         },
         {"97", "44", "44"}},
        {"messages", messages, listEdges, {"207 1136", "104 1002", "136 1036"}},
        {"message-page",
         messages,
         [](AppDriver& copy) {
             copy.tap("It's on");
             const QString page = readBytes(copy.cachePath("temp.html")).value();
             // Compares what follows the first large font tag. The placeholder is looked for in
             // the whole page, and adds its suffix where it was left unfilled.
             return page.section("<FONT SIZE=+2>", 1) +
                    (page.contains("font-size: %@") ? " with a size" : "");
         },
         {"It&#39;s on</body> </html> with a size", "It&#39;s on</body> </html> with a size",
          "It's on</body> </html>"}},
        {"message-cleared",
         messages,
         [](AppDriver& copy) {
             copy.tap("It's on");
             copy.screen().overlays.clearAll();
             const QString seen = among({"Reply"})(copy);
             // Where the message outlasts clearAll, the clearing at the end of the row would not
             // remove it either, and it would stay open during the rows that follow.
             if (!seen.isEmpty())
                 copy.tap("CLOSE");
             return seen;
         },
         {"", "", "Reply"}},
        {"login",
         login,
         [](AppDriver& copy) { return copy.styleOf("Log In to Continue").color.name(); },
         {"#2c2c2c", "#ffffff", "#ffffff"}},
        {"profile",
         profile,
         [](AppDriver& copy) {
             // "64 1086" reads as a back image 64 wide and a flag image centred at height 1086.
             return numbers({copy.boundsOf("images/Home_Back.png").width(),
                             copy.boundsOf("images/FlagUser.png").center().y()});
         },
         {"64 1086", "48 986", "48 986"}},
        {"damaged-list",
         profile,
         [](AppDriver& copy) {
             copy.tap("images/Profile_InviteToWorkout.png");
             copy.agree();
             return copy.state().INPUTINVITED == "{broken" ? "kept" : "replaced";
         },
         {"replaced", "replaced", "kept"}},
        {"failed-login",
         login,
         [](AppDriver& copy) {
             // Nothing is typed before the tap. The saved name then tells whether the attempt
             // wiped it, and a missing entry counts the same as an empty one.
             copy.tap("Log In");
             copy.agree();
             return copy.saved("INPUTNICKNAME").value_or("");
         },
         {username("ann"), "", ""}},
    };
}

struct Differences : ReleaseTest, WithParamInterface<std::size_t> {
    static constexpr std::array scenes{"release13", "startterms", "mainscene"};
};

TEST_P(Differences, AreAsTheReleaseHadThem)
{
    // The damaged invitation list is there for the "damaged-list" row, the liked name and the mail
    // for the favourites and message rows.
    addMember("ann", {{"liked", names({"bob"})}, {"invited", "{broken"}});
    addMember("bob");
    addMail("bob", "ann", "It's on");
    auto ann = launchAs("ann", on(scenes.at(GetParam())));
    act(ann, [](MainScreen& screen) {
        screen.showBanner();
        screen.mailbox.queryMailBox();
    });

    for (const Difference& difference : differences(host)) {
        act(ann, difference.open);
        ann.saveScreenshot(QString("%1-%2").arg(scenes.at(GetParam()), difference.name));
        EXPECT_EQ(difference.observe(ann), difference.expected.at(GetParam())) << difference.name;
        act(ann, [](MainScreen& screen) {
            screen.overlays.clearAll();
            screen.grid.buildGrid();
        });
    }
}

TEST_P(Differences, AMessageRowDrawsItsTextAtTheSizeThatFitsFourIconsAndKeepsBothItsTexts)
{
    // Six repeats make 132 characters. Cut to 130, the text ends in "Wim", without a trailing
    // space.
    const QString text = QString("Warm up with me, Wim? ").repeated(6).left(130);
    addMember("ann");
    addMember("bob");
    addMail("bob", "ann", text);
    auto ann = launchAs("ann", on(scenes.at(GetParam())));
    act(ann, [](MainScreen& screen) { screen.mailbox.queryMailBox(); });
    act(ann, [](MainScreen& screen) { screen.messages.openMessages(); });
    ann.saveScreenshot(QString("%1-message-row").arg(scenes.at(GetParam())));

    // At each step of 2 % from the medium font, until the text is no taller than four icons.
    TextOptions style = ann.styleOf(text);
    const double fourIcons = 4 * 64;
    TextOptions whole = style;
    // Without its height limit the text is measured in full, which the search for the size depends
    // on.
    whole.maxHeight.reset();
    // Six steps are taken: 40 * 0.98^6 is about 35.43, within the 0.05 allowed around 35.4 below.
    for (whole.fontSize = 40; textSize(whole).height() > fourIcons;)
        whole.fontSize *= 0.98;
    EXPECT_NEAR(style.fontSize, whole.fontSize, 1e-9);
    EXPECT_NEAR(style.fontSize, 35.4, 0.05) << whole.fontSize;
    EXPECT_TRUE(textFits(style));

    // Stays empty until the first row is found, so that a further row at the same point does not
    // replace it.
    QRectF row;
    for (const auto& object : ann.stage().objectsAt(ann.boundsOf(text).center())) {
        if (dynamic_cast<controls::RowView*>(object.get()) && row.isEmpty())
            row = object->contentBounds();
    }
    const QRectF textBounds = ann.boundsOf(text);
    const QRectF name = ann.boundsOf("Bob");
    EXPECT_GE(textBounds.top(), row.top());
    EXPECT_LE(textBounds.bottom(), row.bottom());
    // Their letters, without the room above and below each line.
    EXPECT_LE(name.bottom() - 0.15 * 40, textBounds.top() + 0.15 * style.fontSize);
    // The name is measured at size 40, so its box may begin up to 6 above the row.
    EXPECT_GE(name.top() + 0.15 * 40, row.top());
}

// The end of the range is exclusive, giving 0, 1 and 2. A fourth scene would need a fourth
// expectation in every row, or at() throws.
INSTANTIATE_TEST_SUITE_P(Releases, Differences, Range<std::size_t>(0, Differences::scenes.size()));

} // namespace
