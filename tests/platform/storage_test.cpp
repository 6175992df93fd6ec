#include "tests/support/driver.h"

#include <gmock/gmock.h>

using namespace platform;
using namespace testing;
using namespace tests;

namespace {

struct Storage : Test {
    TestHost host;
    Driver phone{host};
    const Directories& directories = phone.device().directories;
};

TEST_F(Storage, OnlyWhatWasSavedReachesTheNextLaunch)
{
    KeyValueStore store = phone.device().openStore("appdata");
    store.store("name", "Zoë \"Z\"");
    store.store("cleared", "soon");
    store.store("empty", "");
    store.storeFlag("flag", false);
    store.save();
    store.store("cleared", std::nullopt);
    store.save();
    store.store("unsaved", "lost");

    const Driver relaunched(host, "iphone", phone.folder());
    const KeyValueStore next = relaunched.device().openStore("appdata");
    EXPECT_EQ(next.text("name"), "Zoë \"Z\"");
    EXPECT_THAT(next.text("empty"), Optional(QString()));
    EXPECT_EQ(next.flag("flag"), false);
    for (const char* absent : {"cleared", "unsaved", "flag"})
        EXPECT_FALSE(next.text(absent)) << absent;
    EXPECT_EQ(relaunched.device().directories.deviceId(), directories.deviceId());
    EXPECT_NE(Driver(host).device().directories.deviceId(), directories.deviceId());
}

TEST_F(Storage, ADamagedStoreIsSetAsideAndStartsEmpty)
{
    const QString path = directories.stores + "/appdata.json";
    writeBytes(path, R"({"name": "An)");

    EXPECT_FALSE(phone.device().openStore("appdata").text("name"));
    phone.device().openStore("appdata");

    EXPECT_EQ(readBytes(path + ".damaged"), R"({"name": "An)");
    EXPECT_THAT(phone.console, SizeIs(1));
}

TEST_F(Storage, EachDataFolderHasItsOwnKeyringEntry)
{
    const Driver other(host);
    phone.device().credentials.write("token", "mine");
    other.device().credentials.write("token", "theirs");
    other.device().credentials.write("token", std::nullopt);

    EXPECT_EQ(phone.device().credentials.read("token"), "mine");
    EXPECT_THAT(host.keyring.entries.values(), ElementsAre("mine"));
    EXPECT_FALSE(QFile::exists(directories.data + "/credentials.json"));
}

TEST_F(Storage, WithoutAKeyringTheSecretGoesToAnOwnerOnlyFile)
{
    phone.device().credentials.write("token", "stale");
    host.keyring.answers = false;
    phone.device().credentials.write("token", "older");
    phone.device().credentials.write("token", "newest");

    const auto others = QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther;
    EXPECT_FALSE(QFile::permissions(directories.data + "/credentials.json") & others);
    EXPECT_THAT(phone.console, SizeIs(1));

    host.keyring.answers = true;
    EXPECT_EQ(Driver(host, "iphone", phone.folder()).device().credentials.read("token"), "newest");
}

} // namespace
