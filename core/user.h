#pragma once

#include "core/shared_state.h"
#include "platform/loop/background_work.h"
#include "platform/network/http_client.h"

namespace core {

class App;

/// The most members or messages that one listing asks for. There is no paging.
constexpr int listingLimit = 1000;

/// A listing of members, decoded and built.
struct ListedDirectory {
    /// 0 when no answer came.
    int status = 0;
    /// What the backend said went wrong, if it said so.
    Value error;
    /// The reply up to its last whole record, as it is stored.
    QByteArray text;
    /// Absent when the reply holds no list of members.
    std::optional<UserDirectory> members;
};

/// Turns the backend's listing of members into the browsable list, `APPUSERDATA`.
class MemberDirectory {
public:
    explicit MemberDirectory(App& app);

    /// Downloads the directory, builds the list from it and queues the photos, or shows why it cannot.
    void getUserData();

    /// Asks for the directory again, as the member who is logged in. Like the directory of the start, it is
    /// decoded and built on a decoding thread, since at its largest it is tens of megabytes, and handed over
    /// on the event loop unless the owner has ended.
    void refreshDirectory(const platform::Lifetime& owner, std::function<void(ListedDirectory)> onListed);

    /// Makes a listing the directory that the lists are built from, and stores it.
    void keep(ListedDirectory listing);

    /// Rebuilds the list from the kept directory as the backend gave it.
    void listAllMembers();

    /// Rebuilds the list from the kept directory, newest first and without the own record, which it returns.
    std::optional<UserRecord> listOtherMembers();

    /// Does the same, and makes the own record the own profile.
    void deleteCurrentUser();

    /// Takes the members that were removed from view, and those without a photo, out of the list.
    void deleteBlockedUser();

    /// The record of a member who is logged in but not listed is asked for by its id until it comes. This is
    /// told when it has, and has been joined with what the member entered in the meantime, and whether a
    /// name was left out of a list that it would have made too long.
    void onLateOwnRecord(const platform::Lifetime& owner, std::function<void(bool isNameLost)> listener);

    /// Joins the own record with what the member has entered while it was not known.
    void mergeOwnRecord(UserRecord record);

    /// Prints the listed members whose profile is blank.
    void checkUser() const;

private:
    /// What takes a listing's reply and hands over the directory built from it.
    std::function<void(const platform::HttpReply&)>
    buildingDirectory(const platform::Lifetime& owner, std::function<void(ListedDirectory)> onListed);
    void onDirectory(ListedDirectory listing);
    void readOwnRecord();

    App& app;
    SharedState& state;
    std::function<void(bool isNameLost)> lateOwnRecordListener;
    platform::Lifetime lifetime;
    /// Ends first, so that no listing is handed to what has gone.
    platform::BackgroundWork decoding;
};

} // namespace core
