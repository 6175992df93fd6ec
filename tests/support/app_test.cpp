/*
 * Prepares members, mail and ready-made answers at the test services, starts copies of the app on
 * the shared host, and reads back what they show or have sent. Members go by short names here,
 * which username() turns into the names that the backend knows. The larger expectations start a
 * copy, disturb the keyring or the disk around one action, and then look at the state or at a
 * second start.
 */
#include "tests/support/app_test.h"

#include "tests/support/full_disk.h"

#include "core/fields.h"
#include "screens/kit/transcript.h"

#include <QJsonDocument>

namespace tests {

QString names(const QStringList& members)
{
    QStringList usernames;
    std::ranges::transform(members, std::back_inserter(usernames), username);
    return QJsonDocument(QJsonArray::fromStringList(usernames)).toJson(QJsonDocument::Compact);
}

QString fullList()
{
    QStringList names;
    while (core::fitsField("profile", "liked", core::encodeNames(names)))
        names << username(QString("%1").arg(names.size(), 3, 10, QChar('0')));
    names.removeLast();
    return core::encodeNames(names);
}

namespace {

const screens::Transcript* transcriptIn(const platform::DisplayObject& object)
{
    // Searches depth first and returns the first transcript, or null when the copy shows no chat;
    // chatParts is then empty.
    if (const auto* transcript = dynamic_cast<const screens::Transcript*>(&object))
        return transcript;
    if (const auto* group = dynamic_cast<const platform::Group*>(&object)) {
        for (const auto& child : group->children()) {
            if (const auto* transcript = transcriptIn(*child))
                return transcript;
        }
    }
    return nullptr;
}

void collectParts(const platform::DisplayObject& object, std::vector<const platform::Text*>& parts)
{
    if (const auto* text = dynamic_cast<const platform::Text*>(&object))
        parts.push_back(text);
    if (const auto* group = dynamic_cast<const platform::Group*>(&object)) {
        for (const auto& child : group->children())
            collectParts(*child, parts);
    }
}

} // namespace

std::vector<ChatPart> chatParts(const AppDriver& copy)
{
    std::vector<const platform::Text*> texts;
    if (const auto* transcript = transcriptIn(copy.stage().root()))
        collectParts(*transcript, texts);
    // The tree need not list the texts from the top down. Texts at the same height keep their
    // order in the tree.
    std::ranges::stable_sort(texts, {},
                             [](const platform::Text* text) { return text->contentBounds().top(); });
    std::vector<ChatPart> parts;
    for (const platform::Text* text : texts)
        parts.push_back({text->shownText(), text->options().color, text});
    return parts;
}

QString AppTest::photoUrl()
{
    // Uploaded at the first call and used again for all later members of the test.
    if (photoUrl_.isEmpty())
        photoUrl_ = services.upload(jpeg({60, 80}));
    return photoUrl_;
}

QString AppTest::addMember(const QString& name, const QJsonObject& fields)
{
    QJsonObject all{{"displayname", name.left(1).toUpper() + name.mid(1)}, {"photo1", photoUrl()}};
    // Inserting an undefined value into a QJsonObject removes the key, so {"photo1": null} makes a
    // member without a photo, while a missing "photo1" keeps the default one.
    for (const QString& key : fields.keys())
        all.insert(key, fields[key].isNull() ? QJsonValue(QJsonValue::Undefined) : fields[key]);
    return services.addUser(username(name), password, all);
}

QString AppTest::addMail(const QString& from, const QString& to, const QString& text)
{
    return services.addObject(idOf(to), {{"sender", idOf(from)}, {"msgTxt", text}, {"msgRead", false}});
}

AppDriver AppTest::launchAs(const QString& name, Launch options)
{
    options.loggedInAs = name;
    return launch(options);
}

void AppTest::expectNoAccountAtNextStart(const Launch& options, const std::function<void(AppDriver&)>& use)
{
    for (const bool keyringAnswers : {true, false}) {
        SCOPED_TRACE(keyringAnswers ? "in the keyring" : "in the owner-only file");
        host.keyring.answers = keyringAnswers;
        // The next start gets the folder of the first copy, and with a folder set AppDriver
        // ignores loggedInAs. An account found then can only come from what the first copy left
        // behind. That copy ends with the inner block, before the second one starts.
        Launch next = options;
        {
            auto copy = launch(options);
            next.folder = copy.folder();
            use(copy);
        }
        const auto again = launch(next);
        EXPECT_FALSE(again.state().isLoggedIn());
        EXPECT_FALSE(again.state().INPUTNICKNAME);
        EXPECT_FALSE(again.state().INPUTTOKEN);
    }
}

void AppTest::expectUntakenLogOutToBeTold(const Launch& options,
                                          const std::function<void(AppDriver&)>& logOut)
{
    Launch asAnn = options;
    asAnn.loggedInAs = "ann";
    auto ann = launch(asAnn);
    // The launch above came first, so that the token went into the keyring while it still
    // answered.
    host.keyring.answers = false;
    {
        // The disk is full until the block ends, so the start of the copy and the checks below are
        // not affected.
        const FullDisk full;
        logOut(ann);
    }
    host.keyring.answers = true;
    EXPECT_FALSE(ann.state().isLoggedIn());
    // The keyring may still hold the session, and "appdata" still names its account.
    EXPECT_TRUE(ann.sees("This device could not store the change of account."));
}

void AppTest::failToLogIn(AppDriver& copy)
{
    copy.openMenu();
    copy.tap("Log In");
    if (!copy.sees("Email Address"))
        copy.tap("Log In");
    copy.enterAccount(username("ann"), "not the password");
    copy.tap("Log In");
    // Checked before agree() closes the popup, which is why AppDriver::logIn does not serve here.
    EXPECT_TRUE(copy.sees("Log In Failed"));
    copy.agree();
}

void AppTest::answerLogInAhead(const QString& name)
{
    const QJsonObject reply{{"objectId", idOf(name)},
                            {"username", username(name)},
                            {"sessionToken", services.sessionToken(username(name), password)}};
    services.next("GET", "/1/login").answer(QJsonDocument(reply).toJson());
}

void AppTest::publishNotice(const QString& text)
{
    services.publish("my_channel", QJsonObject{{"msgtext", text}});
    host.wait(500ms);
}

QList<QJsonObject> AppTest::profileUpdates() const
{
    QList<QJsonObject> bodies;
    for (const auto& request : services.requests("PUT", "/1/users/"))
        bodies << request.json();
    return bodies;
}

void AppTest::answerDirectory(const QJsonArray& results)
{
    services.next("GET", "/1/users").answer(QJsonDocument(QJsonObject{{"results", results}}).toJson());
}

void AppTest::chooseLibraryPhoto(QColor color)
{
    const QTemporaryDir library;
    const QString path = library.filePath("chosen.jpg");
    platform::writeBytes(path, jpeg({90, 120}, color));
    host.photoSources.chooseFile(path);
    // The folder with the photo is deleted on return, so the copy needs this time to read the
    // file.
    host.wait(700ms);
}

} // namespace tests
