#pragma once

#include "screens/logic/accepted_list.h"
#include "screens/logic/mailbox.h"
#include "screens/logic/own_profile.h"

namespace screens {

/// How the backend answered an account request.
struct AccountReply {
    enum Outcome { Accepted, Refused, Unanswered };

    Outcome outcome;
    /// The backend's reason for a refusal.
    QString error;
};

struct AccountRules {
    /// Whether the username goes when the local profile is reset.
    bool resetForgetsUsername = true;
    /// Brings the member list in line with the account that has just logged in.
    std::function<void(core::MemberDirectory&)> updateListAfterLogin;
};

/// Registration, log-in, password reset and log-out, and what each does to the state of the app. A request
/// is not heard of again once a log-in has succeeded, or the member has gone on to another address.
class Account {
public:
    using Completion = std::function<void(const AccountReply&)>;

    /// All that belongs to one account and goes with it.
    struct Belongings {
        OwnProfile& profile;
        Mailbox& mailbox;
        AcceptedList& acceptedList;
    };

    /// `onChange` is called when a member has logged in or out, or has made way for another, and
    /// `onNotStored` after that when the next launch will not find the change.
    Account(core::App& app, Channels& channels, Belongings belongings, AccountRules rules,
            platform::Callback onChange, platform::Callback onNotStored);

    bool checkLoginStatus() const { return state.isLoggedIn(); }

    /// Follows the e-mail field. The address is the own username from now on, unless a member is logged in.
    void setTypedAddress(const QString& address);

    /// Creates an account for the address that was typed last. A refusal logs the member out.
    void registerUser(const QString& password, Completion onDone);

    void logIn(const QString& address, const QString& password, Completion onDone);

    /// What follows a failed log-in: no account, no local profile, and the terms to be accepted again.
    void giveUpLogin();

    /// Tells whether the backend was reached, and never whether it knows the address.
    void requestPasswordReset(const QString& address, std::function<void(bool isDelivered)> onDone);

    void logOut();

private:
    const platform::Lifetime& attemptFor(const core::Value& username);
    void resetLocalProfile();
    void beginSession(const core::UserRecord& own, const core::Value& token);
    void endSession();

    core::App& app;
    core::SharedState& state;
    Channels& channels;
    Belongings belongings;
    AccountRules rules;
    platform::Callback onChange;
    platform::Callback onNotStored;
    core::Value typedUsername;
    /// The requests for one username stand side by side: of a double click, either may be the one that
    /// succeeds.
    core::Value attemptedUsername;
    platform::Lifetime attempt;
};

} // namespace screens
