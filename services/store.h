#pragma once

#include "services/database.h"

#include <QJsonObject>

#include <optional>

namespace services {

struct StoreOptions {
    /// What hashing a password costs.
    int passwordRounds = 200'000;
    /// Without this the store still survives a kill, but not a loss of power.
    bool waitsForDisk = true;
};

/// All that the backend keeps: records by class, accounts, sessions and files. It stores what it is given;
/// what a request may do is for Backend to say.
class Store {
public:
    static constexpr auto userClass = "_User";

    Store(const QString& path, StoreOptions options);

    /// Keeps all that the work changes or, if it throws, none of it.
    void transaction(const std::function<void()>& work) { database.transaction(work); }

    /// A named value of the services themselves. The first one offered is kept for good.
    QString keep(const QString& name, const QString& offered);

    /// The value that was kept under a name, or empty.
    QString kept(const QString& name);

    /// Adds a record and returns it with its objectId and times.
    QJsonObject add(const QString& className, QJsonObject fields);

    /// Changes the given fields of a record and returns it, if it exists.
    std::optional<QJsonObject> update(const QString& className, const QString& objectId,
                                      const QJsonObject& fields);

    /// A record by its id.
    std::optional<QJsonObject> find(const QString& className, const QString& objectId);

    /// The records of a class, oldest or newest first: all of them, or only so many.
    QList<QJsonObject> list(const QString& className, int limit = -1, bool isNewestFirst = false);

    /// A user's id, and the hash of its password, which is empty when nobody can log in as it.
    struct Account {
        QString id;
        QString passwordHash;
    };

    /// What hashing a password costs.
    int passwordRounds() const { return options.passwordRounds; }

    /// Adds a user with the `username` and `email` of its fields, and a hash that hashPassword() made.
    /// Without one nobody can log in as it.
    QJsonObject addUser(const QJsonObject& fields, const QString& passwordHash = {});

    /// Whether a user has this name or address, in any case.
    bool isUsernameTaken(const QString& username);
    bool isEmailTaken(const QString& email);

    /// The account of the user with this name or, failing that, this address.
    std::optional<Account> account(const QString& name);

    /// Starts a session and returns its token.
    QString addSession(const QString& userId);

    /// The id of the user whose session a token is, or empty.
    QString sessionOwner(const QString& token);

    /// Keeps a photo and returns its name.
    QString addFile(const QByteArray& bytes);

    /// A photo by its name.
    std::optional<QByteArray> file(const QString& name);

private:
    Database database;
    StoreOptions options;
};

} // namespace services
