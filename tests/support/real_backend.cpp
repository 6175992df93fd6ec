/*
 * Reaches a running backend in two ways: by HTTP requests through call, and by SQL that psql runs
 * in its database. An object exists only once the tables have been emptied, so a test starts
 * without the records of earlier ones. Both ways block until they are done, and a failed statement
 * or a refused request throws.
 */
#include "tests/support/real_backend.h"

#include "tests/support/wait_until.h"

#include <QProcess>

namespace {

/// Empties the users, their sessions and the app's classes, and keeps the backend's own tables.
constexpr auto emptyTables = R"(
    DO $$ DECLARE name text; BEGIN
        FOR name IN SELECT tablename FROM pg_tables
                    WHERE schemaname = 'public' AND tablename ~ '^([^_]|_User$|_Session$)'
        LOOP EXECUTE format('DELETE FROM %I', name); END LOOP;
    END $$)";

/// Runs a statement in the real backend's database.
void runStatement(const QString& statement, const char* failure)
{
    // A psql that cannot be started or crashes gives a negative number, so that throws as well as
    // a failed statement.
    if (QProcess::execute("psql", {"--quiet", "--no-psqlrc", "--command", statement,
                                   qEnvironmentVariable("QUORVANE_BACKEND_DATABASE")}) != 0)
        throw std::runtime_error(failure);
}

/// A text as a literal of the database, which takes it as it is between the two tags.
QString literal(const QString& text)
{
    // Between such tags quotes and backslashes need no escape: it's becomes
    // $quorvane$it's$quorvane$.
    const QString tag = "$quorvane$";
    if (text.contains(tag))
        throw std::runtime_error("A fixture's text holds the tag that quotes it.");
    return tag + text + tag;
}

} // namespace

std::unique_ptr<RealBackend> RealBackend::fromEnvironment()
{
    if (qEnvironmentVariableIsEmpty("QUORVANE_BACKEND_HOST"))
        return nullptr;

    runStatement(emptyTables, "The real backend's database could not be emptied.");
    // The constructor is private, which keeps std::make_unique from calling it.
    return std::unique_ptr<RealBackend>(
        new RealBackend({.host = qEnvironmentVariable("QUORVANE_BACKEND_HOST"),
                         .APPID = qEnvironmentVariable("QUORVANE_BACKEND_APPID"),
                         .RESTAPIKEY = qEnvironmentVariable("QUORVANE_BACKEND_RESTAPIKEY")}));
}

QJsonObject RealBackend::call(platform::BackendRequest request)
{
    const platform::Lifetime waiting;
    std::optional<platform::HttpReply> reply;
    client.send(waiting, std::move(request), [&](const platform::HttpReply& answer) { reply = answer; });
    waitUntil([&] { return reply.has_value(); }, "the real backend");

    // The integer division accepts 200 to 299: 201 gives 2, while 404 gives 4 and throws.
    if (reply->status / 100 != 2)
        throw std::runtime_error("The real backend refused a fixture: " + reply->body.toStdString());
    return reply->json().value();
}

// Sets all texts in one UPDATE, each name as a quoted column. An objectId that matches no user
// changes nothing and does not throw.
void RealBackend::writeIntoUser(const QString& objectId, const QJsonObject& texts)
{
    QStringList settings;
    for (const QString& name : texts.keys())
        settings << '"' + name + "\" = " + literal(texts[name].toString());
    runStatement("UPDATE \"_User\" SET " + settings.join(", ") + " WHERE \"objectId\" = " + literal(objectId),
                 "A user's record could not be written in the real backend's database.");
}
