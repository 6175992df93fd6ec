/*
 * Walks each listed device through the app's screens, saves a picture of each, and measures the
 * texts on it. A text fails if it does not fit its own box, leaves the stage at the left or right,
 * or overlaps another text. The members have sample profiles with long or unusual texts laid over
 * them, and further tests cover marks that fonts lack and an alert raised by a full disk.
 */
#include "services/samples/portrait.h"
#include "services/samples/sample_members.h"
#include "tests/support/app_test.h"
#include "tests/support/full_disk.h"

using namespace platform;
using namespace testing;
using namespace tests;

namespace {

// Seeds 0 to 14 go to the numbered members. Bob takes 15 and Ann 16, so no two profiles in that
// test share a seed.
constexpr int sampleMembers = 15;

/// Where a text's letters are: without the spaces that lead it and the leading around its lines.
QRectF inkOf(const Sight& sight, const Text& text)
{
    // Measures the name as the sight gives it, with the text's own font and options, to learn how
    // wide the letters are without leading spaces.
    TextOptions trimmed = text.options();
    trimmed.text = sight.name;
    const double leading = 0.15 * trimmed.fontSize;
    QRectF ink = text.contentBounds().adjusted(0, leading, 0, -leading);
    // The right edge stays and the left one moves in. With a right edge of 120, a box 100 wide and
    // letters 80 wide, the ink starts at 40. The minimum keeps it inside the box when the measured
    // width is larger.
    ink.setLeft(ink.right() - std::min(ink.width(), textSize(trimmed).width()));
    return ink;
}

/// Walks through every screen of one device. scripts/screenshots takes the README's pictures from here.
struct Layout : AppTest, WithParamInterface<const char*> {
    static QString pictureName(const QString& screen)
    {
        // Drops a size after the colon: "android:1080x1920" and "menu" give "android-menu".
        return QString(GetParam()).section(':', 0, 0) + '-' + screen;
    }

    void check(const AppDriver& copy, const QString& screen)
    {
        copy.saveScreenshot(pictureName(screen));

        // Each text is compared with those before it, so each pair is checked once.
        std::vector<std::pair<QString, QRectF>> earlier;
        for (const Sight& sight : copy.sights()) {
            const auto* text = dynamic_cast<const Text*>(sight.object);
            // The Submit row's own title lies beneath its button.
            if (!text || sight.name.isEmpty() || text->text().endsWith(" Submit"))
                continue;

            SCOPED_TRACE((screen + ": " + sight.name).toStdString());
            const QRectF ink = inkOf(sight, *text);
            EXPECT_TRUE(textFits(text->options()));
            EXPECT_GE(ink.left(), 0);
            EXPECT_LE(ink.right(), copy.stage().size().width());
            for (const auto& [name, other] : earlier)
                EXPECT_FALSE(other.intersects(ink & sight.bounds)) << "runs into " << name.toStdString();
            // Cut to the visible bounds, so the part of a text that is clipped away cannot collide
            // with anything.
            earlier.emplace_back(sight.name, ink & sight.bounds);
        }
    }

    /// A member with a drawn portrait and a sample profile, over which the fields are laid.
    void addSample(int seed, const QString& name, QJsonObject fields = {})
    {
        const QJsonObject sample = services::sampleProfile(seed);
        // A field that the caller gave wins over the sample's. The photo is set afterwards and
        // replaces any that was given.
        for (const char* key :
             {"displayname", "age", "height", "weight", "gender", "meet", "postcode", "about"})
            fields[key] = fields.contains(key) ? fields.value(key) : sample[key];
        fields["photo1"] = services.upload(services::portraitJpeg(seed, {720, 960}));
        addMember(name, fields);
    }
};

TEST_P(Layout, NoTextIsCutOffOrRunsIntoAnother)
{
    for (int seed = 0; seed < sampleMembers; ++seed)
        addSample(seed, QString("sample%1").arg(seed));
    addSample(sampleMembers + 1, "ann", {{"liked", names({"sample1", "sample2", "bob"})}});
    addSample(sampleMembers, "bob", {{"displayname", "Bob"}, {"age", "29"}, {"accepted", names({"ann"})}});
    addMail("bob", "ann",
            "Leg day on Thursday? I am at the gym from six and could use a spotter for my squats. Bring "
            "chalk and water, and we finish with rows.");
    addMail("sample2", "ann", "Thanks for today! 💪");

    // Returns without waiting for the scene, since the loading screen would otherwise be over
    // before it could be checked.
    auto ann = launch({.device = GetParam(), .termsAccepted = false, .waitsForScene = false});
    ann.wait(1s);
    check(ann, "loading");
    ann.wait(9s);
    check(ann, "terms");
    ann.agree();
    check(ann, "grid");

    const auto visit = [&](const QString& control, const QString& screen) {
        ann.tap(control);
        check(ann, screen);
    };
    visit("images/Home_Menu.png", "menu");
    visit("About Quorvane", "help");
    visit("Profile Guidelines", "document");
    // The document lies over the help screen, so two panels have to be closed.
    ann.tap("CLOSE");
    ann.tap("CLOSE");
    visit("Log In", "prompt");
    visit("Create Account", "create-account");
    ann.tap("CLOSE");
    ann.tap("Log In");
    visit("Log In", "login");
    ann.enterAccount(username("ann"));
    ann.tap("Log In");
    ann.agree();

    visit("images/Home_Favourites.png", "favourites");
    visit("Bob", "profile");
    // Refuses the update that the invitation sends, to bring up the longer form of the alert with
    // its advice to log in again.
    services.next("PUT", "/1/users/").answer(R"({"code":209})", 400);
    ann.tap("images/Profile_InviteToWorkout.png");
    ann.agree();
    // An alert may lie over other texts.
    ann.saveScreenshot(pictureName("not-saved"));
    EXPECT_TRUE(textFits(ann.styleOf("Your profile could not be saved. Please log out and log in again.")));
    ann.agree();
    ann.tap("images/FlagUser.png");
    visit("images/Yes.png", "flag");
    visit("images/Home_Inbox.png", "messages");
    visit("Bob", "message");
    visit("Reply", "compose");
    ann.tap("CLOSE");
    ann.tap("CLOSE");
    ann.tap("images/Home_Search.png");
    visit("Gender", "search");
    ann.tap("CLOSE");

    ann.openEditor();
    visit("Age", "editor");
    visit("Display Name", "text-popup");
    ann.agree();
    visit("Profile Picture", "photo-source");
    // The acceptance opens the chat while the photo choice is up. The keys then go to the chat,
    // and each line break sends a line.
    publishNotice("CHATACCEPT:bob@gym.test:ann@gym.test");
    ann.type("Are you there yet? I have just taken the last squat rack.\nHurry up!\n");
    ann.wait(2s);
    check(ann, "live-chat");
}

TEST_P(Layout, MarksAndScriptsThatNoFontHasStayInTheirPlaces)
{
    // Syriac, which no font here has, pointed Hebrew, Arabic under its marks, and letters under many marks.
    const QString name = "Eve \u072B\u0720\u0721 \u05E9\u05C1\u05B8\u05DC\u05D5\u05B9\u05DD";
    QString stacks;
    // Builds 40 letters with 30 combining marks each, 1240 characters in all. The profile takes
    // the first 1000 and the mail takes them all. Each letter starts one mark further on, so
    // neighbours carry different stacks.
    for (int letter = 0; letter < 40; ++letter) {
        stacks += QChar(u'a' + letter % 26);
        for (int mark = 0; mark < 30; ++mark)
            stacks += QChar(char16_t(0x0300 + (letter + mark) % 0x70));
    }
    const QString words =
        "\u072B\u0720\u0721\u0710 \u0645\u064E\u0631\u0652\u062D\u064E\u0628\u064B\u0627 " + name + ' ';
    addSample(1, "ann");
    addSample(2, "eve", {{"displayname", name}, {"about", words + stacks.left(1000)}});
    addMail("eve", "ann", words + stacks);

    auto ann = launchAs("ann", {.device = GetParam()});
    ann.tap(name);
    check(ann, "hostile-profile");
    ann.tap("images/Home_Back.png");
    ann.tap("images/Home_Inbox.png");
    check(ann, "hostile-messages");
    ann.tap(name);
    ann.wait(1s);
    check(ann, "hostile-message");
}

TEST_P(Layout, TheChangeOfAccountThatWasNotStoredIsToldInFull)
{
    addMember("ann");
    auto ann = launch({.device = GetParam()});
    // The reply to the login is prepared before the disk fills up, so that storing the account is
    // what fails.
    answerLogInAhead("ann");
    {
        // The disk is full just within this block, because the screenshot after it has to be
        // written.
        const FullDisk full;
        ann.logIn("ann");
    }
    ann.saveScreenshot(pictureName("account-not-stored"));
    EXPECT_TRUE(textFits(ann.styleOf("This device could not store the change of account.")));
}

INSTANTIATE_TEST_SUITE_P(Devices, Layout, Values("iphone", "iphone-small", "ipad", "android:1080x1920"),
                         [](const auto& info) {
                             // GoogleTest accepts letters, digits and underscores in these names,
                             // so "android:1080x1920" becomes "android1080x1920".
                             return QString(info.param).remove('-').remove(':').toStdString();
                         });

} // namespace
