#include "platform/network/received_text.h"
#include "screens/mainscene.h"
#include "tests/support/app_test.h"

using namespace testing;
using namespace tests;

namespace {

const QString notSent = "Your chat line could not be sent.";

struct ThreeMembers : AppTest {
    ThreeMembers()
    {
        addMember("ann");
        addMember("bob");
        addMember("cat");
    }
};

struct LongChatLine : ThreeMembers {
    /// Opens Ann's live chat with a member, as that member's acceptance does, and gives its channel.
    QString chatWith(const QString& name)
    {
        publishNotice("CHATACCEPT:" + username(name) + ":" + username("ann"));
        EXPECT_TRUE(ann.sees("Chatting with " + username(name)));
        return username("ann") + username(name);
    }

    /// What the field that has the keys holds.
    QString field() const
    {
        const platform::TextInput* input = ann.device().keyboard.focus();
        return input ? input->text() : QString();
    }

    /// Whether the service takes a text that Ann's copy publishes on a channel past its field.
    bool isSent(const QString& channel, const QString& text)
    {
        const platform::Lifetime asking;
        std::optional<bool> sent;
        ann.screen().channels.chat.publish(asking, channel, QJsonObject{{"msgtext", text}},
                                           [&](bool isSent) { sent = isSent; });
        ann.wait(1s);
        return sent.value();
    }

    /// The live chat's lines, each part of a line after the one before, and whether all are blue.
    std::pair<QString, bool> shownLines() const
    {
        QString shown;
        bool isBlue = true;
        for (const ChatPart& part : chatParts(ann)) {
            shown += part.text;
            isBlue = isBlue && part.color == Qt::blue;
        }
        return {shown, isBlue};
    }

    AppDriver ann = launchAs("ann");
};

TEST_F(LongChatLine, APasteKeepsTheLongestStartThatTheServiceCarriesAndThatComesBackWhole)
{
    const struct {
        QString each;
        qsizetype count;
        /// Whether the service's limit on a request binds before the formatter's on what comes back.
        bool isBoundByTheService;
    } cases[] = {
        {"x", 47'000, false}, {"word ", 1'800, false}, {"\"", 9'000, true},
        {"\\", 9'000, true},  {"€", 9'000, true},      {"e\u0301", 7'000, true},
    };
    for (const auto& [each, count, isBoundByTheService] : cases) {
        SCOPED_TRACE(each.toStdString());
        const QString channel = chatWith("bob");
        const QString pasted = each.repeated(count);
        ann.paste(pasted);
        const QString kept = field();
        ann.type("\n");
        ann.wait(2s);

        EXPECT_TRUE(pasted.startsWith(kept));
        EXPECT_GT(kept.size(), 800);
        EXPECT_EQ(services.published(channel).value(0), kept);
        EXPECT_EQ(shownLines(), std::pair(kept, true));
        EXPECT_EQ(field(), "");
        if (isBoundByTheService) {
            EXPECT_EQ(kept.size() % each.size(), 0);
            EXPECT_FALSE(isSent(channel, kept + each));
        } else {
            // The service carries more, which comes back too long to show, from Ann or from anyone else.
            EXPECT_EQ(kept.size(), platform::maxReceivedTextLength);
            EXPECT_TRUE(isSent(channel, kept + each));
            services.publish(channel, QJsonObject{{"msgtext", kept + each}});
            ann.wait(2s);
            EXPECT_EQ(shownLines().first, kept);
        }
        ann.tap("CLOSE");
        services.clearLog();
    }
}

TEST_F(LongChatLine, ALineThatIsNotSentIsSaidAndComesBackToTheFieldOfItsChatOnceItIsEmpty)
{
    const struct {
        const char* what;
        /// Whether the service refuses the line at once, rather than leaving it unanswered.
        bool isRefused;
        /// What the member does while the line "First" is under way, and then once told.
        std::function<void()> meanwhile;
        std::function<void()> once;
        /// What the field then holds in turn, as the member sends each.
        QStringList comesBack;
        QStringList published;
    } cases[] = {
        {"refused", true, [] {}, [] {}, {"First"}, {"First"}},
        {"unanswered", false, [] {}, [] {}, {"First"}, {"First"}},
        {"typing", false, [&] { ann.type("Second"); }, [] {}, {"Second", "First"}, {"Second", "First"}},
        {"sending another",
         false,
         [&] { ann.type("Second\n"); },
         [] {},
         {"First", "Second"},
         {"First", "Second"}},
        {"closing", false, [&] { ann.tap("CLOSE"); }, [&] { chatWith("bob"); }, {}, {}},
        {"chatting with another", false, [&] { chatWith("cat"); }, [] {}, {}, {}},
    };
    for (const auto& [what, isRefused, meanwhile, once, comesBack, published] : cases) {
        SCOPED_TRACE(what);
        const QString channel = chatWith("bob");
        if (isRefused)
            services.next("GET", "/publish").fail(414);
        else
            services.every("GET", "/publish").stall();
        ann.type("First\n");
        meanwhile();
        // Each line waits for its time-out in turn.
        ann.wait(isRefused ? 1s : 61s);
        services.clearFaults();

        EXPECT_TRUE(ann.sees(notSent));
        ann.agree();
        EXPECT_FALSE(ann.sees(notSent));
        once();
        QStringList cameBack;
        for (QString line = field(); !line.isEmpty() && cameBack.size() < 5; line = field()) {
            cameBack << line;
            ann.type("\n");
            ann.wait(1s);
        }
        EXPECT_EQ(cameBack, comesBack);
        EXPECT_EQ(services.published(channel), published);
        EXPECT_THAT(services.published(username("ann") + username("cat")), IsEmpty());
        EXPECT_EQ(shownLines(), std::pair(published.join(""), true));
        // Nothing else waits to come back.
        ann.type("Last\n");
        ann.wait(1s);
        EXPECT_EQ(field(), "");

        ann.tap("CLOSE");
        services.clearLog();
    }
}

} // namespace
