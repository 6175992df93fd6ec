#include "tests/support/driver.h"
#include "tests/support/full_disk.h"

#include <gmock/gmock.h>

using namespace platform;
using namespace testing;
using namespace tests;

namespace {

QString idOf(const Driver& copy)
{
    return copy.device().directories.deviceId(copy.device().console);
}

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
    EXPECT_EQ(idOf(relaunched), idOf(phone));
    EXPECT_NE(idOf(Driver(host)), idOf(phone));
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

TEST_F(Storage, AFullDiskKeepsTheOldContentAndIsReported)
{
    host.keyring.answers = false;
    KeyValueStore store = phone.device().openStore("appdata");
    const auto saveAll = [&](const QString& text) {
        store.store("name", text);
        store.save();
        phone.device().credentials.write("token", text);
    };
    saveAll("old");
    phone.console.clear();

    {
        const FullDisk full;
        saveAll("new");
        idOf(phone);
    }

    const Driver relaunched(host, "iphone", phone.folder());
    EXPECT_EQ(relaunched.device().openStore("appdata").text("name"), "old");
    EXPECT_EQ(relaunched.device().credentials.read("token"), "old");
    EXPECT_THAT(phone.console.join('\n').toStdString(),
                AllOf(HasSubstr("appdata.json"), HasSubstr("credentials.json"), HasSubstr("device-id")));

    store.save();
    EXPECT_EQ(relaunched.device().openStore("appdata").text("name"), "new");
}

TEST_F(Storage, ASecretThatCannotBeRemovedFromAFullDiskTakesItsFileAlong)
{
    host.keyring.answers = false;
    CredentialStore& credentials = phone.device().credentials;
    credentials.write("token", "old");
    {
        const FullDisk full;
        EXPECT_FALSE(credentials.write("token", "new"));
        EXPECT_EQ(Driver(host, "iphone", phone.folder()).device().credentials.read("token"), "old");
        // The keyring has not answered in this run, so for all the store knows it holds the secret too.
        EXPECT_FALSE(credentials.write("token", std::nullopt));
    }

    EXPECT_FALSE(QFile::exists(directories.data + "/credentials.json"));
    EXPECT_FALSE(Driver(host, "iphone", phone.folder()).device().credentials.read("token"));
}

TEST_F(Storage, ARemovalIsDoneOnlyWhenNoLaterLaunchCanReadTheSecret)
{
    enum class Before {
        KeyringTookIt,
        KeyringHadNone,
        KeyringMayHaveIt,
        KeyringNeverAnswered,
        KeyringAnswersThroughout
    };
    struct Case {
        const char* name;
        Before before;
        bool isDiskFull;
        bool isDone;
        /// What a later launch with the keyring answering reads.
        std::optional<QString> later;
    };
    const std::vector<Case> cases = {
        {"taken by the keyring, which then stops answering", Before::KeyringTookIt, false, true, {}},
        {"the same, on a full disk", Before::KeyringTookIt, true, false, "old"},
        {"in the file, the keyring having said it had none", Before::KeyringHadNone, true, true, {}},
        {"the same, but the keyring was asked to take it", Before::KeyringMayHaveIt, true, false, {}},
        {"in the file, the keyring never having answered", Before::KeyringNeverAnswered, false, true, {}},
        {"the same, on a full disk", Before::KeyringNeverAnswered, true, false, {}},
        {"with the keyring answering, on a full disk", Before::KeyringAnswersThroughout, true, true, {}},
    };
    for (const auto& [name, before, isDiskFull, isDone, later] : cases) {
        SCOPED_TRACE(name);
        Driver copy(host);
        CredentialStore& credentials = copy.device().credentials;
        host.keyring.answers = before != Before::KeyringNeverAnswered;
        if (before == Before::KeyringHadNone || before == Before::KeyringMayHaveIt)
            credentials.read("token");
        host.keyring.answers = before == Before::KeyringTookIt || before == Before::KeyringAnswersThroughout;
        // A keyring that has stopped answering is asked nothing more in the run.
        if (before == Before::KeyringHadNone)
            credentials.read("token");
        credentials.write("token", "old");
        host.keyring.answers = before == Before::KeyringAnswersThroughout;

        std::optional<FullDisk> full;
        if (isDiskFull)
            full.emplace();
        EXPECT_EQ(credentials.write("token", std::nullopt), isDone);
        full.reset();

        for (const bool keyringAnswers : {false, true}) {
            host.keyring.answers = keyringAnswers;
            const auto read = Driver(host, "iphone", copy.folder()).device().credentials.read("token");
            EXPECT_EQ(read, keyringAnswers ? later : std::nullopt) << "keyring answers: " << keyringAnswers;
        }
    }
}

TEST_F(Storage, AStoreThatHasNotChangedIsNotWritten)
{
    KeyValueStore store = phone.device().openStore("appdata");
    store.store("name", "Zoë");
    store.store("empty", "");
    store.save();

    KeyValueStore next = phone.device().openStore("appdata");
    next.store("name", "Zoë");
    next.store("empty", QString());
    next.store("absent", std::nullopt);
    QFile::remove(directories.stores + "/appdata.json");
    next.save();

    EXPECT_FALSE(QFile::exists(directories.stores + "/appdata.json"));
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
