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

/// Registration, log-in, password reset and log-out, and what each does to the state of the app.
class Account {
public:
    using Completion = std::function<void(const AccountReply&)>;

    /// All that belongs to one account and goes with it.
    struct Belongings {
        OwnProfile& profile;
        Mailbox& mailbox;
        AcceptedList& acceptedList;
    };

    Account(core::App& app, Channels& channels, Belongings belongings, AccountRules rules);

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
    void resetLocalProfile();
    void beginSession(const core::UserRecord& own, const core::Value& token);
    void endSession();

    core::App& app;
    core::SharedState& state;
    Channels& channels;
    Belongings belongings;
    AccountRules rules;
    core::Value typedUsername;
    /// Restarts at log-out, so that a late reply cannot log the member in again.
    platform::Lifetime requests;
};

} // namespace screens
