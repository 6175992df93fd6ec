/*
 * Sends requests to the backend and checks the status, error code and content of each reply, and
 * that a refused request leaves users and mail as they were. The fixture starts each test with the
 * user ann, her session token and one message in the class Mail. ask adds the keys and an optional
 * token, exchange sends the request and waits for its reply, and list unpacks results. The two
 * expect methods run whole tables of refusals over these. Limits on field sizes come from the
 * services' field tables, so the tests follow them when they change.
 */
#include "core/records.h"
#include "services/fields.h"
#include "tests/support/field_cases.h"
#include "tests/support/network_test.h"

using namespace platform;
using namespace testing;

namespace {

// One row of a refusal table. A row may stop after code; the token is then empty and ask sends no
// session header.
struct Refused {
    QByteArray method;
    QByteArray target;
    QByteArray body;
    int status;
    /// 0 for a refusal without one.
    int code;
    QString token;
};

// Puts the text in as it is, escapes included, where encodeJson would choose its own spelling. The
// caller must pass valid content for a JSON string.
QByteArray textField(const QByteArray& name, const QByteArray& encoded)
{
    return "{\"" + name + "\":\"" + encoded + "\"}";
}

struct AnyBackendRules : NetworkTest {
    HttpReply exchange(const HttpRequest& request)
    {
        return resultOf<HttpReply>([&](auto& owner, auto done) { http.request(owner, request, done); });
    }

    // The target is what follows /1/, already percent-encoded and with its query, such as
    // login?username=bob%40x.test. Uploads are sent as image/jpeg whatever the file name says.
    HttpReply ask(const QByteArray& method, const QByteArray& target, const QByteArray& body = {},
                  const QString& token = {})
    {
        HttpRequest request{
            .method = method,
            .url = QUrl::fromEncoded(backend.host.toEncoded() + "/1/" + target),
            .headers = {{"X-Parse-Application-Id", backend.APPID.toUtf8()},
                        {"X-Parse-REST-API-Key", backend.RESTAPIKEY.toUtf8()},
                        {"Content-Type", target.startsWith("files") ? "image/jpeg" : "application/json"}},
            .body = body};
        // No token and a wrong token are different cases: without the header the users can be
        // listed, with r:unknown the same request gets error 209.
        if (!token.isEmpty())
            request.headers.append({"X-Parse-Session-Token", token.toUtf8()});
        return exchange(request);
    }

    // A refusal in JSON has no results and so comes back as an empty array. Where that matters,
    // check the status with ask instead.
    QJsonArray list(const QByteArray& target, const QByteArray& body = {})
    {
        return ask("GET", target, body).json().value().value("results").toArray();
    }

    void expectRefusals(const std::vector<Refused>& cases)
    {
        // Taken before the first row and compared after the last, so a change is noticed in users
        // and Mail but not traced to its row.
        const QJsonArray usersBefore = list("users");
        const QJsonArray mailBefore = list("classes/Mail");
        for (const auto& [method, target, body, status, code, token] : cases) {
            // One row has a body of two million bytes, so the trace keeps the first 80.
            SCOPED_TRACE((method + ' ' + target + ' ' + body.left(80)).toStdString());
            const HttpReply reply = ask(method, target, body, token);
            EXPECT_EQ(reply.status, status);
            // A reply without a code reads as 0, which is how Refused writes it.
            EXPECT_EQ(reply.json().value().value("code").toInt(), code);
            EXPECT_NE(reply.json().value().value("error").toString(), "");
        }
        EXPECT_EQ(list("users"), usersBefore);
        EXPECT_EQ(list("classes/Mail"), mailBefore);
    }

    // Every request carries ann's valid token, so a refusal cannot be put down to a missing
    // session. A row without a body gets an empty one.
    void expectForbidden(const std::vector<std::array<QByteArray, 3>>& requests)
    {
        std::vector<Refused> cases;
        for (const auto& [method, target, body] : requests)
            cases.push_back({method, target, body, 403, 119, annToken});
        expectRefusals(cases);
    }

    // Members are initialised in the order they are declared. ask reads backend, so backend has to
    // stay above mail, and the token needs the user that the line before it adds.
    BackendSettings backend = services.settings().backend;
    QByteArray ann = "users/" + services.addUser("ann@x.test", "secret").toUtf8();
    QString annToken = services.sessionToken("ann@x.test", "secret");
    QByteArray mail =
        "classes/Mail/" +
        ask("POST", "classes/Mail", R"({"msgRead":false})").json()->value("objectId").toString().toUtf8();
};

TEST_F(AnyBackendRules, ANewMemberCanUpdateTheOwnRecordAndGetMail)
{
    const HttpReply created = ask(
        "POST", "users", R"({"username":"bob@x.test","email":"bob@x.test","password":"p","deviceID":"d"})");
    ASSERT_EQ(created.status, 201);
    ASSERT_THAT(created.json()->keys(), ElementsAre("createdAt", "objectId", "sessionToken"));
    const QByteArray id = created.json()->value("objectId").toString().toUtf8();
    // Ten characters with a letter in front. The id also serves as the name of the member's mail
    // class, and a class name that starts with a digit, such as 1Mail, is refused with 107.
    EXPECT_THAT(id.toStdString(), MatchesRegex("[A-Za-z][A-Za-z0-9]{9}"));

    const HttpReply updated =
        ask("PUT", "users/" + id, R"({"name":"Bob"})", created.json()->value("sessionToken").toString());
    EXPECT_THAT(updated.json().value().keys(), ElementsAre("updatedAt"));
    EXPECT_EQ(ask("POST", "classes/" + id, R"({"msgTxt":"hi"})").status, 201);
    EXPECT_EQ(ask("POST", "classes/FlagUser", R"({"msgTxt":",Spam"})").status, 201);
    const QByteArray mailBox = R"({"newMsg":{"msgTxt":"hi","msgRead":false,"sender":"Bob"}})";
    const QString mailId =
        ask("POST", "classes/MailBox", mailBox).json().value().value("objectId").toString();
    EXPECT_EQ(ask("GET", "classes/MailBox/" + mailId.toUtf8()).json().value().value("newMsg")["msgTxt"],
              "hi");

    // What any member may read about another. The email is missing here and appears in the login
    // reply alone, next to the session token.
    const QStringList seenByAll = {"ACL",      "createdAt", "deviceID", "name",
                                   "objectId", "updatedAt", "username"};
    // The fixture's ann is at 0, so the new member is at 1.
    EXPECT_EQ(list("users").at(1).toObject().keys(), seenByAll);
    EXPECT_EQ(ask("GET", "users/" + id, {}, annToken).json().value().keys(), seenByAll);
    // A stale token must not stand in the way of logging in again, though it is refused elsewhere.
    EXPECT_THAT(ask("GET", "login?username=bob%40x.test&password=p", {}, "r:unknown").json().value().keys(),
                UnorderedElementsAreArray(seenByAll + QStringList{"email", "sessionToken"}));
}

TEST_F(AnyBackendRules, APageHoldsAHundredUnlessTheQuerySaysOtherwise)
{
    // With the fixture's message this makes 102, two more than a page holds.
    services.addObjects("Mail", 101, [](int) { return QJsonObject(); });

    EXPECT_EQ(list("classes/Mail").size(), 100);
    // The limit in the address counts and the body of a GET does not: neither its limit of 20 nor
    // its condition, which no message meets, shortens the list.
    EXPECT_EQ(list("classes/Mail?limit=1000", R"({"limit":20,"where":{"msgRead":true}})").size(), 102);
    // A class that nobody has written to yet is an empty list, not an error.
    EXPECT_EQ(ask("GET", "classes/NotThereYet").body, R"({"results":[]})");
}

TEST_F(AnyBackendRules, APageIsOfTheNewestOnlyWhenTheQueryAsksForThem)
{
    // The id is what follows the last slash of the path.
    const QString first = mail.mid(mail.lastIndexOf('/') + 1);
    const QStringList later = services.addObjects("Mail", 2, [](int) { return QJsonObject(); });
    // Just -createdAt turns the list round. The other orders are accepted and leave the oldest
    // first, so limit=2 then gives first and later[0].
    const std::pair<QByteArray, QStringList> cases[] = {
        {"limit=2", {first, later[0]}},
        {"limit=2&order=-createdAt", {later[1], later[0]}},
        {"order=-createdAt", {later[1], later[0], first}},
        {"order=createdAt&limit=2", {first, later[0]}},
        {"order=msgTxt&limit=2", {first, later[0]}},
        {"order=-objectId&limit=2", {first, later[0]}},
    };
    for (const auto& [query, ids] : cases) {
        QStringList listed;
        for (const QJsonValue entry : list("classes/Mail?" + query))
            listed << entry["objectId"].toString();
        EXPECT_EQ(listed, ids) << query.toStdString();
    }
    // A second sort key is refused outright, not ignored.
    EXPECT_EQ(ask("GET", "classes/Mail?order=-createdAt,x").status, 403);
}

TEST_F(AnyBackendRules, EachUploadGetsAnAddressThatNeedsNoKeys)
{
    // The length is given because the text holds a zero byte and would otherwise end after two
    // bytes: 2 + 1 + 6 + 2 makes 11.
    const QByteArray photo("\xff\xd8\0binary\r\n", 11);
    const HttpReply first = ask("POST", "files/photo.jpg", photo);
    // The same name again, with other content: the first address must still give the first photo.
    ask("POST", "files/photo.jpg", "another");

    ASSERT_EQ(first.status, 201);
    // Goes past ask, so the request carries no keys.
    EXPECT_THAT(exchange({.url = first.json()->value("url").toString()}), FieldsAre(200, photo, false));
}

TEST_F(AnyBackendRules, BothKeysAreChecked)
{
    // One key is wrong at a time and is put back before the next round, so each is shown to be
    // checked by itself.
    for (QString* key : {&backend.APPID, &backend.RESTAPIKEY}) {
        const QString right = std::exchange(*key, "wrong");
        EXPECT_THAT(ask("GET", "users"), FieldsAre(403, R"({"error":"unauthorized"})", false));
        EXPECT_EQ(ask("POST", "files/photo.jpg", "x").status, 403);
        *key = right;
    }
}

TEST_F(AnyBackendRules, AFaultyRequestIsRefusedAndChangesNothing)
{
    // Gives the table a valid password and a valid session that belong to somebody else.
    services.addUser("bob@x.test", "other");
    expectRefusals({
        {"POST", "users", R"({"username":"ANN@x.test","password":"p"})", 400, 202},
        {"POST", "users", R"({"username":"new","password":"p","email":"ann@x.test"})", 400, 203},
        {"POST", "users", R"({"password":"p"})", 400, 200},
        {"POST", "users", R"({"username":"new","password":""})", 400, 201},
        {"POST", "users", R"({"username":"new","password":"p","email":"new@"})", 400, 125},
        {"GET", "login?username=ann%40x.test&password=other", "", 404, 101},
        {"GET", "login?username=x'%20OR%20''%3D'&password=secret", "", 404, 101},
        {"GET", "login?username=ann%40x.test&password=", "", 400, 201},
        {"GET", "login?username=&password=secret", "", 400, 200},
        {"GET", "users", "", 400, 209, "r:unknown"},
        {"GET", "users/nobody", "", 404, 101},
        {"PUT", ann, R"({"about":"x"})", 400, 206},
        {"PUT", ann, R"({"about":"x"})", 400, 206, services.sessionToken("bob@x.test", "other")},
        {"POST", "requestPasswordReset", R"({"email":""})", 400, 204},
        {"POST", "classes/1Mail", "{}", 400, 107},
        {"POST", "classes/Mail%22;DROP", "{}", 400, 107},
        {"POST", "classes/Mail", "{broken", 400, 0},
        {"POST", "classes/Mail", R"({"msgTxt":")" + QByteArray(2'000'000, 'x') + R"("})", 413, 0},
        {"PUT", "classes/Mail/nothing", R"({"msgRead":true})", 404, 101},
        {"PUT", "classes/Mail/" + ann.mid(ann.indexOf('/') + 1), R"({"msgRead":true})", 404, 101},
        {"POST", "files/photo.jpg", "", 400, 130},
    });
}

TEST_F(AnyBackendRules, WhatTheAppNeverAsksIsForbidden)
{
    // Hidden classes stay hidden when a letter is escaped: %46 is F. A body that names another
    // method in _method is refused too. FlagUser takes new entries, as an earlier test shows, but
    // cannot be read or changed.
    expectForbidden({
        {"DELETE", mail},
        {"DELETE", ann},
        {"POST", mail, R"({"_method":"DELETE"})"},
        {"GET", "classes/FlagUser"},
        {"GET", "classes/%46lagUser/anything"},
        {"PUT", "classes/FlagUser/anything", "{}"},
        {"POST", "classes/FlagUser", R"({"_method":"GET"})"},
        {"GET", "classes/_User"},
        {"GET", "classes/_Session"},
        {"GET", "users?where=%7B%7D"},
        {"GET", "users/me"},
        {"GET", "schemas"},
        {"POST", "batch", R"({"requests":[]})"},
        {"POST", "files/page.html", "<script>"},
        {"POST", "classes/pg_class", "{}"},
        {"PUT", "classes/MailBox/anything", R"({"msgRead":true})"},
        {"POST", "classes/Mail?limit=1", "{}"},
    });
}

TEST_F(AnyBackendRules, ARouteTakesOnlyItsOwnFieldsWithTheirTypes)
{
    // The start is a valid sign-up, so the added field is the one possible fault. The argument
    // must not be empty, or the comma before it would break the JSON.
    const auto signUp = [](const QByteArray& more) {
        return R"({"username":"new","password":"p",)" + more + '}';
    };
    // 1021 objects inside each other, and one level more once the sign-up surrounds them.
    const QByteArray deep = QByteArray(R"({"a":)").repeated(1021) + '1' + QByteArray(1021, '}');
    // The same field can be right on one route and wrong on another: newMsg belongs to MailBox and
    // msgTxt at the top level does not, while Mail has it the other way round. A message starts
    // unread and can just be marked as read, so msgRead must not be true in a POST to Mail, nor
    // false in a PUT.
    expectForbidden({
        {"POST", "users", signUp(R"("extra":)" + deep)},
        {"POST", "users", signUp(R"("deviceID":)" + deep)},
        {"POST", "users", signUp(R"("objectId":"FlagUser")")},
        {"POST", "users", signUp(R"("about":"x")")},
        {"GET", "login?username=ann%00&password=secret"},
        {"GET", "login?username=ann%40x.test&password=" + QByteArray(2000, 'x')},
        {"POST", "requestPasswordReset", R"({"email":"ann@x.test","token":"x"})"},
        {"PUT", ann, R"({"accepted":1})"},
        {"PUT", ann, R"({"about":"x","extra":"x"})"},
        {"PUT", ann, R"({"constructor":{}})"},
        {"PUT", ann, R"({"password":"new"})"},
        {"PUT", ann, R"({"about":{"__op":"Delete"}})"},
        {"PUT", ann, R"({"about":null})"},
        {"PUT", ann, R"({"about":"a\u0000b"})"},
        {"PUT", ann, "[]"},
        {"POST", "classes/Unused", R"({"msgTxt":1})"},
        {"POST", "classes/Unused", R"({"msgRead":0})"},
        {"POST", "classes/Mail", R"({"msgRead":true})"},
        {"POST", "classes/Mail", R"({"ACL":{}})"},
        {"POST", "classes/Mail", R"({"newMsg":{}})"},
        {"POST", "classes/FlagUser", R"({"target":true})"},
        {"POST", "classes/%4dailBox", R"({"msgTxt":"x"})"},
        {"POST", "classes/MailBox", R"({"newMsg":"x"})"},
        {"POST", "classes/MailBox", R"({"newMsg":{"msgTxt":{}}})"},
        {"PUT", "classes/Unused/anything", R"({"msgRead":"yes"})"},
        {"PUT", mail, R"({"msgRead":false})"},
        {"PUT", mail, R"({"msgRead":true,"msgTxt":""})"},
        {"PUT", mail, R"({"sender":"Another"})"},
    });

    // The counterparts with the right types pass, so the rows above failed for their fields and
    // not for the class name or the session.
    EXPECT_EQ(ask("POST", "classes/Unused", R"({"msgTxt":"hi","msgRead":false})").status, 201);
    EXPECT_EQ(ask("PUT", ann, R"({"accepted":"[]"})", annToken).status, 200);
}

TEST_F(AnyBackendRules, ATextIsMeasuredAsAReplyEncodesIt)
{
    const int longestMail = services::fieldTable("mail").value("msgTxt").toInt();
    for (const FieldCharacter& character : fieldCharacters()) {
        // Qt's parser drops a byte order mark that begins a string, so the local services read such a text
        // three bytes shorter than it was sent, and take three bytes more of it than the gate does.
        if (character.text == QChar(0xFEFF))
            continue;
        // Names the character in a failure, such as U+0078. One that takes two UTF-16 units shows
        // the first of them.
        const QString trace = QString("U+%1").arg(character.text.front().unicode(), 4, 16, QChar('0'));
        // The last length that is allowed and the first that is not.
        for (const int bytes : {longestMail, longestMail + 1}) {
            const QByteArray text = encodeJson({{"msgTxt", textOfBytes(character, bytes)}});
            const int status = character.fits && bytes <= longestMail ? 201 : 403;
            EXPECT_EQ(ask("POST", "classes/Long", text).status, status) << qPrintable(trace) << ' ' << bytes;
        }
    }
    // What counts is the text, not how the request spells it.
    const QByteArray longest = QByteArray(R"(\u0078)").repeated(longestMail);
    EXPECT_EQ(ask("POST", "classes/Long", textField("msgTxt", longest)).status, 201);
    EXPECT_EQ(ask("POST", "classes/Long", textField("msgTxt", longest + 'x')).status, 403);
}

TEST_F(AnyBackendRules, AListHasRoomForTwoHundredAndFiftyNamesAndAThousandWholeRecordsFitTheDirectoryRead)
{
    // Of 30 bytes each, and then of 55.
    const auto addresses = [](int count, int length) {
        // The ending @gym.example takes 12 characters, so a length of 30 leaves 18 digits, filled
        // up with zeros. The index keeps the addresses distinct.
        QStringList made;
        for (int index = 0; index < count; ++index)
            made << QString("%1@gym.example").arg(index, length - 12, 10, QChar('0'));
        return made;
    };
    for (const char* list : {"deleteuser", "invited", "liked", "accepted"}) {
        SCOPED_TRACE(list);
        // The bytes decide, not the count: 250 names of 30 are 7500 and 150 of 55 are 8250, before
        // what the encoding adds. 1000 names of 30 come to 30000 and are refused.
        for (const auto& [count, length, status] :
             {std::tuple{250, 30, 200}, {150, 55, 200}, {1000, 30, 403}})
            EXPECT_EQ(
                ask("PUT", ann, encodeJson({{list, core::encodeNames(addresses(count, length))}}), annToken)
                    .status,
                status);
    }

    QJsonObject signUp = atItsLimits(services::fieldTable("signUp"));
    // The filled text is no address, and a malformed one is refused with 125. Replacing one
    // character by @ keeps the length at the limit.
    signUp["email"] = signUp["email"].toString().replace(1, 1, '@');
    const QJsonObject created = ask("POST", "users", encodeJson(signUp)).json().value();
    const QByteArray own = "users/" + created["objectId"].toString().toUtf8();
    const QString token = created["sessionToken"].toString();
    ASSERT_EQ(ask("PUT", own, encodeJson(atItsLimits(services::fieldTable("profile"))), token).status, 200);
    // The app reads the first 64 MB of the directory.
    EXPECT_THAT(ask("GET", own, {}, token).body.size(), AllOf(Gt(40'000), Lt(64 * 1024 * 1024 / 1000)));
}

TEST_F(AnyBackendRules, AThousandMessagesAtTheirLimitsStillLoad)
{
    services.addObjects("Full", 1000, [](int) { return atItsLimits(services::fieldTable("mail")); });

    // The limit has to be in the query, or the page would end at 100. A reply cut short would not
    // parse, so the full count shows that it arrived whole.
    EXPECT_EQ(list("classes/Full?limit=1000").size(), 1000);
}

} // namespace
