#include "screens/logic/account.h"

#include "screens/logic/text_rules.h"

namespace screens {

using namespace core;
using namespace platform;

namespace {

constexpr int firstServerError = 500;

AccountReply judge(const QJsonObject& reply)
{
    if (const Value error = textField(reply, "error"))
        return {AccountReply::Refused, *error};
    return {isObjectId(textField(reply, "objectId")) ? AccountReply::Accepted : AccountReply::Unanswered};
}

} // namespace

Account::Account(App& app, Channels& channels, Belongings belongings, AccountRules rules, Callback onChange,
                 Callback onNotStored)
    : app(app),
      state(app.state),
      channels(channels),
      belongings(belongings),
      rules(std::move(rules)),
      onChange(std::move(onChange)),
      onNotStored(std::move(onNotStored))
{}

void Account::setTypedAddress(const QString& address)
{
    typedUsername = toUsername(address);
    if (!checkLoginStatus())
        app.stores.store(&SharedState::INPUTNICKNAME, typedUsername);
}

void Account::registerUser(const QString& password, Completion onDone)
{
    const Value username = typedUsername ? typedUsername : state.INPUTNICKNAME;
    QJsonObject fields{{"password", password}, {"deviceID", state.INPUTDEVICEID}};
    setField(fields, "username", username);
    setField(fields, "email", username);

    const auto onReply = [this, username, onDone = std::move(onDone)](const HttpReply& http) {
        const QJsonObject body = http.json().value_or(QJsonObject());
        const AccountReply reply = judge(body);
        if (reply.outcome == AccountReply::Accepted) {
            app.parse.forgetSession();
            beginSession({.objectId = body["objectId"].toString(), .username = username},
                         textField(body, "sessionToken"));
            app.stores.storeRegistered(true);
        } else if (reply.outcome == AccountReply::Refused) {
            endSession();
            app.stores.storeRegistered(false);
        }
        onDone(reply);
    };
    app.parse.send(
        attemptFor(username),
        {.method = "POST", .path = {"users"}, .contentType = "application/json", .body = encodeJson(fields)},
        onReply);
}

void Account::logIn(const QString& address, const QString& password, Completion onDone)
{
    const QString username = toUsername(address);
    const auto onLoginComplete = [this, username, unconfirmed = belongings.profile.unconfirmedUpdates(),
                                  onDone = std::move(onDone)](const BackendEvent& event) {
        QJsonObject body = event.response.value_or(QJsonObject());
        const AccountReply reply = judge(body);
        if (reply.outcome == AccountReply::Accepted) {
            // The record may have been read before the member's last update got there.
            const QJsonObject newer = unconfirmed.value(body["objectId"].toString());
            for (const QString& name : newer.keys())
                body[name] = newer[name];
            UserRecord own = UserRecord::fromJson(body).value();
            own.username = own.username.value_or(username);
            beginSession(own, textField(body, "sessionToken"));
            rules.updateListAfterLogin(app.user);
            belongings.acceptedList.setAcceptedList(state);
            belongings.profile.updateUserInfo(OnFailure::KeepQuiet);
            channels.announce();
            belongings.mailbox.queryMailBox();
        }
        onDone(reply);
    };
    app.parse.loginUser(attemptFor(username), username, password, state.INPUTDEVICEID, onLoginComplete);
}

void Account::giveUpLogin()
{
    endSession();
    app.stores.storeRegistered(false);
    resetLocalProfile();
}

void Account::requestPasswordReset(const QString& address, std::function<void(bool)> onDone)
{
    const QString username = toUsername(address);
    app.parse.requestPasswordReset(attemptFor(username), username,
                                   [onDone = std::move(onDone)](const BackendEvent& event) {
                                       onDone(event.status != 0 && event.status < firstServerError);
                                   });
}

void Account::logOut()
{
    attempt.restart();
    endSession();
    resetLocalProfile();
    app.stores.store(&SharedState::INPUTNICKNAME, std::nullopt);
}

const Lifetime& Account::attemptFor(const Value& username)
{
    if (std::exchange(attemptedUsername, username) != username)
        attempt.restart();
    return attempt;
}

void Account::resetLocalProfile()
{
    typedUsername.reset();
    if (rules.resetForgetsUsername)
        app.stores.store(&SharedState::INPUTNICKNAME, std::nullopt);
    belongings.profile.clear();
    belongings.acceptedList.clear();
    belongings.mailbox.clear();
}

void Account::beginSession(const UserRecord& own, const Value& token)
{
    attempt.restart();
    typedUsername.reset();
    if (own.objectId == state.INPUTOBJECTID) {
        // Whatever the member has entered on this account is newer than its record.
        app.stores.storeAccount(own.objectId, token);
        if (!state.isOwnRecordKnown)
            app.user.mergeOwnRecord(own);
        return;
    }

    app.account.restart();
    const bool isStored = app.stores.storeAccount(own.objectId, token, [&] {
        resetLocalProfile();
        app.stores.storeProfile(own);
        app.stores.store(&SharedState::INPUTNICKNAME, own.username);
    });
    noteOwnRecord(state, own);
    state.isOwnRecordKnown = true;
    onChange();
    if (!isStored)
        onNotStored();
}

void Account::endSession()
{
    const bool wasLoggedIn = state.isLoggedIn();
    app.account.restart();
    app.parse.forgetSession();
    const bool isStored = app.stores.storeAccount(std::nullopt, std::nullopt);
    if (wasLoggedIn)
        onChange();
    if (!isStored)
        onNotStored();
}

} // namespace screens
