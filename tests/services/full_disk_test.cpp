/*
 * Fills the disk under the settings file, the store and the HTTP backend in turn, and checks that
 * the failure is reported, that earlier data survives and that writing works again afterwards. The
 * fixture runs the local services in a temporary folder. Two tests call them directly through
 * failureOf, which takes the FullDisk guard around a single write. The last one goes through
 * statusOf and holds the guard over a batch of requests, so there the failure has to come back as
 * a status.
 */
#include "tests/support/full_disk.h"

#include "platform/network/http_client.h"
#include "platform/storage/files.h"
#include "services/local_services.h"
#include "services/secrets.h"
#include "tests/support/printers.h"
#include "tests/support/wait_until.h"

#include <QTemporaryDir>
#include <gmock/gmock.h>

using namespace services;
using namespace testing;
using namespace tests;

namespace {

struct ServicesOnAFullDisk : Test {
    // The guard is destroyed by unwinding before the handler runs, so the text is copied with the
    // disk usable again. A write that succeeds gives "none", which then shows up in the failed
    // match.
    static std::string failureOf(const std::function<void()>& write)
    {
        try {
            const FullDisk full;
            write();
            return "none";
        } catch (const std::runtime_error& error) {
            return error.what();
        }
    }

    /// The status with which the local backend answers a request, once it has.
    int statusOf(const QByteArray& method, const QByteArray& target, const QByteArray& body = {},
                 const QString& token = {})
    {
        platform::HttpRequest request{
            .method = method,
            .url = QUrl(local.address() + "/1/" + target),
            .headers = {{"X-Parse-Application-Id", local.store().kept("APPID").toUtf8()},
                        {"X-Parse-REST-API-Key", local.store().kept("RESTAPIKEY").toUtf8()}},
            .body = body};
        if (!token.isEmpty())
            request.headers.append({"X-Parse-Session-Token", token.toUtf8()});
        std::optional<int> status;
        // The callback writes to a local variable, so this frame has to wait for the reply before
        // it returns.
        http.request(owner, request, [&](const platform::HttpReply& reply) { status = reply.status; });
        waitUntil([&] { return status.has_value(); }, "the reply");
        return *status;
    }

    QTemporaryDir folder;
    // Declared after folder and therefore destroyed before it, so the services are gone when the
    // directory is removed.
    LocalServices local{{.dataDir = folder.path(), .store = {.passwordRounds = 1}}};
    platform::ManualClock clock;
    platform::Console console{[](const QString&) {}};
    platform::EventLoop loop{clock, console};
    platform::HttpClient http{loop};
    platform::Lifetime owner;
};

TEST_F(ServicesOnAFullDisk, TheSettingsStayAsTheyWere)
{
    const QString path = folder.filePath("settings.ini");
    // Written once while there is room, so that the failed write has contents it could damage.
    local.writeSettings(path);
    const auto earlier = platform::readBytes(path);

    EXPECT_THAT(failureOf([&] { local.writeSettings(path); }), HasSubstr("Cannot write"));

    EXPECT_EQ(platform::readBytes(path), earlier);
}

TEST_F(ServicesOnAFullDisk, EachWriteFailsAndThoseAfterwardsAreKept)
{
    Store& store = local.store();
    const auto add = [&](const QString& name) {
        store.transaction([&] { store.addUser({{"username", name}}); });
    };

    add("before");
    // The large one does not fit SQLite's cache, so it fails before its commit.
    for (const QString& name : {QString("small"), QString(3'000'000, 'x'), QString("small again")})
        EXPECT_THAT(failureOf([&] { add(name); }), HasSubstr("disk"));
    add("after");

    QStringList kept;
    // A second Store on the same file reads what reached the disk, not what the first one may hold
    // in memory.
    for (const QJsonObject& user : Store(folder.filePath("backend.sqlite"), {}).list(Store::userClass))
        kept << user["username"].toString();
    EXPECT_THAT(kept, ElementsAre("before", "after"));
}

TEST_F(ServicesOnAFullDisk, EachRequestThatCannotBeKeptIsAnsweredAndTheServicesGoOn)
{
    Store& store = local.store();
    const QString ann =
        store.addUser({{"username", "ann@x.test"}}, hashPassword("secret", 1))["objectId"].toString();
    const QString token = store.addSession(ann);
    // Here status is the answer once there is room; while the disk is full, each case expects 500
    // instead.
    struct Case {
        const char* what;
        QByteArray method;
        QByteArray target;
        QByteArray body;
        QString token;
        int status;
    };
    // A sign-up and a log-in write once their password is hashed, the others at once.
    const std::vector<Case> cases = {
        {"a sign-up", "POST", "users", R"({"username":"bob@x.test","password":"other"})", {}, 201},
        {"a log-in", "GET", "login?username=ann%40x.test&password=secret", {}, {}, 200},
        {"an update", "PUT", "users/" + ann.toUtf8(), R"({"name":"Ann"})", token, 200},
        {"a message", "POST", "classes/Mail", R"({"msgTxt":"hi"})", {}, 201},
    };

    {
        // Has to last until the replies are in, not just until the requests are sent, because the
        // hashed ones write late.
        const FullDisk full;
        for (const Case& request : cases)
            EXPECT_EQ(statusOf(request.method, request.target, request.body, request.token), 500)
                << request.what;
    }
    // Nothing of them was kept: the name is still free.
    for (const Case& request : cases)
        EXPECT_EQ(statusOf(request.method, request.target, request.body, request.token), request.status)
            << request.what;

    QStringList users;
    for (const QJsonObject& user : store.list(Store::userClass))
        users << user["username"].toString();
    EXPECT_THAT(users, ElementsAre("ann@x.test", "bob@x.test"));
}

} // namespace
