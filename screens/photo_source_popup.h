#pragma once

#include "screens/overlay.h"

namespace screens {

/// Offers values as the rows of a list; see Release::Editor::Chooser.
void addListChooser(const MainScreen& screen, platform::Group& parent, const QRectF& box,
                    const QStringList& values, std::function<void(int)> choose);

/// The choice between the camera and the photo library for a new main photo, which is then uploaded.
class PhotoSourcePopup : Overlay {
public:
    using Overlay::Overlay;

    /// Calls back when the camera or the library has returned, with a photo or without.
    void startPhotoSource(platform::Callback onReturned);
    void handlePhotoSourceCancelEvent();
    bool isOpen() const { return static_cast<bool>(updateAgeGroup); }

private:
    void getPhoto(platform::PhotoSource source, const platform::Callback& onReturned);

    platform::Handle<Panel> updateAgeGroup;
};

} // namespace screens
