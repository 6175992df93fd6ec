#pragma once

#include "core/app.h"

namespace screens {

/// The own new photo, in the temporary directory.
constexpr auto mainPhotoName = "mainphoto.jpg";

/// What becomes of a stored name list that does not decode, when a name is added to it.
enum class DamagedList { Kept, Replaced };

/// The own profile on its way to the backend. No failure is reported; the next update sends all of it again.
class OwnProfile {
public:
    OwnProfile(core::App& app, DamagedList damagedList);

    /// Sends every profile value that is set, when a member is logged in. The name lists are held back
    /// while the own record is not known.
    void updateUserInfo();
    void sendHeldBackLists();

    /// Sends the profile now and, if a photo is still being uploaded, once more with that photo.
    void submit();

    /// Sends fields to the own record, with the session token and after those sent before.
    void putOwnRecord(const QJsonObject& fields,
                      std::function<void(const platform::HttpReply&)> onReply = {});

    /// Appends a name to a name list and sends the profile. False when that changes nothing. Only the list
    /// of members removed from view takes a name twice.
    bool addName(core::Global list, const QString& username);

    /// Takes a name out of the favourites and sends the profile.
    void removeFavourite(const QString& username);

    QString mainPhotoPath() const;

    /// Uploads the new photo, if there is one. Its address reaches the own record with the next update.
    void uploadMainPhoto();

    /// Empties the profile and the new photo.
    void clear();

private:
    void onUploaded(const platform::HttpReply& reply);

    core::App& app;
    core::SharedState& state;
    DamagedList damagedList;
    bool isListHeldBack = false;
    bool isUploading = false;
    bool isSubmitWaiting = false;
    /// Only the latest upload counts.
    platform::Lifetime upload;
};

} // namespace screens
