#pragma once

#include "screens/logic/own_profile.h"
#include "screens/overlay.h"

namespace screens {

/// Offers values as the rows of a list; see Release::Editor::Chooser.
void addListChooser(core::App& app, const Sizes& sizes, platform::Group& parent, const QRectF& box,
                    const QStringList& values, std::function<void(int)> choose);

/// The choice between the camera and the photo library for a new main photo, which is then uploaded.
class PhotoSourcePopup : Overlay {
public:
    PhotoSourcePopup(const OverlayKit& kit, OwnProfile& profile) : Overlay(kit), profile(profile) {}

    /// Calls back when the camera or the library has returned, with a photo or without.
    void startPhotoSource(platform::Callback onReturned);
    void handlePhotoSourceCancelEvent();
    bool isOpen() const { return static_cast<bool>(updateAgeGroup); }

private:
    void getPhoto(platform::PhotoSource source, const platform::Callback& onReturned);

    OwnProfile& profile;
    platform::Handle<Panel> updateAgeGroup;
};

} // namespace screens
