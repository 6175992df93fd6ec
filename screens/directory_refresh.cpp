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
    const auto onListed = [this](const BackendEvent& event) {
        if (!event.response || !event.response->value("results").isArray())
            return;

        app.stores.storeDirectory(encodeJson(*event.response));
        parts.alert.setLossAside();
        parts.overlays.clearAll();
        release.resetData(app.user);
        parts.acceptedList.setAcceptedList(app.state);
        app.photo.refreashPhoto();
        parts.grid.rebuildAfter(settleTime, [this] { parts.profileView.closeProfileView(); });
    };
    refresh.restart();
    app.parse.getUsers(app.account, listingLimit, refresh.guard(onListed));
}

} // namespace screens
