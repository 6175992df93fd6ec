#pragma once

#include "platform/loop/frame_budget.h"
#include "screens/kit/member_photos.h"
#include "screens/overlay.h"

namespace screens {

class ProfileView;
class SideMenu;

/// The browsable members as photo cells beneath everything else. A tap on a cell opens that profile.
class PhotoGrid : Overlay {
public:
    PhotoGrid(const OverlayKit& kit, const MemberPhotos& photos, SideMenu& sideMenu,
              ProfileView& profileView);

    /// Builds the grid from the member list as it is now, in place of any earlier grid.
    void buildGrid();
    void fadeIn();

    /// Removes the grid at once and builds it again after a delay. An earlier such request is dropped.
    void rebuildAfter(platform::Duration delay, platform::Callback onBuilt = {});

    /// Draws the rows in sight again.
    void reloadData();

    /// The side menu pushes the grid to the right.
    double x() const { return mainGroup->x(); }
    void slideTo(double x);

private:
    double cellWidth() const { return sizes.W / sizes.picsperrow; }
    void gridRowRender(controls::RowView& row);
    void drawName(controls::RowView& row, const QString& name, const QRectF& cell);
    void gridRowTouch(const controls::RowView& row);

    const MemberPhotos& photos;
    SideMenu& sideMenu;
    ProfileView& profileView;
    platform::Handle<platform::Group> mainGroup;
    platform::Handle<controls::TableView> tableView;
    /// The list that the grid was built from, so that a cell always opens the member it shows.
    QList<core::UserRecord> members;
    double gridTouchX = 0;
    platform::Lifetime rebuild;
    /// Members name themselves, and a screenful of names may cost more to cut than a frame affords.
    platform::FrameBudget names{app.device.loop};
};

} // namespace screens
