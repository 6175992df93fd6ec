#include "platform/display/text.h"
#include "screens/kit/transcript.h"
#include "tests/releases/release_test.h"

using namespace platform;
using namespace testing;
using namespace tests;

namespace {

/// A line of the flood: its number, then letters of six scripts in turn, as long as the longest line that the
/// messaging service takes in its address.
QString floodLine(int number)
{
    const QString letters = "a\u03B1\u0431\u0628\u05D0\u0915";
    const QString start = "#" + QString::number(number) + " ";
    return start + letters.repeated(201).left(1206 - start.size());
}

/// The part of a copy's live chat that reads so, if there is one.
std::optional<ChatPart> partReading(const AppDriver& copy, const QString& text)
{
    const std::vector<ChatPart> parts = chatParts(copy);
    const auto found = std::ranges::find(parts, text, &ChatPart::text);
    return found == parts.end() ? std::nullopt : std::optional(*found);
}

/// The numbers of the flood's lines that a copy shows, from the top down.
QList<int> keptLines(const AppDriver& copy)
{
    QList<int> numbers;
    for (const ChatPart& part : chatParts(copy)) {
        if (part.text.startsWith('#'))
            numbers << part.text.mid(1).section(' ', 0, 0).toInt();
    }
    return numbers;
}

/// A stranger opens a live chat with Ann and floods it with the longest lines, in each release and on each
/// device, while each row laid out costs the loop what the test says.
struct ChatFlood : ReleaseTest, WithParamInterface<std::tuple<const char*, const char*>> {
    void SetUp() override
    {
        listenToNotices(ann, std::get<0>(GetParam()));
        publishNotice("CHATACCEPT:eve:" + username("ann"));
        ASSERT_TRUE(ann.sees("Chatting with eve"));
        host.clock.setCostOfWork([this] { return textWork().lines * costOfARow; });
    }

    /// Floods the chat for a while, then publishes an invitation and lets Ann send a line, each of which
    /// shows within a second though the flood goes on.
    void expectNeitherTheInvitationNorTheOwnLineHeldUp()
    {
        for (int frame = 0; frame < 200; ++frame)
            floodAFrame();
        services.publish("my_channel",
                         QJsonObject{{"msgtext", "INVITE:" + username("ann") + ":" + username("bob")}});
        EXPECT_LE(framesUntil([&] { return ann.sees("Bob invited you to workout."); }), 60);
        ann.decline();
        ann.type("Mine\n");
        EXPECT_LE(framesUntil([&] { return partReading(ann, "Mine").has_value(); }), 60);
        ASSERT_TRUE(partReading(ann, "Mine"));
        EXPECT_EQ(partReading(ann, "Mine")->color, Qt::blue);
        EXPECT_LE(mostInAFrame, FrameBudget::share + 20 * costOfARow);
    }

    /// Lets a frame pass in which the stranger sends its lines, and notes what the frame spent.
    void floodAFrame()
    {
        for (int line = 0; line < linesAFrame; ++line)
            services.publish(channel, QJsonObject{{"msgtext", floodLine(sent++)}});
        const Duration before = host.clock.workTime();
        // Each step ends just before a frame begins, so that it holds the work of one frame.
        constexpr Duration frame = EventLoop::frameInterval;
        ann.wait(frame - (host.clock.now() + 1us) % frame);
        mostInAFrame = std::max(mostInAFrame, host.clock.workTime() - before);
        mostKept = std::max(mostKept, keptLines(ann).size());
    }

    /// The frames of the flood that pass until something holds.
    int framesUntil(const std::function<bool()>& holds)
    {
        int frames = 0;
        for (; frames < 600 && !holds(); ++frames)
            floodAFrame();
        return frames;
    }

    AppDriver launchAnn()
    {
        addMember("ann");
        addMember("bob");
        return launchAs("ann", on(std::get<0>(GetParam()), {.device = std::get<1>(GetParam())}));
    }

    AppDriver ann = launchAnn();
    const QString channel = username("ann") + "eve";
    int linesAFrame = 0;
    Duration costOfARow{};
    int sent = 0;
    Duration mostInAFrame{};
    qsizetype mostKept = 0;
};

TEST_P(ChatFlood, AsFastAsTheServiceTakesItKeepsTheNewestLinesAndHoldsUpNothingElse)
{
    linesAFrame = 19;
    costOfARow = 20us;
    expectNeitherTheInvitationNorTheOwnLineHeldUp();

    // Far more came than were laid out, and the lines kept are the newest, in the order they came.
    const QList<int> kept = keptLines(ann);
    EXPECT_GT(sent, 5 * screens::Transcript::mostLines);
    EXPECT_LE(mostKept, screens::Transcript::mostLines);
    // Ann's own line is one of them.
    EXPECT_EQ(kept.size() + 1, screens::Transcript::mostLines);
    EXPECT_TRUE(std::ranges::is_sorted(kept));
    EXPECT_GT(kept.last(), sent - 5 * linesAFrame);
    // However many went before it, the oldest line kept lies near the origin of the group of lines, so that
    // no line lies further from it than those kept reach, well within how far from it Qt can draw a text.
    EXPECT_LT(chatParts(ann).front().object->y(), 200'000);
    ann.saveScreenshot(QString(std::get<0>(GetParam())) + "-" + std::get<1>(GetParam()) + "-flooded-chat");
}

TEST_P(ChatFlood, OfLinesThatCostMoreThanAFrameHoldsUpNothingElse)
{
    linesAFrame = 2;
    costOfARow = 1ms;
    expectNeitherTheInvitationNorTheOwnLineHeldUp();
}

TEST_P(ChatFlood, NeverLeavesOutTheMembersOwnLineThoughItWaitedLongerThanTheOthersMay)
{
    // Each frame lays out one row of a long line, which then takes longer than a line may wait.
    costOfARow = 20ms;
    services.publish(channel, QJsonObject{{"msgtext", floodLine(0)}});
    floodAFrame();
    ann.type("Mine\n");
    const Duration sent = host.clock.now();
    // Once Ann's line has reached the service, another comes after it.
    floodAFrame();
    services.publish(channel, QJsonObject{{"msgtext", floodLine(1)}});

    EXPECT_LT(framesUntil([&] { return partReading(ann, "Mine").has_value(); }), 600);
    EXPECT_GT(host.clock.now() - sent, screens::Transcript::longestWait);
    // The line after it waited as long, and is left out.
    framesUntil([&] { return chatParts(ann).back().text == "Mine"; });
    EXPECT_THAT(keptLines(ann), ElementsAre(0));
}

INSTANTIATE_TEST_SUITE_P(Releases, ChatFlood,
                         Combine(Values("mainscene", "release13", "startterms"), Values("iphone", "ipad")));

} // namespace
