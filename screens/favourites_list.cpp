/*
 * Lists the own favourites in a table whose row ids are usernames, from which both drawing and
 * touches look up the member. favouritesList is decoded anew at each opening and kept in the order
 * of the rows, so that a place in one gives the place in the other. A removal goes through the own
 * profile first and changes list and table only if that succeeds.
 */
#include "screens/favourites_list.h"

#include "screens/account_screens.h"
#include "screens/alert_overlay.h"
#include "screens/kit/rows.h"
#include "screens/profile_view.h"
#include "screens/release.h"
#include "screens/terms_gate.h"

namespace screens {

using namespace controls;
using namespace platform;

// The photo is a square of 0.8 times the row height at the left, so 80 in a row of 100; the name
// starts at the middle of the row and ends a margin before its right edge. For an unlisted member
// the row stays, but blank.
void drawMemberRow(const core::SharedState& state, const Sizes& sizes, const MemberPhotos& photos,
                   RowView& row)
{
    const core::UserRecord* member = state.APPUSERDATA.withUsername(row.id());
    if (!member)
        return;

    const double middle = row.height() / 2;
    if (member->displayname) {
        TextOptions name = bold(*member->displayname, sizes.mediumfont, Qt::black);
        name.maxWidth = row.width() / 2 - sizes.panelMargin;
        row.add<Text>(name).place(anchor::left, {row.width() / 2, middle});
    }
    addPhoto(row, photos.cachedPhoto(member->objectId),
             boxAt(anchor::left, {sizes.panelMargin, middle}, square(0.8 * row.height())));
}

void FavouritesList::openFavourites()
{
    // The login is not asked for while the terms are shown.
    if (parts.terms.isShown() || !parts.accountScreens.requireLogin())
        return;

    // A stored value that cannot be decoded counts as no favourites.
    favouritesList = core::decodeNames(state.INPUTLIKED).value_or(QStringList());
    // Returns before clearAll, so the screens that are open stay behind the alert.
    if (favouritesList.isEmpty())
        return alert.tell("", "You haven't added any favourites yet.");

    overlays.clearAll();
    likeGroup = overlays.openPanel({.title = "Favourites",
                                    .layout = release.look.favourites,
                                    .closesWithAccount = true,
                                    .onClose = [this] { handleLikeCancelEvent(); }});
    likeView = widget.newTableView(
        *likeGroup, {.frame = likeGroup->body(),
                     .onRowRender = [this](RowView& row) { drawMemberRow(state, sizes, parts.photos, row); },
                     .onRowTouch = [this](RowPhase phase, RowView& row) { likeTouch(phase, row.id()); }});
    for (const QString& username : std::as_const(favouritesList))
        likeView->insertRow(plainRow(sizes.memberRowHeight, username));
    likeGroup->slideIn();
}

void FavouritesList::likeTouch(RowPhase phase, const QString& username)
{
    // Either direction removes. A removal needs just the username, so it also works for a member
    // who is no longer listed, whose row a tap ignores.
    if (phase == RowPhase::SwipeLeft || phase == RowPhase::SwipeRight) {
        removeFavourite(username);
    } else if (phase == RowPhase::Tap || phase == RowPhase::Release) {
        if (const core::UserRecord* member = state.APPUSERDATA.withUsername(username))
            parts.profileView.openProfileView(*member);
    }
}

void FavouritesList::removeFavourite(const QString& username)
{
    // A row that goes shows what the backend will hold.
    if (!parts.profile.removeFavourite(username))
        return;

    const qsizetype index = favouritesList.indexOf(username);
    favouritesList.removeAt(index);
    // Table rows count from 1 and list places from 0: with "ann", "bob" and "cy", "bob" is at
    // place 1 and in row 2. List and table must shrink together, or later removals would hit the
    // wrong row.
    likeView->deleteRow(static_cast<int>(index) + 1);
    if (favouritesList.isEmpty())
        handleLikeCancelEvent();
}

} // namespace screens
