#pragma once

#include "core/app.h"

namespace screens {

/// The own new photo, in the temporary directory.
constexpr auto mainPhotoName = "mainphoto.jpg";

/// What becomes of a stored name list that does not decode, when a name is added to it.
enum class DamagedList { Kept, Replaced };

/// The member hears of a failure only where it costs something that they did.
enum class OnFailure { Tell, KeepQuiet };

/// What was lost.
enum class Loss {
    Profile,
    /// And none will be saved until the member logs in again.
    ProfileUntilLogIn,
    /// A name, since its list holds as much as the backend takes.
    NameInFullList,
    /// A name taken off a list that the own record holds longer than the backend takes, and that is still
    /// too long without it.
    RemovalFromLongList,
    /// A change to a text that the own record holds longer than the backend takes, and that still does not
    /// fit. The text is as the record has it again.
    LongText,
};

/// The own profile on its way to the backend. After a failure the values stay, and the next update sends all
/// of them again.
class OwnProfile {
public:
    /// Told that a change was not saved, and for a text, of which field at the backend.
    using LossListener = std::function<void(Loss loss, const QString& field)>;

    OwnProfile(core::App& app, DamagedList damagedList, LossListener onLoss);

    /// Sends every profile value that is set, when a member is logged in. The name lists are held back
    /// while the own record is not known, and a value too long for the backend is left as the record has it:
    /// where the member has changed it, that change is a loss.
    void updateUserInfo(OnFailure onFailure = OnFailure::Tell);
    void sendHeldBackLists();

    /// Sends the profile now and, if the new photo has yet to be uploaded, once more with that photo.
    void submit();

    /// The latest update of each account, by objectId, as long as the backend has not confirmed it.
    const QHash<QString, QJsonObject>& unconfirmedUpdates() const { return unconfirmed; }

    /// Sends fields to the own record, with the session token and after those sent before.
    void putOwnRecord(const platform::Lifetime& owner, const QJsonObject& fields,
                      std::function<void(const platform::HttpReply&)> onReply);

    /// Appends a name to a name list and sends the profile. False when that changes nothing. Only the list
    /// of members removed from view takes a name twice. A name that no member can have is not added, and nor
    /// is one that would make the list longer than the backend takes: that is a loss.
    bool addName(core::Global list, const QString& username);

    /// False when adding a name would make a list longer than the backend takes, which is a loss. What has to
    /// agree with the list is not done then either.
    bool hasRoomFor(core::Global list, const QString& username);

    /// Takes a name out of the favourites and sends the profile. False when the list is still too long for
    /// the backend without it, which is a loss: then it stays in.
    bool removeFavourite(const QString& username);

    QString mainPhotoPath() const;

    /// Uploads the new photo, if there is one. Its address reaches the own record with the next update.
    void uploadMainPhoto();

    /// Empties the profile and the new photo. What was still waiting to be sent is lost, and said to be.
    void clear();

private:
    /// All tries at uploading one photo, of which any may succeed.
    struct Upload {
        explicit Upload(QByteArray photo) : photo(std::move(photo)) {}

        QByteArray photo;
        int triesUnderWay = 0;
        bool isDone = false;
        platform::Lifetime replies;
    };

    /// The list with the name added, unless it takes no such name.
    std::optional<QString> grownList(core::Global list, const QString& username) const;
    /// Puts the record's value back in place of a change to a field that does not fit, and says whether there
    /// was one. A value whose field the record is not known to hold longer counts as a change.
    bool undoLongChange(const core::ProfileField& field);
    QByteArray mainPhoto() const;
    void onUploaded(const platform::HttpReply& reply);

    core::App& app;
    core::SharedState& state;
    DamagedList damagedList;
    LossListener onLoss;
    QHash<QString, QJsonObject> unconfirmed;
    bool isListHeldBack = false;
    std::optional<Upload> upload;
    bool isSubmitWaiting = false;
    platform::Lifetime lifetime;
};

} // namespace screens
