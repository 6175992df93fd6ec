/*
 * Keeps JSON records, accounts, sessions, files and named values in one SQLite database. A record
 * is a compact JSON blob, with its class and id repeated in columns for the queries. A user is a
 * record plus a row in accounts under the same id, which addUser() writes together. Lookups that
 * find nothing return an empty value rather than throw.
 */
#include "services/store.h"

#include "services/secrets.h"

#include <QDateTime>
#include <QJsonDocument>

namespace services {

namespace {

// These run at every opening and skip what exists, so a column added here does not reach a
// database that already has the table.
constexpr std::array tables = {
    "CREATE TABLE IF NOT EXISTS kept (name TEXT PRIMARY KEY, value TEXT)",
    "CREATE TABLE IF NOT EXISTS records (position INTEGER PRIMARY KEY, class TEXT, id TEXT UNIQUE, json "
    "BLOB)",
    "CREATE INDEX IF NOT EXISTS records_by_class ON records (class)",
    "CREATE TABLE IF NOT EXISTS accounts (id TEXT PRIMARY KEY, username TEXT, email TEXT, hash TEXT)",
    "CREATE TABLE IF NOT EXISTS sessions (token TEXT PRIMARY KEY, id TEXT)",
    "CREATE TABLE IF NOT EXISTS files (name TEXT PRIMARY KEY, bytes BLOB)",
};

QString now()
{
    return QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs);
}

QByteArray encode(const QJsonObject& record)
{
    return QJsonDocument(record).toJson(QJsonDocument::Compact);
}

QJsonObject decode(const QVariant& json)
{
    return QJsonDocument::fromJson(json.toByteArray()).object();
}

} // namespace

Store::Store(const QString& path, StoreOptions options) : database(path), options(options)
{
    // Both settings come before the transaction, because SQLite does not let them change inside
    // one.
    database.run(options.waitsForDisk ? "PRAGMA synchronous = NORMAL" : "PRAGMA synchronous = OFF");
    database.run("PRAGMA journal_mode = WAL");
    transaction([this] {
        for (const char* table : tables)
            database.run(table);
    });
}

QString Store::keep(const QString& name, const QString& offered)
{
    // An insert under a known name is ignored, and the value is then read back. Offering "a" and
    // later "b" under one name returns "a" both times.
    database.run("INSERT OR IGNORE INTO kept VALUES (?, ?)", {name, offered});
    return kept(name);
}

QString Store::kept(const QString& name)
{
    return database.first("SELECT value FROM kept WHERE name = ?", {name}).toString();
}

QJsonObject Store::add(const QString& className, QJsonObject fields)
{
    const QString objectId = randomObjectId();
    const QString time = now();
    // These three replace whatever the caller passed under the same names.
    fields["objectId"] = objectId;
    fields["createdAt"] = time;
    fields["updatedAt"] = time;
    database.run("INSERT INTO records (class, id, json) VALUES (?, ?, ?)",
                 {className, objectId, encode(fields)});
    return fields;
}

std::optional<QJsonObject> Store::update(const QString& className, const QString& objectId,
                                         const QJsonObject& fields)
{
    std::optional<QJsonObject> record = find(className, objectId);
    if (!record)
        return std::nullopt;

    // The merge is shallow: a nested object or array is replaced whole, and fields that are not
    // named stay as they were.
    for (const QString& name : fields.keys())
        record->insert(name, fields[name]);
    // Set after the merge, so that an updatedAt among the given fields does not win.
    record->insert("updatedAt", now());
    // The id is enough here, since it is unique across classes and find() has already checked the
    // class. The row keeps its position, so an update does not move the record in list().
    database.run("UPDATE records SET json = ? WHERE id = ?", {encode(*record), objectId});
    return record;
}

std::optional<QJsonObject> Store::find(const QString& className, const QString& objectId)
{
    // The class must match too: the id of a record in another class finds nothing.
    const QVariant json =
        database.first("SELECT json FROM records WHERE class = ? AND id = ?", {className, objectId});
    return json.isValid() ? std::optional(decode(json)) : std::nullopt;
}

QList<QJsonObject> Store::list(const QString& className, int limit, bool isNewestFirst)
{
    // Positions follow the times of making, and tell apart records made in the same millisecond.
    const char* query = isNewestFirst
                            ? "SELECT json FROM records WHERE class = ? ORDER BY position DESC LIMIT ?"
                            : "SELECT json FROM records WHERE class = ? ORDER BY position LIMIT ?";
    QList<QJsonObject> records;
    // SQLite takes a negative limit as none, so the default of -1 returns all the records.
    for (const QVariantList& row : database.run(query, {className, limit}))
        records << decode(row[0]);
    return records;
}

QJsonObject Store::addUser(const QJsonObject& fields, const QString& passwordHash)
{
    QJsonObject user;
    // The record and the account appear together or not at all. The hash goes only into accounts,
    // so the record returned from here does not carry it.
    transaction([&] {
        user = add(userClass, fields);
        database.run("INSERT INTO accounts VALUES (?, ?, ?, ?)",
                     {user.value("objectId").toString(), fields["username"].toString(),
                      fields["email"].toString(), passwordHash});
    });
    return user;
}

// addUser() does not ask this itself, and the table does not demand unique names, so a caller that
// needs them must ask first.
bool Store::isUsernameTaken(const QString& username)
{
    return database.first("SELECT id FROM accounts WHERE username = ? COLLATE NOCASE", {username}).isValid();
}

bool Store::isEmailTaken(const QString& email)
{
    return database.first("SELECT id FROM accounts WHERE email = ? COLLATE NOCASE", {email}).isValid();
}

std::optional<Store::Account> Store::account(const QString& name)
{
    const QVariantList account =
        database
            .run("SELECT id, hash FROM accounts WHERE ? IN (username, email) ORDER BY username = ? DESC",
                 {name, name})
            .value(0);
    if (account.isEmpty())
        return std::nullopt;
    return Account{.id = account[0].toString(), .passwordHash = account[1].toString()};
}

QString Store::addSession(const QString& userId)
{
    QString token = "r:" + randomKey();
    database.run("INSERT INTO sessions VALUES (?, ?)", {token, userId});
    return token;
}

QString Store::sessionOwner(const QString& token)
{
    return database.first("SELECT id FROM sessions WHERE token = ?", {token}).toString();
}

QString Store::addFile(const QByteArray& bytes)
{
    // The name is random, not derived from the bytes, so the same photo added twice is kept as two
    // files.
    QString name = randomKey() + "_photo.jpg";
    database.run("INSERT INTO files VALUES (?, ?)", {name, bytes});
    return name;
}

std::optional<QByteArray> Store::file(const QString& name)
{
    const QVariant bytes = database.first("SELECT bytes FROM files WHERE name = ?", {name});
    return bytes.isValid() ? std::optional(bytes.toByteArray()) : std::nullopt;
}

} // namespace services
