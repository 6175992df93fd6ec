#pragma once

#include "screens/overlay.h"

namespace screens {

/// Draws the name and the photo of the member whose username is the row's id; nothing for one not listed.
void drawMemberRow(const MainScreen& screen, controls::RowView& row);

/// The own favourites. A tap opens a profile, a swipe takes the member off the list.
class FavouritesList : Overlay {
public:
    explicit FavouritesList(MainScreen& screen);

    void openFavourites();

private:
    MainScreen& screen;
    void likeTouch(controls::RowPhase phase, const QString& username);
    void removeFavourite(const QString& username);
    void handleLikeCancelEvent() { slideOut(likeGroup); }

    QStringList favouritesList;
    platform::Handle<Panel> likeGroup;
    platform::Handle<controls::TableView> likeView;
};

} // namespace screens
