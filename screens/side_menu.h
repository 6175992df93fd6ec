#pragma once

#include "screens/overlay.h"
#include "screens/release.h"

namespace screens {

/// The items that every release's menu has.
MenuItem updateProfileItem(MainScreen& screen);
MenuItem aboutItem(MainScreen& screen);

/// The menu that slides in from the left and pushes the grid aside.
class SideMenu : Overlay {
public:
    explicit SideMenu(MainScreen& screen);

    /// Clears the other overlays and opens the menu, or closes it when the grid stands aside.
    void handleProfileEvent();

    /// Slides the menu and the grid back, and calls back when the menu is gone.
    void slideShut(platform::Callback onShut = {});

    /// Draws the items of an open menu as the release has them now.
    void refresh();

    bool isShown() const { return static_cast<bool>(setupGroup); }

private:
    MainScreen& screen;
    void open();
    QRectF frame() const;
    void addItem(const MenuItem& item, double centre);
    void pushAside(double x);

    platform::Handle<platform::Group> setupGroup;
    platform::Handle<platform::Group> items;
};

} // namespace screens
