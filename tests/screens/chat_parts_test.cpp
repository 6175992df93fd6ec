#include "tests/support/app_test.h"

using namespace testing;
using namespace tests;

namespace {

/// What the wrapped texts in sight show, one after another in the order in which they are drawn.
QString shownRows(const AppDriver& copy)
{
    QString shown;
    for (const Sight& sight : copy.sights())
        if (const auto* text = dynamic_cast<const platform::Text*>(sight.object);
            text && text->options().width)
            shown += text->shownText();
    return shown;
}

using ChatParts = AppTest;

TEST_F(ChatParts, ALongLineAfterAShortOneShowsWhileEachRowCostsMoreThanAFrame)
{
    addMember("ann");
    auto ann = launchAs("ann");
    services.publish("my_channel", QJsonObject{{"msgtext", "CHATACCEPT:eve:" + username("ann")}});
    ann.wait(1s);
    ASSERT_TRUE(ann.sees("Chatting with eve"));
    host.clock.setCostOfWork([] { return platform::textWork().lines * 20ms; });
    // The short line's one row tells what a row costs, so the long one's first part is sized shorter than a
    // row, and taken back.
    const QString line = QString("abcdefghijklmnopqrstuvwxyz").repeated(4);
    for (const QString& text : {QString("Hi"), line})
        services.publish(username("ann") + "eve", QJsonObject{{"msgtext", text}});
    ann.wait(5s);
    host.clock.setCostOfWork({});

    EXPECT_EQ(shownRows(ann), "Hi" + line);
}

} // namespace
