#include "platform/display/text.h"
#include "screens/logic/text_rules.h"
#include "screens/mainscene.h"
#include "tests/releases/release_test.h"

using namespace platform;
using namespace testing;
using namespace tests;

namespace {

/// A hundred emoji that end in a mark of their own, so that the texts of a burst differ.
QString emoji(int mark)
{
    const char32_t last = 0x1f400 + mark;
    return QString("😀").repeated(99) + QString::fromUcs4(&last, 1);
}

/// Strangers who publish many notices at once to Ann, in each release and on each device, while every text
/// laid out costs the loop a millisecond.
struct NoticeBursts : ReleaseTest, WithParamInterface<std::tuple<const char*, const char*>> {
    NoticeBursts()
    {
        addMember("ann");
        for (int member = 0; member < 2; ++member) {
            addMember("eve" + QString::number(member), {{"displayname", emoji(member)}});
            addMember(emoji(member), {{"displayname", "Fay"}});
        }
        host.clock.setCostOfWork([] { return textWork().layouts * 1ms; });
    }

    AppDriver launchAnn()
    {
        return launchAs("ann", on(std::get<0>(GetParam()), {.device = std::get<1>(GetParam())}));
    }

    static void listen(AppDriver& copy) { listenToNotices(copy, std::get<0>(GetParam())); }

    /// Publishes the notices at once, so that the service hands them over a hundred a reply, and lets the
    /// copy act on them. Gives the most texts laid out in a millisecond, in which at most one frame falls.
    qsizetype mostLayoutsInAStep(AppDriver& copy, const QStringList& texts)
    {
        for (const QString& text : texts)
            services.publish("my_channel", QJsonObject{{"msgtext", text}});
        qsizetype most = 0;
        for (Duration passed{}; passed < 3s; passed += 1ms) {
            const qsizetype before = textWork().layouts;
            copy.wait(1ms);
            most = std::max(most, textWork().layouts - before);
        }
        return most;
    }

    /// The texts that acting on one notice lays out, with nothing open before.
    qsizetype layoutsOfOne(const QString& text)
    {
        const qsizetype before = textWork().layouts;
        publishNotice(text);
        return textWork().layouts - before;
    }
};

TEST_P(NoticeBursts, ABurstOfChatsOpensTheLastOneAndLaysOutNoMoreInAStepThanOneOfThem)
{
    auto ann = launchAnn();
    listen(ann);
    const QString me = username("ann");
    const qsizetype one = layoutsOfOne("CHATACCEPT:" + emoji(50) + ":" + me);
    ann.tap(ann.sees("CLOSE") ? "CLOSE" : "X");
    ASSERT_GT(one, 0);

    QStringList burst;
    for (int chat = 0; chat < 100; ++chat)
        burst << "CHATACCEPT:" + emoji(chat) + ":" + me;
    const qsizetype before = textWork().layouts;
    EXPECT_LE(mostLayoutsInAStep(ann, burst), one);
    EXPECT_LE(textWork().layouts - before, 2 * one);
    EXPECT_THAT(ann.visibleTexts(), Contains("Chatting with " + emoji(99)));
}

TEST_P(NoticeBursts, ABurstOfQuestionsShowsTheLastOneAndItsAnswerActsForIt)
{
    auto ann = launchAnn();
    listen(ann);
    const QString me = username("ann");
    struct Case {
        QString kind;
        /// Who asks in the notice numbered so, and what the alert then shows of it.
        std::function<QString(int)> asker, shown;
        QString asked;
        int count;
    };
    const Case cases[] = {
        {"INVITE", [](int n) { return username("eve" + QString::number(n % 2)); },
         [](int n) { return emoji(n % 2); }, " invited you to workout.", 100},
        {"CHAT", [](int n) { return username(emoji(n % 2)); }, [](int n) { return username(emoji(n % 2)); },
         " wants to chat with you.", 100},
        {"INVITE", [](int n) { return username("eve" + QString::number(n % 2)); },
         [](int n) { return emoji(n % 2); }, " invited you to workout.", 1000},
    };
    qsizetype accepted = 0;
    for (const Case& each : cases) {
        SCOPED_TRACE((each.kind + " " + QString::number(each.count)).toStdString());
        const qsizetype one = layoutsOfOne(each.kind + ":" + me + ":" + each.asker(0));
        ann.decline();
        ASSERT_GT(one, 0);

        QStringList burst;
        for (int notice = 0; notice < each.count; ++notice)
            burst << each.kind + ":" + me + ":" + each.asker(notice);
        // The last is addressed to someone else, and changes nothing.
        burst << each.kind + ":" + username("eve0") + ":" + me;
        const qsizetype before = textWork().layouts;
        EXPECT_LE(mostLayoutsInAStep(ann, burst), one);
        EXPECT_LE(textWork().layouts - before, 2 * one);

        const int last = each.count - 1;
        EXPECT_TRUE(ann.sees(screens::firstBytes(each.shown(last), 100) + each.asked));
        ann.agree();
        ann.wait(1s);
        EXPECT_EQ(notices().filter("ACCEPT").value(accepted++),
                  (each.kind == "CHAT" ? "CHATACCEPT:" : "INVITEACCEPT:") + me + ":" + each.asker(last));
        if (each.kind == "CHAT") {
            EXPECT_TRUE(ann.sees("Chatting with " + each.asker(last)));
            ann.tap(ann.sees("CLOSE") ? "CLOSE" : "X");
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Releases, NoticeBursts,
                         Combine(Values("mainscene", "release13", "startterms"), Values("iphone", "ipad")));

} // namespace
