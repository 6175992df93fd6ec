#pragma once

#include "core/app.h"

namespace screens {

class AcceptedList;
class AlertOverlay;
class OverlayStack;
class PhotoGrid;
class ProfileView;
struct Release;

/// Fetches the member directory again and, if that succeeds, keeps it, clears the screen and rebuilds the
/// grid from it.
class DirectoryRefresh {
public:
    struct Parts {
        AlertOverlay& alert;
        OverlayStack& overlays;
        AcceptedList& acceptedList;
        PhotoGrid& grid;
        ProfileView& profileView;
    };

    DirectoryRefresh(core::App& app, const Release& release, Parts parts)
        : app(app), release(release), parts(parts)
    {}

    /// Only the latest request counts.
    void refreashData();

private:
    core::App& app;
    const Release& release;
    Parts parts;
    platform::Lifetime refresh;
};

} // namespace screens
