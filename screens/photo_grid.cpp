/*
 * Lays the members out as a table of photo rows and turns a touch back into the member under it.
 * buildGrid takes a copy of the member list, and drawing and touching both index that copy, so
 * they agree even if the shared list changes. A row touch does not tell the column, so the table's
 * listener keeps the horizontal position in gridTouchX for gridRowTouch. The table is replaced on
 * each build, while mainGroup stays and carries the sideways slide.
 */
#include "screens/photo_grid.h"

#include "screens/kit/rows.h"
#include "screens/profile_view.h"
#include "screens/release.h"
#include "screens/side_menu.h"

namespace screens {

using namespace controls;
using namespace platform;
using namespace std::chrono_literals;

namespace {

constexpr Duration fadeTime = 5000ms;
constexpr double cellGap = 2;
constexpr double nameInset = 5;

} // namespace

PhotoGrid::PhotoGrid(const OverlayKit& kit, const MemberPhotos& photos, SideMenu& sideMenu,
                     ProfileView& profileView)
    : Overlay(kit),
      photos(photos),
      sideMenu(sideMenu),
      profileView(profileView),
      mainGroup(sceneGroup.add<Group>())
{}

void PhotoGrid::buildGrid()
{
    tableView.remove();
    members = state.APPUSERDATA.results;
    // While the side menu is shown, the grid keeps its pushed position. Otherwise a running slide
    // is cancelled before the reset, or it would go on moving the group.
    if (!sideMenu.isShown()) {
        mainGroup->cancelTransitions();
        mainGroup->setX(0);
    }

    // Converted to the group's own coordinates, so the column comes out right while the grid is
    // pushed aside. Events without a touch leave the last position.
    const auto gridTouchListener = [this](const ListEvent& event) {
        if (event.touch)
            gridTouchX = mainGroup->contentToLocal(event.touch->position).x();
    };
    tableView = widget.newTableView(
        *mainGroup, {.frame = {0, sizes.barHeight, sizes.W, sizes.H - sizes.barHeight - adHeight},
                     .backgroundColor = core::bkgcolor,
                     .listener = gridTouchListener,
                     .onRowRender = [this](RowView& row) { gridRowRender(row); },
                     .onRowTouch = onRowChosen([this](RowView& row) { gridRowTouch(row); })});
    // A last row may be partly filled: 10 members at 3 to a row start rows at 0, 3, 6 and 9, which
    // makes four.
    for (qsizetype first = 0; first < members.size(); first += sizes.picsperrow) {
        tableView->insertRow(
            {.rowHeight = std::ceil(cellWidth()), .rowColor = {core::bkgcolor}, .lineColor = core::bkgcolor});
    }
}

// Needs a built table. After rebuildAfter there is none until the delay has passed, so its onBuilt
// is a fitting place to call this.
void PhotoGrid::fadeIn()
{
    tableView->setAlpha(0);
    tableView->transitionTo({.alpha = 1, .time = fadeTime});
}

void PhotoGrid::rebuildAfter(Duration delay, Callback onBuilt)
{
    tableView.remove();
    rebuild.restart();
    app.device.loop.after(rebuild, delay, [this, onBuilt = std::move(onBuilt)] {
        buildGrid();
        if (onBuilt)
            onBuilt();
    });
}

void PhotoGrid::reloadData()
{
    if (tableView)
        tableView->reloadData();
}

void PhotoGrid::slideTo(double x)
{
    mainGroup->cancelTransitions();
    mainGroup->transitionTo({.x = x, .time = slideTime});
}

void PhotoGrid::gridRowRender(RowView& row)
{
    // At 3 to a row, row 4 starts at member 9. With 10 members the loop then stops after one cell.
    const qsizetype first = qsizetype{row.index() - 1} * sizes.picsperrow;
    for (int column = 0; column < sizes.picsperrow && first + column < members.size(); ++column) {
        const core::UserRecord& member = members.at(first + column);
        const QRectF cell = boxAt(anchor::centre, {(column + 0.5) * cellWidth(), row.height() / 2},
                                  {cellWidth() - cellGap, row.height() - cellGap});
        addPhoto(row, photos.crop(member.objectId), cell, cellGap);
        if (member.displayname)
            drawName(row, *member.displayname, cell);
    }
}

void PhotoGrid::drawName(RowView& row, const QString& name, const QRectF& cell)
{
    // The work may run later, so it is tied to the lifetime of the row, which it holds by
    // reference. Name and cell are copied.
    names.add(row.lifetime(), [this, &row, name, cell] {
        TextOptions label = cutToWidth(bold(name, sizes.extrasmallfont), cell.width());
        if (release.look.hasEmbossedGridNames) {
            label.emboss = Emboss{.highlight = Qt::black, .shadow = grey(64)};
            auto& text = row.add<Text>(label);
            text.place(anchor::bottomRight, {cell.right() - nameInset, row.height() - nameInset});
            // A name as wide as its cell would reach into the next.
            text.setX(std::max(text.x(), cell.left()));
        } else {
            row.add<Text>(label).place(anchor::top, {cell.center().x(), nameInset});
        }
    });
}

void PhotoGrid::gridRowTouch(const RowView& row)
{
    // A touch on the line between two columns belongs to the middle one.
    const int column =
        gridTouchX < cellWidth() ? 1 : std::max(2, static_cast<int>(std::ceil(gridTouchX / cellWidth())));
    // Counts from one: row 2, column 3 at 3 to a row is 6, which is members.at(5). The minimum
    // keeps a touch at the far right edge within its row.
    const qsizetype userindex =
        qsizetype{row.index() - 1} * sizes.picsperrow + std::min(column, sizes.picsperrow);
    // The empty cells of a partly filled last row fall past the end and do nothing: with 10
    // members, row 4, column 2 gives 11.
    if (userindex <= members.size())
        profileView.openProfileView(members.at(userindex - 1));
}

} // namespace screens
