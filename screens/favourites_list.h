#pragma once

#include "screens/kit/member_photos.h"
#include "screens/logic/own_profile.h"
#include "screens/overlay.h"

namespace screens {

class AccountScreens;
class ProfileView;
class TermsGate;

/// Draws the name and the photo of the member whose username is the row's id; nothing for one not listed.
void drawMemberRow(const core::SharedState& state, const Sizes& sizes, const MemberPhotos& photos,
                   controls::RowView& row);

/// The own favourites. A tap opens a profile, a swipe takes the member off the list.
class FavouritesList : Overlay {
public:
    struct Parts {
        const MemberPhotos& photos;
        OwnProfile& profile;
        TermsGate& terms;
        AccountScreens& accountScreens;
        ProfileView& profileView;
    };

    FavouritesList(const OverlayKit& kit, Parts parts) : Overlay(kit), parts(parts) {}

    void openFavourites();

private:
    void likeTouch(controls::RowPhase phase, const QString& username);
    void removeFavourite(const QString& username);
    void handleLikeCancelEvent() { slideOut(likeGroup); }

    QStringList favouritesList;
    platform::Handle<Panel> likeGroup;
    platform::Handle<controls::TableView> likeView;

    Parts parts;
};

} // namespace screens
