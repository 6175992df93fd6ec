/*
 * Gathers the profile values from the shared state into updates of the own record, and uploads the
 * main photo. Changes to name lists are written to the state first and then sent by updateUserInfo
 * with everything else that fits. An upload ends in onUploaded, which puts the photo's address
 * into the state and, if submit is waiting for it, sends the profile again. Changes that cannot be
 * saved are reported through the loss listener, and the latest update of each account is kept
 * until the backend confirms it.
 */
#include "screens/logic/own_profile.h"

#include "core/fields.h"

#include <QFile>

namespace screens {

using namespace core;
using namespace platform;

namespace {

constexpr int ok = 200;
constexpr int created = 201;

// The status alone is not enough: a reply of 200 whose body does not decode or lacks "updatedAt"
// leaves the update unconfirmed.
bool isConfirmed(const HttpReply& reply)
{
    return reply.status == ok && textField(reply.json().value_or(QJsonObject()), "updatedAt");
}

} // namespace

OwnProfile::OwnProfile(App& app, DamagedList damagedList, LossListener onLoss)
    : app(app), state(app.state), damagedList(damagedList), onLoss(std::move(onLoss))
{}

void OwnProfile::updateUserInfo(OnFailure onFailure)
{
    if (!state.isLoggedIn())
        return;

    // The backend refuses a whole update for one field that is too long. A value longer than the editor takes
    // came from the own record, written under an earlier limit or by another client, and it stays as it is
    // there while the rest is saved.
    QJsonObject fields;
    const auto setFitting = [&](const QString& name, const Value& value) {
        if (value && fitsField("profile", name, *value))
            fields[name] = *value;
    };
    setFitting("deviceID", state.INPUTDEVICEID);
    setFitting("mailID", state.INPUTMAILID);
    // Worked out afresh by each update, so it tells whether the latest one left out a list that
    // has a value.
    isListHeldBack = false;
    QStringList longChanges;
    for (const ProfileField& field : profileFields()) {
        const Value& value = state.*field.global;
        // This test comes before the one for length, so a list is neither sent nor reported as too
        // long until the own record is known. A list is sent whole and could otherwise replace
        // names that only the record has.
        if (field.kind == ProfileField::NameList && !state.isOwnRecordKnown)
            isListHeldBack = isListHeldBack || value;
        else if (field.kind == ProfileField::SparePhoto)
            fields[field.name] = " ";
        else if (value && !fitsField("profile", field.name, *value) && undoLongChange(field))
            longChanges << field.name;
        else
            setFitting(field.name, value);
    }
    // Reported after the loop, when every field that could be put back has been.
    for (const QString& field : std::as_const(longChanges))
        onLoss(Loss::LongText, field);

    // The reply outlasts the log-in, or logging out would pass a failure over in silence.
    const QString objectId = state.INPUTOBJECTID.value();
    unconfirmed[objectId] = fields;
    putOwnRecord(
        lifetime, fields, [=, this, hasToken = state.INPUTTOKEN.has_value()](const HttpReply& reply) {
            if (isConfirmed(reply)) {
                // If update B follows A before A is answered, the confirmation of A finds B's
                // fields here and leaves them. Only a confirmation of the same fields removes the
                // entry.
                if (unconfirmed.value(objectId) == fields)
                    unconfirmed.remove(objectId);
            } else if (onFailure == OnFailure::Tell && !state.isAnotherLoggedIn(objectId)) {
                // Whether there was a token is captured at sending, since the state may have
                // changed by the time of the reply.
                onLoss(!hasToken || refusesSession(reply) ? Loss::ProfileUntilLogIn : Loss::Profile, {});
            }
        });
}

void OwnProfile::sendHeldBackLists()
{
    if (isListHeldBack)
        updateUserInfo();
}

void OwnProfile::submit()
{
    // An upload of the same bytes that is done or still under way is not repeated. One whose tries
    // have all failed is started again.
    const bool isSeenTo =
        upload && upload->photo == mainPhoto() && (upload->isDone || upload->triesUnderWay > 0);
    if (!isSeenTo)
        uploadMainPhoto();
    // Read after uploadMainPhoto, which drops the upload when there is no photo. The update below
    // goes out without waiting, and onUploaded sends the second one.
    isSubmitWaiting = upload && !upload->isDone;
    updateUserInfo();
}

// INPUTOBJECTID must be set, as it names the record to update.
void OwnProfile::putOwnRecord(const Lifetime& owner, const QJsonObject& fields,
                              std::function<void(const HttpReply&)> onReply)
{
    app.parse.send(owner,
                   {.method = "PUT",
                    .path = {"users", state.INPUTOBJECTID.value()},
                    .contentType = "application/json",
                    .body = encodeJson(fields),
                    .sessionToken = state.INPUTTOKEN,
                    .isOrdered = true},
                   std::move(onReply));
}

bool OwnProfile::undoLongChange(const ProfileField& field)
{
    // With no entry for the field there is nothing to put back: the value stays as it is and still
    // counts as a change.
    const auto held = state.overlongInRecord.constFind(field.name);
    if (held == state.overlongInRecord.cend())
        return true;
    if (*held == state.*field.global)
        return false;

    if (field.kind == ProfileField::Plain)
        app.stores.store(field.global, *held);
    else
        state.*field.global = *held;
    return true;
}

std::optional<QString> OwnProfile::grownList(Global list, const QString& username) const
{
    const auto decoded = decodeNames(state.*list);
    // A list that does not decode blocks the addition under Kept. Under Replaced the new list
    // starts empty and holds just the added name.
    if (!canBeUsername(username) || (!decoded && damagedList == DamagedList::Kept))
        return std::nullopt;

    const QStringList names = decoded.value_or(QStringList());
    if (names.contains(username) && list != &SharedState::INPUTDELETEUSER)
        return std::nullopt;
    return encodeNames(names + QStringList{username});
}

bool OwnProfile::hasRoomFor(Global list, const QString& username)
{
    const auto grown = grownList(list, username);
    const auto field = std::ranges::find(profileFields(), list, &ProfileField::global);
    // True also when the list would not grow at all, for instance because the name is already in
    // it, so it does not promise that addName will add anything.
    if (!grown || fitsField("profile", field->name, *grown))
        return true;
    onLoss(Loss::NameInFullList, {});
    return false;
}

bool OwnProfile::addName(Global list, const QString& username)
{
    const auto grown = grownList(list, username);
    // Both cases return false, but only a full list has been reported as a loss, by hasRoomFor.
    if (!grown || !hasRoomFor(list, username))
        return false;
    state.*list = *grown;
    updateUserInfo();
    return true;
}

bool OwnProfile::removeFavourite(const QString& username)
{
    auto names = decodeNames(state.INPUTLIKED);
    // A name that is not in the list, or a list that does not decode, counts as success, and
    // nothing is sent.
    if (!names || !names->removeOne(username))
        return true;

    // A list that the record holds longer than the backend takes is left out of every update, and so is
    // saved only once it fits.
    const QString shortened = encodeNames(*names);
    if (!fitsField("profile", "liked", shortened)) {
        onLoss(Loss::RemovalFromLongList, {});
        return false;
    }
    // The empty array is what clears the list at the backend, since an unset value is not sent.
    app.stores.store(&SharedState::INPUTLIKED, shortened);
    updateUserInfo();
    return true;
}

QString OwnProfile::mainPhotoPath() const
{
    return app.device.directories.pathForFile(mainPhotoName, BaseDirectory::Temporary);
}

QByteArray OwnProfile::mainPhoto() const
{
    return readBytes(mainPhotoPath()).value_or("");
}

void OwnProfile::uploadMainPhoto()
{
    const QByteArray photo = mainPhoto();
    if (photo.isEmpty())
        return upload.reset();

    // A different photo replaces the upload and with it the lifetime that its replies depend on,
    // so an answer for the old photo does not reach onUploaded. The same photo adds a try to the
    // existing count.
    if (!upload || upload->photo != photo)
        upload.emplace(photo);
    ++upload->triesUnderWay;
    app.parse.send(
        upload->replies,
        {.method = "POST", .path = {"files", "photo.jpg"}, .contentType = "image/jpeg", .body = photo},
        [this](const HttpReply& reply) { onUploaded(reply); });
}

void OwnProfile::onUploaded(const HttpReply& reply)
{
    --upload->triesUnderWay;
    const Value url = textField(reply.json().value_or(QJsonObject()), "url");
    if (reply.status == created && url) {
        upload->isDone = true;
        state.INPUTPHOTO1 = url;
        state.INPUTPHOTO1DATE = app.parse.timestamp();
    }

    // With two tries under way, a first failure leaves one and decides nothing. A success decides
    // at once, a failure only when no other try remains.
    const bool isDecided = upload->isDone || upload->triesUnderWay == 0;
    // The exchange clears the flag, so one submit leads to one further update or one loss, even if
    // another try is answered later. Without a waiting submit, the address stays in the state for
    // the next update.
    if (!isDecided || !std::exchange(isSubmitWaiting, false))
        return;
    if (upload->isDone && state.isLoggedIn())
        updateUserInfo();
    else
        onLoss(Loss::Profile, {});
}

void OwnProfile::clear()
{
    // Dropped first, so that a late reply cannot write a photo address into the emptied profile.
    // The unconfirmed updates are not touched here.
    upload.reset();
    if (isSubmitWaiting || isListHeldBack)
        onLoss(Loss::Profile, {});
    isSubmitWaiting = isListHeldBack = false;
    state.isOwnRecordKnown = false;
    state.overlongInRecord.clear();
    app.stores.store(&SharedState::INPUTMAILID, std::nullopt);
    app.stores.storeProfile({});
    // The file is emptied, not removed; mainPhoto reads an empty file as no photo.
    if (QFile::exists(mainPhotoPath()))
        writeBytes(mainPhotoPath(), {});
}

} // namespace screens
