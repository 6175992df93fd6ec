#pragma once

#include "core/records.h"

#include <QHash>

#include <span>

namespace core {

/// The values that all screens share. Those in capitals are kept in the "appdata" store under their names.
struct SharedState {
    bool isLoggedIn() const { return INPUTOBJECTID.has_value(); }
    bool isAnotherLoggedIn(const Value& objectId) const { return isLoggedIn() && INPUTOBJECTID != objectId; }

    // The own account.
    Value INPUTNICKNAME;
    Value INPUTOBJECTID;
    /// Kept in the credential store, never in "appdata".
    Value INPUTTOKEN;
    Value INPUTMAILID;
    Value INPUTNAME;
    QString INPUTDEVICEID;
    /// The terms were accepted, or an account was made, on this device.
    bool REGISTERED = false;

    // The own profile. It is taken from the member's own record at every start.
    Value INPUTDELETEUSER, INPUTINVITED, INPUTLIKED, INPUTACCEPTED;
    Value INPUTAGE, INPUTHEIGHT, INPUTWEIGHT, INPUTGENDER, INPUTMEET, INPUTABOUT, INPUTPOSTCODE;
    Value INPUTBODY, INPUTETH, INPUTLOOKING, INPUTSTATUS, INPUTDISPLAYNAME;
    Value INPUTPHOTO1, INPUTPHOTO2, INPUTPHOTO3, INPUTPHOTO4, INPUTPHOTO5, INPUTPHOTO1DATE;
    Value INPUTHEADLINE;
    /// Until that has happened the name lists are incomplete, and sending one would cut the stored list
    /// short.
    bool isOwnRecordKnown = false;
    /// What the own record held, when it was last read, of the fields that it holds longer than an update may
    /// be, by their names at the backend. The backend keeps these until a value that fits takes their place.
    QHash<QString, QString> overlongInRecord;

    // The search filter. The bounds are picker labels; "None" is no bound.
    Value SEARCHPOSTCODE, SEARCHGENDER, SEARCHMEET;
    Value SEARCHMINHEIGHT, SEARCHMAXHEIGHT, SEARCHMINWEIGHT, SEARCHMAXWEIGHT;

    /// The members that can be browsed.
    UserDirectory APPUSERDATA;
    /// The last directory as the backend gave it, from which that list is rebuilt. Its texts are shared with
    /// the list's, so it costs little beside it.
    UserDirectory origData;

    /// The directory is processed and every photo that start-up asked for has come or failed.
    bool downloadcomplete = false;
    /// Every listed member has a cropped photo.
    bool cropcomplete = false;
};

/// Names one of the shared texts.
using Global = Value SharedState::*;

/// One field of the own profile, in its three places.
struct ProfileField {
    enum Kind {
        Plain,
        NameList,
        /// Reserved for further photos, and always sent as one space.
        SparePhoto,
    };

    /// At the backend.
    QString name;
    Value UserRecord::*inRecord;
    Global global;
    Kind kind = Plain;
};

std::span<const ProfileField> profileFields();

/// Notes what a record just read as the own one holds longer than an update may be.
void noteOwnRecord(SharedState& state, const UserRecord& record);

/// The "appdata" key of a shared text.
QString storeKey(Global global);

} // namespace core
