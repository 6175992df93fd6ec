#include "tests/support/full_disk.h"

#include "platform/storage/files.h"
#include "services/local_services.h"
#include "tests/support/printers.h"

#include <QTemporaryDir>
#include <gmock/gmock.h>

using namespace services;
using namespace testing;
using namespace tests;

namespace {

struct ServicesOnAFullDisk : Test {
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

    QTemporaryDir folder;
    LocalServices local{{.dataDir = folder.path()}};
};

TEST_F(ServicesOnAFullDisk, TheSettingsStayAsTheyWere)
{
    const QString path = folder.filePath("settings.ini");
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
    for (const QJsonObject& user : Store(folder.filePath("backend.sqlite"), {}).list(Store::userClass))
        kept << user["username"].toString();
    EXPECT_THAT(kept, ElementsAre("before", "after"));
}

} // namespace
