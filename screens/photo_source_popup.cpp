/*
 * Lets the member pick the camera or the photo library, has the photo stored at the profile's main
 * photo path and uploads it. startPhotoSource opens the panel and lets the release's chooser draw
 * the two choices, whose number leads to getPhoto. addListChooser stands on its own and offers
 * such choices as table rows.
 */
#include "screens/photo_source_popup.h"

#include "screens/alert_overlay.h"
#include "screens/kit/rows.h"
#include "screens/release.h"

namespace screens {

using namespace controls;
using namespace platform;

// The value serves as the row's id, from which its title is drawn. choose receives the row's
// index, counted from one.
void addListChooser(core::App& app, const Sizes& sizes, Group& parent, const QRectF& box,
                    const QStringList& values, std::function<void(int)> choose)
{
    const double fontSize = sizes.mediumfont;
    auto& list = app.widget.newTableView(
        parent,
        {.frame = box,
         .onRowRender = [fontSize](RowView& row) { drawRowTitle(row, row.id(), fontSize); },
         .onRowTouch = onRowChosen([choose = std::move(choose)](RowView& row) { choose(row.index()); })});
    // Each row takes a third of the box, so two values leave the last third empty.
    for (const QString& value : values)
        list.insertRow(plainRow(box.height() / 3, value));
}

void PhotoSourcePopup::startPhotoSource(Callback onReturned)
{
    const double height = release.editor.photoChooserHeight;
    Panel& panel = overlays.openPanel({.title = "Profile Picture",
                                       .closesWithAccount = true,
                                       .size = QSizeF(sizes.menuwidth, height + 2 * sizes.iconSize),
                                       .titleSize = sizes.mediumfont,
                                       .onClose = [this] { handlePhotoSourceCancelEvent(); }});
    updateAgeGroup = panel;

    // The numbers follow the order of the titles passed below: 1 is the camera, and anything else
    // the library.
    const auto photoSourceTouch = [this, onReturned = std::move(onReturned)](int chosen) {
        getPhoto(chosen == 1 ? PhotoSource::Camera : PhotoSource::PhotoLibrary, onReturned);
    };
    release.editor.photoChooser(app, sizes, panel,
                                boxAt(anchor::centre, panel.backing().center(), {sizes.menuwidth, height}),
                                {"Take Photo", "Select Existing Photo"}, photoSourceTouch);
    panel.slideIn();
}

// Does nothing when no popup is open, so it can be called at any time, as Popups::closePopups
// does.
void PhotoSourcePopup::handlePhotoSourceCancelEvent()
{
    if (updateAgeGroup)
        updateAgeGroup->slideOutAfter(settleTime);
}

void PhotoSourcePopup::getPhoto(PhotoSource source, const Callback& onReturned)
{
    // Without the source there is only an alert: the popup stays open for the other choice, and
    // onReturned is not called.
    if (!app.device.media.hasSource(source)) {
        return alert.tell(" ", source == PhotoSource::Camera ? "This device does not have a camera."
                                                             : "This device does not have a photo library.");
    }

    const auto onPhotoComplete = [this, onReturned](bool /*completed*/) {
        handlePhotoSourceCancelEvent();
        profile.uploadMainPhoto();
        onReturned();
    };
    // Guarded by the screen's lifetime, since the camera or the library may return after the
    // screen is gone.
    app.device.media.getPhoto(app.account, source, profile.mainPhotoPath(), lifetime.guard(onPhotoComplete));
}

} // namespace screens
