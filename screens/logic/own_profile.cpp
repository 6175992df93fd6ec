#include "screens/logic/own_profile.h"

#include <QFile>

namespace screens {

using namespace core;
using namespace platform;

namespace {

constexpr int created = 201;

} // namespace

OwnProfile::OwnProfile(App& app, DamagedList damagedList)
    : app(app), state(app.state), damagedList(damagedList)
{}

void OwnProfile::updateUserInfo()
{
    if (!state.isLoggedIn())
        return;

    QJsonObject fields{{"deviceID", state.INPUTDEVICEID}};
    setField(fields, "mailID", state.INPUTMAILID);
    isListHeldBack = false;
    for (const ProfileField& field : profileFields()) {
        const Value& value = state.*field.global;
        if (field.kind == ProfileField::NameList && !state.isOwnRecordKnown)
            isListHeldBack = isListHeldBack || value;
        else
            setField(fields, field.name, field.kind == ProfileField::SparePhoto ? " " : value);
    }
    putOwnRecord(fields);
}

void OwnProfile::sendHeldBackLists()
{
    if (isListHeldBack)
        updateUserInfo();
}

void OwnProfile::submit()
{
    isSubmitWaiting = isUploading;
    updateUserInfo();
}

void OwnProfile::putOwnRecord(const QJsonObject& fields, std::function<void(const HttpReply&)> onReply)
{
    app.parse.send(app.account,
                   {.method = "PUT",
                    .path = {"users", state.INPUTOBJECTID.value()},
                    .contentType = "application/json",
                    .body = encodeJson(fields),
                    .sessionToken = state.INPUTTOKEN,
                    .isOrdered = true},
                   std::move(onReply));
}

bool OwnProfile::addName(Global list, const QString& username)
{
    const auto decoded = decodeNames(state.*list);
    if (!decoded && damagedList == DamagedList::Kept)
        return false;

    const QStringList names = decoded.value_or(QStringList());
    if (names.contains(username) && list != &SharedState::INPUTDELETEUSER)
        return false;
    state.*list = encodeNames(names + QStringList{username});
    updateUserInfo();
    return true;
}

void OwnProfile::removeFavourite(const QString& username)
{
    auto names = decodeNames(state.INPUTLIKED);
    if (!names || !names->removeOne(username))
        return;

    // The empty array is what clears the list at the backend, since an unset value is not sent.
    app.stores.store(&SharedState::INPUTLIKED, encodeNames(*names));
    updateUserInfo();
    if (names->isEmpty())
        state.INPUTLIKED.reset();
}

QString OwnProfile::mainPhotoPath() const
{
    return app.device.directories.pathForFile(mainPhotoName, BaseDirectory::Temporary);
}

void OwnProfile::uploadMainPhoto()
{
    const QByteArray photo = readBytes(mainPhotoPath()).value_or("");
    if (photo.isEmpty())
        return;

    upload.restart();
    isUploading = true;
    app.parse.send(
        upload,
        {.method = "POST", .path = {"files", "photo.jpg"}, .contentType = "image/jpeg", .body = photo},
        app.account.guard([this](const HttpReply& reply) { onUploaded(reply); }));
}

void OwnProfile::onUploaded(const HttpReply& reply)
{
    isUploading = false;
    const bool resend = std::exchange(isSubmitWaiting, false);
    const Value url = textField(reply.json().value_or(QJsonObject()), "url");
    if (reply.status != created || !url)
        return;

    state.INPUTPHOTO1 = url;
    state.INPUTPHOTO1DATE = app.parse.timestamp();
    if (resend)
        updateUserInfo();
}

void OwnProfile::clear()
{
    isUploading = isSubmitWaiting = false;
    state.isOwnRecordKnown = false;
    app.stores.store(&SharedState::INPUTMAILID, std::nullopt);
    app.stores.storeProfile({});
    if (QFile::exists(mainPhotoPath()))
        writeBytes(mainPhotoPath(), {});
}

} // namespace screens
