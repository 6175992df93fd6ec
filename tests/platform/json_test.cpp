/*
 * Holds the JSON helpers against Qt's own parser: what QJsonDocument reads from sound text is what
 * decodeJson and decodeCutJson must still give when that text is embedded beside an unreadable
 * value or ends early. The two differ on cut text, which decodeJson refuses and decodeCutJson
 * saves in part. The last test goes the other way, and has Qt read back what escapeJsonString
 * wrote.
 */
#include "platform/network/json.h"

#include "tests/support/printers.h"

#include <QJsonArray>

#include <gmock/gmock.h>

using namespace platform;

namespace {

TEST(DecodedJson, LacksOnlyTheValueThatCannotBeRead)
{
    // The sound neighbour carries lookalikes of the bad values, such as 1e999 as a key and
    // brackets and an escaped quote inside a string, so skipping by pattern alone would damage it.
    const QByteArray kept = R"({"1e999":["\\","\"[{ 1e999 é",-1.5e3,17000000000000001,true,false,null]})";
    const QByteArray values[] = {QByteArray(R"({"a":[)").repeated(10'000) + QByteArray("]}").repeated(10'000),
                                 QByteArray(1024, '[') + R"("]\"]")" + QByteArray(1024, ']'),
                                 "1e999",
                                 "-1E+999",
                                 "1e-999",
                                 QByteArray(400, '9'),
                                 R"("\ud800")",
                                 "\"\xed\xa0\x80\"",
                                 "{\"\xff\":\"\xf0\"}"};
    const QJsonObject expected = QJsonDocument::fromJson(kept).object();
    ASSERT_FALSE(expected.isEmpty());

    for (const QByteArray& value : values) {
        SCOPED_TRACE(value.left(20).toStdString());
        const QByteArray text = '[' + kept + ',' + value + ',' + kept + ']';

        EXPECT_THAT(decodeJson(text).array(), testing::ElementsAre(expected, testing::_, expected));
        // The cuts fall inside the first escape, in the middle of the bad value, and just before
        // the closing bracket. Leaving out a bad value must not turn into accepting unfinished
        // text.
        for (const qsizetype length : {text.indexOf('\\') + 1, text.size() / 2, text.size() - 1})
            EXPECT_TRUE(decodeJson(text.first(length)).isNull()) << "Cut short at " << length;
    }
}

TEST(DecodedJson, CutShortKeepsTheWholeElementsOfTheOutermostOpenArray)
{
    const QByteArray text = R"({"n":1,"results":[{"a":"x,]}\"{"},{"b":[1,{"c":2}]},["d"],{"e":"f"}],"z":1})";
    const QJsonArray whole = QJsonDocument::fromJson(text)["results"].toArray();
    ASSERT_EQ(whole.size(), 4);

    // Each cut ends with the given piece and keeps that many results. After },{"b":[1, only the
    // first element is closed, so 1 is kept; the inner array's own 1 does not count.
    const std::pair<QByteArray, qsizetype> cuts[] = {
        {R"({"n":1,"results":[)", 0},  {R"({"n":1,"results":[{"a":"x,]})", 0},
        {R"(},{"b":[1,)", 1},          {R"(},{"b":[1,{"c":2}])", 1},
        {R"(},{"b":[1,{"c":2}]})", 2}, {R"(},{"b":[1,{"c":2}]},)", 2},
        {R"(["d"],{"e":"f)", 3},       {R"(["d"],{"e":"f"})", 4}};
    for (const auto& [end, kept] : cuts) {
        const QByteArray cut = text.first(text.indexOf(end) + end.size());
        SCOPED_TRACE(cut.toStdString());
        EXPECT_EQ(decodeCutJson(cut)["n"], 1);
        EXPECT_EQ(decodeCutJson(cut)["results"].toArray().toVariantList(), whole.toVariantList().first(kept));
    }
    // Without an array open at the cut there is nothing to keep: here none has begun, and below it
    // has already closed.
    EXPECT_TRUE(decodeCutJson(R"({"n":1,"resu)").isNull());
    EXPECT_TRUE(decodeCutJson(R"({"results":[],"z":)").isNull());
}

} // namespace

TEST(EscapedJsonString, ReadsBackAsTheTextItWasMadeFrom)
{
    const QByteArray texts[] = {"", R"(["a@gym.test","b\"c"])", "back\\slash and \"quotes\"",
                                QByteArray("nul ") + '\0' + ", tab \t, newline \n, escape \x1b, delete \x7f",
                                "é, 😀, \u05e9\u05b8, \u0710"};
    for (const QByteArray& text : texts) {
        SCOPED_TRACE(text.toStdString());
        // In pieces that cut a letter in two.
        const QByteArray encoded =
            escapeJsonString(text.first(text.size() / 2)) + escapeJsonString(text.sliced(text.size() / 2));
        // The escaped text comes without quotes, so they are added here, inside an array because a
        // QJsonDocument holds an array or an object.
        const QJsonDocument document = QJsonDocument::fromJson("[\"" + encoded + "\"]");
        ASSERT_TRUE(document.isArray());
        EXPECT_EQ(document.array().at(0).toString(), QString::fromUtf8(text));
    }
}
