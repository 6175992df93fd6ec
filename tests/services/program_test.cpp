/*
 * Runs the built services as a process of their own and checks what outlives a kill, what the
 * sample members hold and why a start is refused. A test calls start first, which waits for the
 * line that names the address and then makes a client from the settings file in the data folder.
 * After that, ask and logIn use this client, while fetch takes a full address. After kill, start
 * may be called again on the same folder.
 */
#include "tests/support/network_test.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QProcess>

#include <set>

using namespace platform;
using namespace testing;

namespace {

struct ServicesProgram : NetworkTest {
    // Runs before the members are destroyed, so the program has ended by the time its folder is
    // removed.
    ~ServicesProgram() override { kill(); }

    // Merging the channels lets nextLine and refusalOf find a message whether it went to standard
    // output or standard error.
    void launch(QProcess& process, const QStringList& options)
    {
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(QCoreApplication::applicationDirPath() + "/quorvane-services",
                      QStringList{"--data-dir", dataDir.path()} + options);
    }

    std::string nextLine()
    {
        // A timeout of -1 waits without limit, but the call also returns false when the program
        // ends. The line is then empty or a remainder, and the caller's match fails instead of
        // hanging.
        while (!program.canReadLine() && program.waitForReadyRead(-1)) {
        }
        return program.readLine().toStdString();
    }

    void start(const QStringList& options = {})
    {
        launch(program, options);
        ASSERT_THAT(nextLine(), HasSubstr("listen on http://127.0.0.1:"));
        // Made once and kept over a restart, so later requests work only if the program comes back
        // with the same address and keys.
        if (!backend)
            backend.emplace(http, loop, loadSettings(dataDir.filePath("settings.ini")).backend);
    }

    void kill()
    {
        // On Unix this is SIGKILL, which leaves the program no chance to tidy up. Waiting for its
        // end frees the port and the folder for the next start.
        program.kill();
        program.waitForFinished();
    }

    std::string refusalOf(const QStringList& options)
    {
        QProcess other;
        launch(other, options);
        other.waitForFinished();
        EXPECT_EQ(other.exitCode(), 1);
        return other.readAll().toStdString();
    }

    // The status is not looked at, so a refusal comes back as its JSON body, from which a test can
    // read the "code".
    QJsonObject ask(const BackendRequest& request)
    {
        return resultOf<HttpReply>([&](auto& owner, auto done) { backend->send(owner, request, done); })
            .json()
            .value();
    }

    QByteArray fetch(const QJsonValue& url)
    {
        return resultOf<HttpReply>(
                   [&](auto& owner, auto done) { http.request(owner, {.url = url.toString()}, done); })
            .body;
    }

    QJsonObject logIn(const QString& username, const QString& password)
    {
        return ask({.path = {"login"}, .query = {{"username", username}, {"password", password}}});
    }

    QTemporaryDir temporary;
    // No test creates this folder, so the program has to. Its name has a space on purpose of the
    // path handling: the path is passed as one argument.
    QDir dataDir{temporary.filePath("new folder")};
    QProcess program;
    std::optional<BackendClient> backend;
};

TEST_F(ServicesProgram, AllButThePasswordItselfSurvivesAKill)
{
    start();
    const QJsonObject ann =
        ask({.method = "POST", .path = {"users"}, .body = R"({"username":"ann","password":"open sesame"})"});
    const QJsonValue photo =
        ask({.method = "POST", .path = {"files", "photo.jpg"}, .body = "the photo"}).value("url");
    kill();
    for (const QFileInfo& entry : dataDir.entryInfoList(QDir::Files)) {
        QFile file(entry.filePath());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_FALSE(file.readAll().contains("open sesame"));
    }

    // The folder already has ann, and the listing below still holds one user, so no samples join
    // her.
    start({"--members", "3"});

    EXPECT_EQ(fetch(photo), "the photo");
    EXPECT_EQ(logIn("ann", "open sesame").value("objectId"), ann["objectId"]);
    const QJsonObject directory = ask({.path = {"users"}, .sessionToken = ann["sessionToken"].toString()});
    EXPECT_THAT(directory["results"].toArray(), SizeIs(1));

    ask({.method = "POST", .path = {"requestPasswordReset"}, .body = R"({"email":"ann@x.test"})"});
    EXPECT_THAT(nextLine(), HasSubstr("send no mail"));
}

TEST_F(ServicesProgram, SampleMembersHaveAProfileAndAPortraitButNoLogIn)
{
    start({"--members", "6"});

    std::set<QString> names;
    std::set<QByteArray> photos;
    for (const QJsonValue member : ask({.path = {"users"}}).value("results").toArray()) {
        // A field that is missing or not a string also reads as "", so this catches more than
        // empty texts.
        for (const QString field :
             {"displayname", "age", "height", "weight", "gender", "meet", "about", "postcode"})
            EXPECT_NE(member[field].toString(), "") << field.toStdString();
        const QByteArray photo = fetch(member["photo1"]);
        EXPECT_EQ(QImage::fromData(photo, "JPEG").size(), QSize(900, 1200));
        EXPECT_EQ(logIn(member["username"].toString(), "password").value("code"), 101);
        names.insert(member["displayname"].toString());
        photos.insert(photo);
    }
    EXPECT_THAT(names, SizeIs(6));
    EXPECT_THAT(photos, SizeIs(6));
}

TEST_F(ServicesProgram, RefusesThePublicationsThatTheTestServicesRefuse)
{
    start();
    for (const MessagingSettings& keys :
         {loadSettings(dataDir.filePath("settings.ini")).messaging, services.settings().messaging}) {
        SCOPED_TRACE(keys.origin.toString().toStdString());
        MessagingClient client(http, loop, keys, "ann's phone");
        const TextLimit limit = client.publishLimit("gym", "msgtext");
        const auto isSent = [&](qsizetype units) {
            // The wide characters take nine bytes each once percent-encoded, so a limit counted in
            // characters would be found out. A twentieth of the limit at nine bytes each fills
            // less than half of it, which leaves room for the x's that make up the exact size.
            QString text(limit.most / 20, QChar(0x4E00));
            text += QString(units - limit.measure(text), 'x');
            return resultOf<bool>([&](auto& owner, auto done) {
                client.publish(owner, "gym", {{"msgtext", text}}, done);
            });
        };
        EXPECT_TRUE(isSent(limit.most));
        EXPECT_FALSE(isSent(limit.most + 1));
    }
}

TEST_F(ServicesProgram, ItSaysWhyItCannotStart)
{
    EXPECT_THAT(refusalOf({"--members", "-1"}), HasSubstr("--members needs a number"));
    const QString takenPort = QString::number(services.settings().messaging.origin.port());
    EXPECT_THAT(refusalOf({"--port", takenPort}), HasSubstr("Cannot listen"));

    start();
    EXPECT_THAT(refusalOf({}), HasSubstr("already running"));
    // Without this the refusal would again be that the program is running. The port asked for next
    // is taken as well, so the expected message also shows that the photo addresses are checked
    // before the program tries to listen.
    kill();
    EXPECT_THAT(refusalOf({"--port", takenPort}), HasSubstr("addresses of its photos"));
}

} // namespace
