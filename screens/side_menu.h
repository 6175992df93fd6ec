#pragma once

#include "screens/overlay.h"
#include "screens/release.h"

namespace screens {

class AboutScreen;
class PhotoGrid;
class ProfileEditor;
class TopBar;

/// The items that every release's menu has.
MenuItem updateProfileItem(ProfileEditor& editor);
MenuItem aboutItem(AboutScreen& about);

/// The menu that slides in from the left and pushes the grid aside.
class SideMenu : Overlay {
public:
    /// Asks for the items each time that it draws them.
    SideMenu(const OverlayKit& kit, PhotoGrid& grid, TopBar& topBar,
             std::function<std::vector<MenuItem>()> items)
        : Overlay(kit), grid(grid), topBar(topBar), items(std::move(items))
    {}

    /// Clears the other overlays and opens the menu, or closes it when the grid stands aside.
    void handleProfileEvent();

    /// Slides the menu and the grid back, and calls back when the menu is gone.
    void slideShut(platform::Callback onShut = {});

    /// Draws the items of an open menu as the release has them now.
    void refresh();

    bool isShown() const { return static_cast<bool>(setupGroup); }

private:
    void open();
    QRectF frame() const;
    void addItem(const MenuItem& item, double centre);
    void pushAside(double x);

    PhotoGrid& grid;
    TopBar& topBar;
    const std::function<std::vector<MenuItem>()> items;
    platform::Handle<platform::Group> setupGroup;
    platform::Handle<platform::Group> itemGroup;
};

} // namespace screens
