#include "tests/support/app_test.h"

using namespace platform;
using namespace testing;
using namespace tests;

namespace {

struct Editor : AppTest {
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
};

TEST_F(Editor, EveryRowIsStoredAtOnceAndSentOnSubmit)
{
    auto ann = launchAnn({{"body", "Slim"}});
    ann.openEditor();
    const QString about = "Early riser, deadlifts on Mondays and ye\nSecond line";
    ann.fillIn("Display Name", "Annie");
    ann.fillIn("Gym Postcode", "20001");
    ann.fillIn("About Me", about);
    const std::pair<const char*, const char*> choices[] = {
        {"Age", "19"}, {"Gender", "Female"}, {"Want To Meet", "Either"}, {"Height", "100"}};
    for (const auto& [row, value] : choices) {
        ann.tap(row);
        ann.tap(value);
        ann.tap(row);
    }
    ann.tap("Weight");
    ann.tap("Weight");

    EXPECT_THAT(ann.visibleTexts(), IsSupersetOf<QString>({"Annie", "2000", "19", "Female", "Either",
                                                           about.left(40), "100 cm", "Do not show"}));
    EXPECT_EQ(ann.saved("INPUTHEIGHT"), "100");
    EXPECT_EQ(ann.saved("INPUTABOUT"), about);
    EXPECT_THAT(profileUpdates(), IsEmpty());

    submit(ann);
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
    EXPECT_THAT(ann.visibleTexts(), IsSupersetOf({"23", "27"}));

    const QPointF start = ann.boundsOf("26").center();
    ann.press(start);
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
    const QPointF gender = ann.boundsOf("Gender").center();
    const auto pause = std::exchange(ann.pauseAfterGesture, {});
    ann.tap("Age");
    ann.tap(gender);
    ann.wait(1s);
    EXPECT_THAT(ann.visibleTexts(), AllOf(Contains("18"), Not(Contains("Male"))));

    ann.tap("CLOSE");
    ann.wait(300ms);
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
    ann.tap(ann.stage().bounds().center());
    ann.paste("123ë56");
    EXPECT_EQ(ann.saved("INPUTPOSTCODE"), "123");
    EXPECT_EQ(ann.visibleTexts().count("123"), 2);

    ann.tap("Profile Picture");
    EXPECT_FALSE(ann.sees("Take Photo"));
    ann.tap("CLOSE");
    EXPECT_FALSE(ann.sees("123"));
    EXPECT_EQ(ann.device().keyboard.focus(), nullptr);
}

TEST_F(Editor, AMissingSourceIsSaidAndACancelledChoiceUploadsNothing)
{
    auto ann = launchAnn();
    ann.openEditor();
    ann.tap("Age");
    ann.tap("Profile Picture");
    ann.tap("Take Photo");
    EXPECT_TRUE(ann.sees("This device does not have a camera."));
    ann.agree();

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
    services.next("POST", "/1/files/photo.jpg").stall();
    ann.tap("Profile Picture");
    ann.tap("Take Photo");
    host.photoSources.takePicture(QImage::fromData(jpeg({40, 30})));
    ann.wait(1s);
    EXPECT_TRUE(ann.sees("mainphoto.jpg"));

    submit(ann);
    EXPECT_FALSE(record("ann").contains("photo1"));
    services.release();
    ann.wait(100ms);

    EXPECT_TRUE(record("ann")["photo1date"].toString().startsWith("2026-01-01T12:00:"));
    EXPECT_TRUE(launch().sees(idOf("ann") + ".1cropped.jpg"));
}

TEST_F(Editor, AnUploadCountsOnlyWhenItIsCreated)
{
    auto ann = launchAnn();
    ann.openEditor();
    services.next("POST", "/1/files").answer(R"({"url":"https://elsewhere.example/a.jpg"})", 200);
    ann.tap("Profile Picture");
    ann.tap("Select Existing Photo");
    chooseLibraryPhoto();

    EXPECT_EQ(ann.state().INPUTPHOTO1, photoUrl());
    EXPECT_FALSE(ann.sees("images/Yes.png"));
}

} // namespace
