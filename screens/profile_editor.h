#pragma once

#include "screens/kit/form_list.h"
#include "screens/kit/member_photos.h"
#include "screens/logic/own_profile.h"
#include "screens/overlay.h"

namespace screens {

class AccountScreens;
class Popups;

/// "Update Profile". Every change is stored at once; Submit sends the profile to the backend.
class ProfileEditor : Overlay {
public:
    struct Parts {
        AccountScreens& accountScreens;
        Popups& popups;
        OwnProfile& profile;
        const MemberPhotos& photos;
    };

    ProfileEditor(const OverlayKit& kit, Parts parts) : Overlay(kit), parts(parts) {}

    /// Opens the editor, in place of one that is open.
    void updateProfile();

    /// Opens the editor unless it is open.
    void startUpdateProfile();

private:
    std::vector<FormRow> profileRows();
    FormRow wheelRow(const QString& title, core::Global value, int first, int last,
                     const QString& unit = {}) const;
    FormRow choiceRow(const QString& title, core::Global value, const QStringList& values) const;
    void drawPhotoRow(controls::RowView& row);
    void choosePhoto();
    void updateProfileSubmit();
    void handleUpdateProfileCancelEvent();

    platform::Handle<Panel> updateprofileGroup;
    platform::Handle<FormList> profiletableView;

    Parts parts;
};

} // namespace screens
