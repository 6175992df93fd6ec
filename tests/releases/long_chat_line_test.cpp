/*
 * Pastes an overlong line into a live chat, has its first sending refused and its second accepted,
 * and checks the field, the service and the chat along the way.
 */
#include "tests/releases/release_test.h"

using namespace testing;
using namespace tests;

namespace {

/// Ann's live chat with Bob, in each release and on each device.
struct LongChatLines : ReleaseTest, WithParamInterface<std::tuple<const char*, const char*>> {
    LongChatLines()
    {
        addMember("ann");
        addMember("bob");
    }
};

TEST_P(LongChatLines, APasteStopsWhereTheLineCanBeSentAndALineNotSentIsSaidAndKept)
{
    const auto [release, device] = GetParam();
    auto ann = launchAs("ann", on(release, {.device = device}));
    listenToNotices(ann, release);
    publishNotice("CHATACCEPT:" + username("bob") + ":" + username("ann"));
    ASSERT_TRUE(ann.sees("Chatting with " + username("bob")));
    const QString channel = username("ann") + username("bob");
    const auto field = [&] { return ann.device().keyboard.focus()->text(); };

    const QString pasted = QString("Long line, 3 bytes a sign: " + QString("€").repeated(3000));
    ann.paste(pasted);
    const QString kept = field();
    // Of 3,027 characters the field keeps an unbroken beginning of 801 to 999. A euro sign is one
    // character in a QString but three bytes in UTF-8.
    EXPECT_TRUE(pasted.startsWith(kept));
    EXPECT_GT(kept.size(), 800);
    EXPECT_LT(kept.size(), 1000);

    // Must be set up before Enter is pressed. It fails the next request alone, so the second Enter
    // below sends the same line successfully.
    services.next("GET", "/publish").fail(414);
    ann.type("\n");
    ann.wait(1s);
    ann.saveScreenshot(QString("%1-%2-long-chat-line-not-sent").arg(release, device));
    EXPECT_TRUE(ann.sees("Your chat line could not be sent."));
    ann.agree();
    EXPECT_EQ(field(), kept);

    ann.type("\n");
    ann.wait(2s);
    ann.saveScreenshot(QString("%1-%2-long-chat-line").arg(release, device));
    EXPECT_THAT(services.published(channel), ElementsAre(kept));
    QString shown;
    // The chat may show a line in several parts, so they are joined before comparing, and every
    // part must have the colour of Ann's own lines.
    for (const ChatPart& part : chatParts(ann)) {
        shown += part.text;
        EXPECT_EQ(part.color, Qt::blue);
    }
    EXPECT_EQ(shown, kept);
    EXPECT_EQ(field(), "");
}

INSTANTIATE_TEST_SUITE_P(Releases, LongChatLines,
                         Combine(Values("mainscene", "release13", "startterms"), Values("iphone", "ipad")));

} // namespace
