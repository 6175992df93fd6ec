#pragma once

#include "screens/overlay.h"

namespace screens {

class FavouritesList;
class MessagesList;
class ProfileView;
class SearchFilter;
class SideMenu;

/// The bar with the menu button, the logo and the three buttons at the right, and the unread badge on it.
class TopBar : Overlay {
public:
    /// What the buttons open.
    struct Parts {
        SideMenu& sideMenu;
        SearchFilter& search;
        MessagesList& messages;
        FavouritesList& favourites;
        ProfileView& profileView;
    };

    TopBar(const OverlayKit& kit, Parts parts);

    void build();

    /// Shows the number of unread messages on the inbox button, or nothing when there are none.
    void drawBadge(int unreadCount);

    void setX(double x);
    void slideTo(double x);

private:
    /// The centre of one of the right-hand buttons, counted from 0 at the right edge.
    QPointF buttonCentre(int index) const;

    Parts parts;
    platform::Handle<platform::Group> topGroup;
    /// Apart from the bar, because it rises above the panels that are open when it is drawn.
    platform::Handle<platform::Group> badgeGroup;
    platform::Handle<platform::Group> unreadBadge;
};

} // namespace screens
