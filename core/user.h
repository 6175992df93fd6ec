#pragma once

#include "core/shared_state.h"
#include "platform/loop/event_loop.h"

namespace platform {
struct HttpReply;
}

namespace core {

class App;

/// The most members or messages that one listing asks for. There is no paging.
constexpr int listingLimit = 1000;

/// Turns the backend's listing of members into the browsable list, `APPUSERDATA`.
class MemberDirectory {
public:
    explicit MemberDirectory(App& app);

    /// Downloads the directory, builds the list from it and queues the photos, or shows why it cannot.
    void getUserData();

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
    void onDirectory(const platform::HttpReply& reply);
    void readOwnRecord();

    App& app;
    SharedState& state;
    std::function<void(bool isNameLost)> lateOwnRecordListener;
    platform::Lifetime lifetime;
};

} // namespace core
