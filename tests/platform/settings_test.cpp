#include "platform/network/settings.h"
#include "tests/support/printers.h"

#include <QTemporaryFile>

#include <gmock/gmock.h>

using namespace platform;
using namespace testing;

namespace {

constexpr auto complete = R"(TESTMODE=false
[production]   ; a comment
host=https://backend.example
APPID=app
RESTAPIKEY=rest,key
origin=https://messaging.example
subscribeKey=sub
publishKey=pub
secretKey=secret
[test]
host=http://localhost:1
APPID=test app
RESTAPIKEY=r
origin=http://[::1]:2
subscribeKey=s
publishKey=p
secretKey=x
[ads]
android=one
other=two
)";

Settings loadWith(const QByteArray& before, const QByteArray& after)
{
    QTemporaryFile file;
    file.open();
    file.write(QByteArray(complete).replace(before, after));
    file.close();
    return loadSettings(file.fileName());
}

TEST(SettingsFile, TestModeSelectsTheSet)
{
    EXPECT_THAT(loadWith("APPID=test app", ""),
                FieldsAre(false, true, FieldsAre(QUrl("https://backend.example"), "app", "rest,key"),
                          FieldsAre(QUrl("https://messaging.example"), "sub", "pub", "secret"), "one",
                          "two"));
    EXPECT_THAT(loadWith("TESTMODE=false", "TESTMODE=true\nADVERSION=false"),
                FieldsAre(true, false, FieldsAre(QUrl("http://localhost:1"), "test app", "r"),
                          FieldsAre(QUrl("http://[::1]:2"), "s", "p", "x"), "one", "two"));
}

TEST(SettingsFile, AFaultIsNamedInOneLine)
{
    const auto names = [](const char* fault) {
        return ThrowsMessage<std::runtime_error>(AllOf(HasSubstr(fault), Not(HasSubstr("\n"))));
    };
    EXPECT_THAT([] { loadSettings("/no/such.ini"); }, names("/no/such.ini is missing"));

    const std::vector<std::array<const char*, 3>> cases = {
        {"publishKey=pub", "", "production/publishKey"},
        {"APPID=app", "APPID=", "production/APPID"},
        {"TESTMODE=false", "TESTMODE=maybe", "TESTMODE"},
        {"https://backend.example", "http://backend.example", "production/host"},
        {"https://backend.example", "http://127.0.0.1.example", "production/host"},
        {"https://messaging.example", "messaging.example", "production/origin"},
    };
    for (const auto& row : cases)
        EXPECT_THAT([&] { loadWith(row[0], row[1]); }, names(row[2]));
}

} // namespace
