/*
 * Replaces the member directory with a newly fetched one and resets the screen to match; a failed
 * fetch changes neither.
 */
#include "screens/directory_refresh.h"

#include "screens/alert_overlay.h"
#include "screens/logic/accepted_list.h"
#include "screens/photo_grid.h"
#include "screens/profile_view.h"
#include "screens/release.h"

namespace screens {

using namespace core;
using namespace platform;

void DirectoryRefresh::refreashData()
{
    const auto onListed = [this](ListedDirectory listing) {
        const bool isAccepted = listing.status >= 200 && listing.status < 400;
        if (!isAccepted || !listing.members)
            return;

        // Moves the listing away, so nothing below may read it; the later steps work from app.user
        // and app.state.
        app.user.keep(std::move(listing));
        parts.alert.setLossAside();
        parts.overlays.clearAll();
        release.resetData(app.user);
        parts.acceptedList.setAcceptedList(app.state);
        app.photo.refreashPhoto();
        parts.grid.rebuildAfter(settleTime, [this] { parts.profileView.closeProfileView(); });
    };
    // Drops the answer to an earlier request, which could otherwise arrive late and overwrite
    // newer data.
    refresh.restart();
    app.user.refreshDirectory(app.account, refresh.guard(onListed));
}

} // namespace screens
