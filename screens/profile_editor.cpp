/*
 * Builds the form in which members edit their own profile, and submits it. updateProfile opens the
 * panel and fills it with profileRows, whose value rows each name a field of the shared state.
 * Submitting therefore collects nothing from the form: it checks the state where the release asks
 * for that, starts closing the editor and calls the profile's submit. The photo goes its own way
 * through the photo source popup, after which the form is refilled.
 */
#include "screens/profile_editor.h"

#include "screens/account_screens.h"
#include "screens/alert_overlay.h"
#include "screens/logic/text_rules.h"
#include "screens/photo_source_popup.h"
#include "screens/popups.h"
#include "screens/release.h"
#include "screens/text_popup.h"

namespace screens {

using namespace controls;
using namespace core;
using namespace platform;
using namespace std::chrono_literals;

namespace {

// Long enough for a popup to leave first.
constexpr Duration popupLeaveTime = 400ms;
constexpr double titleInset = 10;
constexpr qsizetype aboutBytes = 40;
constexpr int wheelRows = 5;

} // namespace

// Leaves an open editor as it is, whereas updateProfile replaces it.
void ProfileEditor::startUpdateProfile()
{
    if (!updateprofileGroup)
        updateProfile();
}

void ProfileEditor::updateProfile()
{
    // Comes before the login check, so a refused login leaves no earlier editor behind.
    updateprofileGroup.remove();
    // Only for its clearing: the editor opens over the side menu all the same.
    overlays.overlayIsOpen();
    if (!parts.accountScreens.requireLogin())
        return;

    Panel& panel = overlays.openPanel({.title = "Update Profile",
                                       .layout = release.look.editor,
                                       .kind = OverlayKind::Blocking,
                                       .closesWithAccount = true,
                                       .titleSize = sizes.mediumfont,
                                       .onClose = [this] { handleUpdateProfileCancelEvent(); }});
    updateprofileGroup = panel;
    profiletableView =
        parts.popups.addFormList(panel, {.titleInset = titleInset, .unopenedHeight = 1}, profileRows());
    panel.slideIn();
}

std::vector<FormRow> ProfileEditor::profileRows()
{
    const FormRow photo{.title = "Profile Picture",
                        .height = 0.15 * sizes.H,
                        .onTap = [this](FormList&) { choosePhoto(); },
                        .decorate = [this](RowView& row) { drawPhotoRow(row); }};

    FormRow name =
        textRow(parts.popups.text, {"Display Name", &SharedState::INPUTDISPLAYNAME}, sizes.rowUnit);
    name.valueShare = 0.5;

    FormRow about = textRow(
        parts.popups.text, {.popupTitle = "About Me", .value = &SharedState::INPUTABOUT, .isMultiline = true},
        sizes.rowUnit);
    about.shownBytes = aboutBytes;
    about.valueShare = 0.75;

    // The row has no tap handler of its own; the button drawn into it does the submitting.
    const FormRow submit{.title = "          Submit",
                         .height = release.look.submitRowHeight,
                         .decorate = [this](RowView& row) {
                             buttons.red(row, "Submit", [this] { updateProfileSubmit(); })
                                 .place(anchor::centre, {row.width() / 2, row.height() / 2});
                         }};

    return {photo,
            name,
            textRow(parts.popups.text, postcodeEntry(&SharedState::INPUTPOSTCODE), sizes.rowUnit),
            wheelRow("Age", &SharedState::INPUTAGE, 18, 99),
            choiceRow("Gender", &SharedState::INPUTGENDER, {"Male", "Female"}),
            choiceRow("Want To Meet", &SharedState::INPUTMEET, {"Male", "Female", "Either"}),
            about,
            wheelRow("Height", &SharedState::INPUTHEIGHT, 100, 250, " cm"),
            wheelRow("Weight", &SharedState::INPUTWEIGHT, 40, 300, " kg"),
            submit};
}

// The opened row is exactly as high as its wheel: with a row unit of 50, both are 250.
FormRow ProfileEditor::wheelRow(const QString& title, Global value, int first, int last,
                                const QString& unit) const
{
    return {.title = title,
            .height = sizes.rowUnit,
            .value = value,
            .unit = unit,
            .content = NumberWheel{.noNumberLabel = doNotShow,
                                   .first = first,
                                   .last = last,
                                   .openHeight = wheelRows * sizes.rowUnit,
                                   .wheelHeight = wheelRows * sizes.rowUnit,
                                   .fontSize = sizes.mediumfont}};
}

// The opened list gets one row unit for each value, so three values at a unit of 50 take 150.
FormRow ProfileEditor::choiceRow(const QString& title, Global value, const QStringList& values) const
{
    return {.title = title,
            .height = sizes.rowUnit,
            .value = value,
            .content = ChoiceList{.values = values,
                                  .openHeight = static_cast<double>(values.size()) * sizes.rowUnit,
                                  .width = sizes.menuwidth,
                                  .choiceHeight = sizes.rowUnit}};
}

void ProfileEditor::drawPhotoRow(RowView& row)
{
    const double middle = row.height() / 2;
    row.add<Text>(bold(release.editor.photoHint, sizes.mediumfont / 2, Qt::red))
        .place(anchor::topLeft, {titleInset, middle + 0.6 * sizes.mediumfont});

    // The local file comes first, so a photo just taken shows without waiting for a download. The
    // stored photo is looked up only when the own object id is well formed.
    auto photo = ImageFile::open(parts.profile.mainPhotoPath());
    if (!photo && isObjectId(state.INPUTOBJECTID))
        photo = parts.photos.mainPhoto(*state.INPUTOBJECTID);
    const double side = 0.8 * row.height();
    // In a row 320 wide and 100 high, with a margin of 10 and a thumbnailGap of 0.25, the side is
    // 80 and the right edge 310 - 20 = 290, so the photo spans 210 to 290.
    const double right = row.width() - sizes.panelMargin - release.editor.thumbnailGap * side;
    addPhoto(row, photo, boxAt(anchor::right, {right, middle}, square(side)));
}

void ProfileEditor::choosePhoto()
{
    // The editor may have been closed while the camera or library was in front, hence the test of
    // the handle. Refilling draws the photo row again, which reads the file anew.
    parts.popups.photoSource.startPhotoSource([this] {
        if (profiletableView)
            profiletableView->refillAfter(popupLeaveTime, release.editor.unfoldsAfterPhoto);
    });
}

void ProfileEditor::updateProfileSubmit()
{
    if (release.editor.requiresMeet) {
        const Console& console = app.device.console;
        // An unset choice returns before anything is closed, so the editor stays open to be
        // completed.
        if (!state.INPUTMEET) {
            for (const char* line : {"    ", "want to meet not slected ", "    "})
                console.print(line);
            return alert.tell("", R"(Please complete the "Want To Meet" field.)");
        }
        console.print("##########myFunctions.updateProfileSubmit step1");
    }
    // Closing only starts the delayed slide, and the entries live in the shared state, so
    // submitting afterwards loses nothing.
    handleUpdateProfileCancelEvent();
    parts.profile.submit();
}

// The editor must exist, as its handle is dereferenced without a test. Both uses here come from
// within the panel: its close handler and its submit button.
void ProfileEditor::handleUpdateProfileCancelEvent()
{
    // The editor takes touches until it is gone, so a popup may be open again by then.
    parts.popups.closePopups();
    // The first call clears the popups that are open now; this second one catches any opened
    // during the delay.
    updateprofileGroup->slideOutAfter(popupLeaveTime, [this] { parts.popups.closePopups(); });
}

} // namespace screens
