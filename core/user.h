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

    /// Asks for the own record of a member who is logged in but was not listed. What the member has entered
    /// in the meantime is kept. Calls back only once the record is known.
    void readOwnRecord(platform::Callback onKnown = {});

    /// Prints the listed members whose profile is blank.
    void checkUser() const;

private:
    void onDirectory(const platform::HttpReply& reply);
    void mergeOwnRecord(UserRecord record);

    App& app;
    SharedState& state;
    platform::Lifetime lifetime;
};

} // namespace core
