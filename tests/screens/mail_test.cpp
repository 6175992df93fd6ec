/*
 * Runs copies of the app against a controllable backend and channel, and checks what members see,
 * what is stored and what is sent when notices, mail and live chats come in. Mail supplies the
 * members, and the other fixtures build on it. A test launches a copy, prepares the backend's next
 * answer, publishes a notice, lets simulated time pass and then reads the screen or the request
 * log. The order matters: an answer has to be stalled or failed before the step that asks for it,
 * and released before its outcome can be read.
 */
#include "platform/loop/frame_budget.h"
#include "platform/native/web_page.h"
#include "platform/network/received_text.h"
#include "screens/logic/channels.h"
#include "tests/support/app_test.h"
#include "tests/support/marks.h"

using namespace testing;
using namespace tests;

namespace {

// A notice may start anywhere in the text, but it needs a known kind in capitals and two colons
// behind it. In "INVITE:a:CHAT:b:c" the CHAT notice wins over the INVITE before it, "INVITE:a"
// lacks its second colon, and CHATJOIN is not a kind that parse gives back.
TEST(ChannelNotices, AreFoundAnywhereInAText)
{
    const std::pair<QString, core::Value> cases[] = {
        {"xx INVITE:a:b:c", "INVITE:a:b:c"},  {"INVITE:a:CHAT:b:c", "CHAT:b:c"},
        {"CHATACCEPT:a:b", "CHATACCEPT:a:b"}, {"NEWMSG:id:", "NEWMSG:id:"},
        {"CHATJOIN:a:b", std::nullopt},       {"INVITE:a", std::nullopt},
        {"invite:a:b", std::nullopt}};
    for (const auto& [text, found] : cases) {
        const auto notice = screens::ChannelNotice::parse(text);
        EXPECT_EQ(notice ? core::Value(notice->text()) : std::nullopt, found) << text.toStdString();
    }
}

// Bob has accepted Ann, so she can write to him from the start, while Cat and Ann have accepted
// nobody.
struct Mail : AppTest {
    Mail()
    {
        addMember("ann");
        addMember("bob", {{"accepted", names({"ann"})}});
        addMember("cat");
    }

    /// Opens the compose screen to a member who accepted an invitation.
    static void writeTo(AppDriver& member, const QString& name = "Bob")
    {
        // The member list has to be on screen. A member who can be written to has images/Chat.png
        // where others have images/gChat.png, and the button raises a question that agree answers.
        member.tap(name);
        member.tap("images/Chat.png");
        member.agree();
    }
};

using Notices = Mail;

// An INVITE names the invited member first and the inviter second. Bob's alert gives way to Cat's,
// and the notice after that is addressed to Bob, so it must not become what Ann's answer refers
// to. Agreeing therefore stores Cat alone.
TEST_F(Notices, AnInvitationIsAnsweredForTheNoticeWhoseAlertIsUp)
{
    auto ann = launchAs("ann");
    publishNotice("INVITE:ann@gym.test:stranger@gym.test");
    EXPECT_TRUE(ann.sees("invited you to workout."));
    ann.decline();

    publishNotice("INVITE:ann@gym.test:bob@gym.test");
    publishNotice("INVITE:ann@gym.test:cat@gym.test");
    publishNotice("INVITE:bob@gym.test:dan@gym.test");
    EXPECT_TRUE(ann.sees("Cat invited you to workout."));
    ann.agree();

    EXPECT_EQ(record("ann")["accepted"], names({"cat"}));
    EXPECT_THAT(notices().filter("ACCEPT"), ElementsAre("INVITEACCEPT:ann@gym.test:cat@gym.test"));
    ann.tap("Cat");
    EXPECT_TRUE(ann.sees("images/Chat.png"));
}

TEST_F(Notices, WhatStrangersPublishChangesNothing)
{
    const auto guest = launch();
    const auto ann = launchAs("ann");
    const QStringList before = ann.visibleTexts();
    const QString huge = "INVITE:ann@gym.test:" + QString(20'000, 'x');
    // None of these is an object with a msgtext string of ordinary length. They go out through
    // services.publish because publishNotice takes just the text and could not send a number or an
    // array.
    for (const QJsonValue& message :
         QList<QJsonValue>{"INVITE:ann@gym.test:x", 7, QJsonArray{1}, QJsonObject{{"msgtext", 5}},
                           QJsonObject{{"msgtext", huge}}})
        services.publish("my_channel", message);
    // Empty fields must not match the guest, who has no address, and GUEST is the word that the
    // guest's own CHATJOIN carries, as the last check shows.
    for (const char* text : {"INVITE::", "CHATACCEPT::", "NEWMSG::", "INVITE:ann@gym.test", "INVITE:GUEST:x"})
        publishNotice(text);

    EXPECT_EQ(ann.visibleTexts(), before);
    EXPECT_THAT(guest.visibleTexts(), ElementsAre("Cat", "Bob", "Ann", "Advertisement"));
    EXPECT_THAT(notices(), Contains("CHATJOIN:GUEST:" + guest.state().INPUTDEVICEID));
}

TEST_F(Notices, AnInviterWhoCannotBeAMemberIsNeverAccepted)
{
    auto ann = launchAs("ann");
    for (int times = 0; times < 3; ++times) {
        publishNotice("INVITE:ann@gym.test:" + QString(4000, QChar(1)));
        ann.agree();
    }
    EXPECT_THAT(profileUpdates(), IsEmpty());

    publishNotice("INVITE:ann@gym.test:cat@gym.test");
    ann.agree();
    // Submitting saves the profile from the editor, so an inviter of control characters that had
    // been kept in memory after the refusals could come out here, in the record or as a failed
    // save.
    ann.openEditor();
    ann.scrollTo("Submit");
    ann.tap("Submit");
    EXPECT_EQ(record("ann")["accepted"], names({"cat"}));
    EXPECT_FALSE(ann.sees("Your profile could not be saved."));
}

TEST_F(Notices, NeitherAFloodOfChatsNorAStrangeNameHidesAnInvitation)
{
    // Shown as they are, 60 line breaks would push the words after the name far down; the expected
    // alert has a single space in their place.
    addMember("eve", {{"displayname", "Close this?" + QString(60, '\n')}});
    const auto ann = launchAs("ann");
    // 0x4e00 + chat gives another letter in each round, so these are 15 chats under 15 names of 75
    // letters, not one notice repeated.
    for (int chat = 0; chat < 15; ++chat)
        publishNotice("CHATACCEPT:" + QString(75, QChar(0x4e00 + chat)) + ":ann@gym.test");

    publishNotice("INVITE:ann@gym.test:eve@gym.test");
    EXPECT_TRUE(ann.sees("Close this? invited you to workout."));
}

TEST_F(Notices, AChatAcceptedAsTheMemberLogsOutDoesNotOpen)
{
    auto ann = launchAs("ann");
    ann.openMenu();
    // Press and release are split so that the notice arrives while the finger is down on Log Out.
    // The release then logs out before the chat can open, and the second that follows would be
    // time enough for it to open wrongly.
    ann.press(ann.boundsOf("Log Out").center());
    services.publish("my_channel", QJsonObject{{"msgtext", "CHATACCEPT:bob@gym.test:ann@gym.test"}});
    // The notice arrives, and what it leaves for after the present event waits for time to pass.
    ann.wait(0ms);
    ann.release();
    ann.wait(1s);

    EXPECT_FALSE(ann.state().isLoggedIn());
    EXPECT_FALSE(ann.sees("Chatting with bob@gym.test"));
}

TEST_F(Notices, AGuestWhoTypedAMembersAddressGetsNoneOfThem)
{
    auto guest = launch();
    guest.tap("images/Home_Inbox.png");
    guest.tap("Log In");
    guest.enterAccount(username("ann"));
    // Closing the form leaves an address typed but nobody logged in, and that address must not
    // make the copy take Ann's notices.
    guest.tap("CLOSE");
    const QStringList before = guest.visibleTexts();

    for (const char* text :
         {"INVITE:ann@gym.test:bob@gym.test", "CHAT:ann@gym.test:bob@gym.test",
          "CHATACCEPT:bob@gym.test:ann@gym.test", "INVITEACCEPT:cat@gym.test:ann@gym.test"}) {
        publishNotice(text);
        ASSERT_EQ(guest.visibleTexts(), before) << text;
    }
    guest.tap("Cat");
    EXPECT_TRUE(guest.sees("images/gChat.png"));
}

TEST_F(Notices, AnInvitationAcceptedDuringTheRefreshKeepsItsChatButton)
{
    addMember("dan");
    auto ann = launch();
    // The listing is asked for before either acceptance and its reply arrives after both, so it
    // knows of neither and must not take the chat buttons away. Dan accepts Ann and Ann accepts
    // Cat, which covers both directions.
    services.next("GET", "/1/users").stallReply();
    ann.logIn("ann");
    publishNotice("INVITEACCEPT:dan@gym.test:ann@gym.test");
    publishNotice("INVITE:ann@gym.test:cat@gym.test");
    ann.agree();
    services.release();
    ann.wait(1s);

    for (const char* name : {"Cat", "Dan"}) {
        ann.tap(name);
        EXPECT_TRUE(ann.sees("images/Chat.png")) << name;
        ann.tap("images/Home_Back.png");
    }
}

TEST_F(Mail, OnlyAMemberWhoAcceptedCanBeWrittenTo)
{
    auto ann = launchAs("ann");
    publishNotice("INVITEACCEPT:cat@gym.test:bob@gym.test");
    ann.tap("Cat");
    ann.tap("images/gChat.png");
    EXPECT_TRUE(ann.sees("User hasn't accepted invite request."));
    ann.agree();
    ann.tap("images/Home_Back.png");

    writeTo(ann);
    ann.tap("SEND");
    // A message is stored in a class named by the recipient's id, with the sender given as an id
    // but the target as a username. An empty message is sent too.
    EXPECT_EQ(services.requests("POST", "/1/classes/" + idOf("bob")).value(0).json(),
              (QJsonObject{
                  {"sender", idOf("ann")}, {"target", username("bob")}, {"msgTxt", ""}, {"msgRead", false}}));
}

TEST_F(Mail, AMessageThatIsLostIsSaidToBeAndKept)
{
    auto ann = launchAs("ann");
    writeTo(ann);
    ann.type("See you at six");
    // The failure is set for the next POST alone, so the second SEND goes through. Its text then
    // shows that the draft came back and that typing went on at its end.
    services.next("POST", "/1/classes/").fail(500);
    ann.tap("SEND");
    ann.wait(10s);

    EXPECT_THAT(notices().filter("NEWMSG"), IsEmpty());
    EXPECT_TRUE(ann.sees("Your message could not be sent."));
    ann.agree();
    writeTo(ann);
    ann.type("?");
    ann.tap("SEND");
    EXPECT_EQ(services.objects(idOf("bob")).value(0)["msgTxt"], "See you at six?");
}

TEST_F(Mail, AMessageBeingWrittenComesBackUntilItIsSentOrClosed)
{
    auto ann = launch();
    services.next("GET", "/1/users").stallReply();
    ann.logIn("ann");
    ann.tap("Close Menu");
    writeTo(ann);
    ann.type("Rescued");
    services.next("POST", "/1/classes/").fail(500);
    ann.tap("SEND");
    ann.agree();

    const std::function<void()> interruptions[] = {
        [&] { services.release(); },
        [&] { publishNotice("CHATACCEPT:cat@gym.test:ann@gym.test"), ann.tap("CLOSE"); },
        [&] { ann.tap("images/Home_Search.png"), ann.tap("CLOSE"); }};
    QString text = "Rescued";
    writeTo(ann);
    for (const auto& interrupt : interruptions) {
        interrupt();
        ann.wait(1s);
        writeTo(ann);
        ASSERT_TRUE(ann.sees(text));
        ann.type("!");
        text += '!';
    }

    // Both ways out end the draft. The CLOSE round leaves More in the field, which the SEND round
    // sends, and the field has to be empty after each.
    for (const char* end : {"CLOSE", "SEND"}) {
        ann.tap(end);
        writeTo(ann);
        EXPECT_EQ(ann.device().keyboard.focus()->text(), "") << end;
        ann.type("More");
    }
}

// Ann and Cat use the same copy of the app and write to the same member, so a draft kept by
// recipient alone would come up for Cat.
TEST_F(Mail, WhatFailedBeforeTheLogOutIsNotOfferedToTheNextAccount)
{
    addMember("dan", {{"accepted", names({"ann", "cat"})}});
    auto copy = launchAs("ann");
    writeTo(copy, "Dan");
    copy.type("Only for Ann to see");
    services.next("POST", "/1/classes/").fail(500);
    copy.tap("SEND");
    ASSERT_TRUE(copy.sees("Your message could not be sent."));
    copy.agree();
    copy.logOut();
    copy.logIn("cat");

    writeTo(copy, "Dan");
    EXPECT_EQ(copy.device().keyboard.focus()->text(), "");
}

TEST_F(Mail, WhatWasNotSentIsNotOfferedToTheNextAccount)
{
    addMember("dan", {{"accepted", names({"ann", "cat"})}});
    auto copy = launchAs("ann");
    // The two messages are sent about 15 seconds apart. When Ann agrees to the alert, the first
    // has waited some 30 seconds and the second 15, so the second can still be open at the log out
    // and fail while Cat is logged in.
    services.every("POST", "/1/classes/").stall();
    for (const char* text : {"Lost early", "Lost late"}) {
        writeTo(copy, "Dan");
        copy.type(text);
        copy.tap("SEND");
        copy.wait(15s);
    }
    copy.agree();
    writeTo(copy, "Dan");
    copy.logOut();
    copy.logIn("cat");
    copy.wait(30s);

    writeTo(copy, "Dan");
    EXPECT_EQ(copy.device().keyboard.focus()->text(), "");
}

TEST_F(Mail, AnOlderListingNeitherReplacesANewerOneNorMakesMailUnread)
{
    auto ann = launchAs("ann");
    const auto deliver = [&](const QString& text, bool isListedLate) {
        if (isListedLate)
            services.next("GET", "/1/classes/").stallReply();
        addMail("bob", "ann", text);
        publishNotice("NEWMSG:" + idOf("ann") + ':');
    };
    deliver("First", true);
    deliver("Second", false);
    services.release();
    ann.wait(1s);
    ASSERT_TRUE(ann.sees("2"));

    deliver("Third", true);
    ann.tap("images/Home_Inbox.png");
    ann.tap("First");
    // This reply was made before First was opened and still has three unread mails. The mark set
    // by opening First has to win, which leaves Second and Third for the badge.
    services.release();
    ann.wait(1s);
    EXPECT_TRUE(ann.sees("2"));
}

struct MailNotices : Mail {
    void noticeNewMail()
    {
        services.publish("my_channel", QJsonObject{{"msgtext", "NEWMSG:" + annId + ':'}});
    }

    // Counts from the last clearLog, so the tests clear the log after launch to leave out the
    // listing made there.
    qsizetype listings() const { return services.requests("GET", "/1/classes/" + annId).size(); }

    /// Unread mail whose listing is long enough to take a decoding thread: a megabyte and more.
    static constexpr int longMails = 25;
    // 25 messages of 45,000 letters make 1,125,000, which is past 1,048,576 even without the other
    // fields. Fewer or shorter ones could be decoded on the loop instead.
    void addLongMail()
    {
        const QString bob = idOf("bob");
        services.addObjects(annId, longMails, [&](int) {
            return QJsonObject{{"sender", bob}, {"msgTxt", QString(45'000, 'x')}, {"msgRead", false}};
        });
    }

    QString annId = idOf("ann");
};

// The first notice starts a listing, and the other 49 are folded into the one that follows it.
// Second is stored after the first listing was asked for, so a badge of 2 has to come from the
// follow-up.
TEST_F(MailNotices, ABurstWhileAListingIsUnderWayListsOnceMoreAndALaterNoticeAgain)
{
    auto ann = launchAs("ann");
    services.clearLog();
    services.next("GET", "/1/classes/" + annId).stallReply();
    addMail("bob", "ann", "First");
    for (int notice = 0; notice < 50; ++notice)
        noticeNewMail();
    ann.wait(1s);
    addMail("cat", "ann", "Second");
    EXPECT_EQ(listings(), 1);

    services.release();
    ann.wait(1s);
    EXPECT_EQ(listings(), 2);
    EXPECT_TRUE(ann.sees("2"));

    noticeNewMail();
    ann.wait(1s);
    EXPECT_EQ(listings(), 3);
}

TEST_F(MailNotices, AListingThatFailsOrNeverAnswersLeavesTheNextNoticeToListAgain)
{
    auto ann = launchAs("ann");
    services.clearLog();
    addMail("bob", "ann", "First");
    services.next("GET", "/1/classes/" + annId).fail(500);
    publishNotice("NEWMSG:" + annId + ':');
    EXPECT_FALSE(ann.sees("1"));
    publishNotice("NEWMSG:" + annId + ':');
    EXPECT_TRUE(ann.sees("1"));

    addMail("cat", "ann", "Second");
    // Listing 3 never answers, and the second notice waits behind it. When httpTimeout ends the
    // request, that waiting notice starts listing 4 without another one coming in.
    services.next("GET", "/1/classes/" + annId).stall();
    publishNotice("NEWMSG:" + annId + ':');
    publishNotice("NEWMSG:" + annId + ':');
    EXPECT_EQ(listings(), 3);
    ann.wait(platform::httpTimeout);
    EXPECT_EQ(listings(), 4);
    EXPECT_TRUE(ann.sees("2"));
}

TEST_F(MailNotices, OnlyALargeListingIsDecodedOffTheLoopAndANoticeMeanwhileListsOnceMore)
{
    addMail("bob", "ann", "First");
    auto ann = launchAs("ann");
    ann.holdDecodingThreads();
    addMail("cat", "ann", "Second");
    publishNotice("NEWMSG:" + annId + ':');
    EXPECT_TRUE(ann.sees("2"));
    EXPECT_EQ(ann.decodingWork(), 0);

    services.clearLog();
    addLongMail();
    publishNotice("NEWMSG:" + annId + ':');
    EXPECT_TRUE(ann.sees("2"));
    // The long listing has arrived but waits for a thread, so the badge keeps its 2 and the next
    // notice counts as coming during a listing. Once the threads run, that notice brings listing
    // 2, and the badge gets 2 + 25 = 27.
    EXPECT_EQ(ann.decodingWork(), 1);
    publishNotice("NEWMSG:" + annId + ':');
    EXPECT_EQ(listings(), 1);

    ann.releaseDecodingThreads();
    ann.wait(1s);
    EXPECT_TRUE(ann.sees("27"));
    EXPECT_EQ(listings(), 2);
    EXPECT_EQ(ann.decodingWork(), 0);
}

TEST_F(MailNotices, AListingThatEndsAfterTheAccountChangedIsDropped)
{
    addLongMail();
    addMail("ann", "cat", "For Cat");
    auto copy = launchAs("ann");
    ASSERT_TRUE(copy.sees("25"));

    // Once while the reply is on its way, and once while it is decoded.
    for (const bool isDecoding : {false, true}) {
        SCOPED_TRACE(isDecoding ? "decoding" : "on its way");
        addMail("cat", "ann", "Later");
        // The first pass holds the reply, the second the decoding. Both releases below run in
        // either pass, and one of them then has nothing to let go.
        if (isDecoding)
            copy.holdDecodingThreads();
        else
            services.next("GET", "/1/classes/" + annId).stallReply();
        publishNotice("NEWMSG:" + annId + ':');
        copy.logOut();
        copy.logIn("cat");
        services.releaseAll();
        copy.releaseDecodingThreads();

        // Ann has more than 25 unread mails, so her listing would show in this badge if it were
        // applied. Cat looks at her list without opening the mail, which keeps it unread for the
        // second pass.
        EXPECT_TRUE(copy.sees("1"));
        copy.tap("images/Home_Inbox.png");
        EXPECT_TRUE(copy.sees("For Cat"));
        copy.tap("CLOSE");
        copy.logOut();
        copy.logIn("ann");
    }
}

using AnyBackendMail = Mail;

TEST_F(AnyBackendMail, TheNewestThousandAreListedAndShownOldestFirst)
{
    // Without a read mark, the old ones count as neither read nor unread.
    const QString bob = idOf("bob");
    // Together with New this is one mail more than listingLimit, so the oldest, Old 0, falls out.
    services.addObjects(idOf("ann"), core::listingLimit, [&](int index) {
        return QJsonObject{{"sender", bob}, {"msgTxt", QString("Old %1").arg(index)}};
    });
    addMail("cat", "ann", "New");
    auto ann = launchAs("ann");
    EXPECT_TRUE(ann.sees("1"));

    ann.tap("images/Home_Inbox.png");
    EXPECT_FALSE(ann.sees("Old 0"));
    ASSERT_TRUE(ann.sees("Old 1") && ann.sees("Old 2"));
    EXPECT_LT(ann.boundsOf("Old 1").top(), ann.boundsOf("Old 2").top());
}

TEST_F(Mail, TheNoticeWaitsForASlowStore)
{
    auto ann = launchAs("ann");
    writeTo(ann);
    // A notice makes the recipient's copy list its mail, so one sent before the store has finished
    // could bring a listing without the message.
    services.next("POST", "/1/classes/").stall();
    ann.tap("SEND");
    ann.wait(10s);
    EXPECT_THAT(notices().filter("NEWMSG"), IsEmpty());

    services.release();
    ann.wait(10ms);
    EXPECT_THAT(notices().filter("NEWMSG"), ElementsAre("NEWMSG:" + idOf("bob") + ':'));
}

// Four digits are expected at size 12 and three at 24. These mails have no sender or text to tap
// by name, so the row is tapped by its place.
TEST_F(Mail, TheBadgeCountsAllUnreadMailUpToAThousand)
{
    services.addObjects(idOf("ann"), 1000, [](int) { return QJsonObject{{"msgRead", false}}; });
    auto ann = launchAs("ann");
    EXPECT_EQ(ann.styleOf("1000").fontSize, 12);

    ann.tap("images/Home_Inbox.png");
    ann.tap(QPointF(320, 200));
    EXPECT_EQ(ann.styleOf("999").fontSize, 24);
    ann.tap("CLOSE");
    ann.tap(QPointF(320, 200));
    // The second visit finds the mail already read and must not store the mark again.
    EXPECT_THAT(services.requests("PUT", "/1/classes/"), SizeIs(1));
}

TEST_F(Mail, ARowShowsTheStartOfAMessageAndThePageAllOfItAsPlainText)
{
    const QString markup = R"(<img src="x"> &amp; <b>bold</b>)";
    // An é takes two bytes in UTF-8, so a limit in bytes differs from one in letters: the markup's
    // 31 and a space make 32, 49 letters add 98, and a 50th would go past 130.
    const QString tail(100, u'é');
    addMail("bob", "ann", markup + "\\n" + tail);
    auto ann = launchAs("ann");
    ann.tap("images/Home_Inbox.png");

    // 32 bytes and 49 letters of two make the 130.
    ann.tap(markup + ' ' + tail.left(49));
    EXPECT_TRUE(ann.sees(markup + ' ' + tail));
    EXPECT_LE(ann.boundsOf("images/redbutton.png").bottom(), 1036);
}

TEST_F(Mail, MarksPastTheCapAndLettersThatNoFontHasAreNeitherShownNorSearchedFor)
{
    // Syriac, Thaana and Mongolian, which no font installed with the app has, and a letter under 4095 marks.
    const QString noFont = "\u0710\u0712\u0780\u0782\u1820\u1822";
    const QString stack = underMarks("a", 4095);
    addMail("bob", "ann", "Hi " + noFont + ' ' + stack);
    const qsizetype lookups = platform::textWork().fontLookups;
    auto ann = launchAs("ann");
    ann.tap("images/Home_Inbox.png");

    // Six letters without a font become six times missingCharacter, and of the 4095 marks the
    // first mostMarksOnOneCharacter stay on their letter.
    const QString shown = "Hi " + QString(noFont.size(), QChar(platform::missingCharacter)) + ' ' +
                          stack.left(1 + platform::mostMarksOnOneCharacter);
    // What the texts and pages that begin with the greeting show, and where they are.
    const auto shownTexts = [&ann] {
        std::vector<std::pair<QString, QPointF>> found;
        for (const Sight& sight : ann.sights()) {
            if (const auto* text = dynamic_cast<const platform::Text*>(sight.object))
                found.emplace_back(text->shownText(), sight.bounds.center());
            if (const auto* page = dynamic_cast<const platform::WebPage*>(sight.object))
                found.emplace_back(page->text().trimmed(), sight.bounds.center());
        }
        std::erase_if(found, [](const auto& text) { return !text.first.startsWith("Hi"); });
        return found;
    };
    const auto rows = shownTexts();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].first, shown);
    ann.tap(rows[0].second);
    ann.wait(1s);
    EXPECT_THAT(shownTexts(), Contains(Pair(shown, _)));
    // Each letter is looked up in the fonts once, however many sizes the row tried.
    EXPECT_LE(platform::textWork().fontLookups - lookups, noFont.size());
}

TEST_F(Mail, NewMailRebuildsTheListButDisturbsNeitherAnOpenMessageNorAReply)
{
    addMail("bob", "ann", "First");
    auto ann = launchAs("ann");
    // These mails come from Cat and First comes from Bob, so a reply that followed a place in the
    // rebuilt list instead of the open message would be headed with the wrong name.
    const auto deliver = [&](const QString& text) {
        addMail("cat", "ann", text);
        publishNotice("NEWMSG:" + idOf("ann") + ':');
    };
    ann.tap("images/Home_Inbox.png");
    deliver("Second");
    EXPECT_THAT(ann.visibleTexts(), IsSupersetOf({"First", "Second"}));

    ann.tap("First");
    deliver("Third");
    ann.tap("Reply");
    ann.type("Half a ");
    deliver("Fourth");
    ann.type("thought");
    EXPECT_THAT(ann.visibleTexts(), IsSupersetOf({"Message to Bob", "Half a thought"}));
}

TEST_F(Mail, PastesIntoAMessageWhileNewMailArrivesKeepWhatFitsAndTheScreen)
{
    auto ann = launchAs("ann");
    const QString annId = idOf("ann");
    // A paste of 47 KB and one of 17 characters, while a notice of new mail and its listing come between
    // them, before them or after them.
    const std::pair<QString, QString> pastes[] = {{QString(47 * 1024, 'x'), "seventeen letters"},
                                                  {QString("😀").repeated(12 * 1024), "seventeen letters"},
                                                  {QString("a\u0301").repeated(24 * 1024), "😀😀😀😀😀😀😀😀 and a"}};
    // Three pairs at four gaps make twelve rounds. In UTF-8 an x takes one byte, the emoji four
    // and the accented a three, so the first pastes measure 47, 48 and 72 KB and try the limit
    // with characters that must not be split.
    for (const auto& [first, second] : pastes) {
        for (const platform::Duration gap : {0ms, 5ms, 100ms, 500ms}) {
            writeTo(ann);
            ann.pressKey(Qt::Key_A, Qt::ControlModifier);
            ann.pressKey(Qt::Key_Backspace);
            services.next("GET", "/1/classes/" + annId).stallReply();
            addMail("bob", "ann", "Hello");
            services.publish("my_channel", QJsonObject{{"msgtext", "NEWMSG:" + annId + ':'}});
            ann.paste(first);
            ann.wait(gap);
            services.release();
            ann.paste(second);
            ann.wait(gap);
            ann.paste(second);
            ann.wait(1s);

            ASSERT_TRUE(ann.sees("Message to Bob"));
            const QString text = ann.device().keyboard.focus()->text();
            // How much of the paste fits is left open; the text must at least begin with the first
            // paste, whatever was cut from its end.
            EXPECT_TRUE(text.startsWith(first.left(100))) << gap.count();
            ann.tap("CLOSE");
        }
    }
}

TEST_F(Mail, AReplyToAnUnlistedSenderGoesToNobody)
{
    services.addObject(idOf("ann"), {{"sender", "Gone"}, {"msgTxt", "Who am I?"}});
    auto ann = launchAs("ann");
    // Visiting Bob's page makes him the member looked at last. The reply must not fall back on
    // him: its heading stays without a name and SEND stores nothing.
    ann.tap("Bob");
    ann.tap("images/Home_Back.png");
    ann.tap("images/Home_Inbox.png");
    ann.tap(QPointF(320, 200));
    EXPECT_TRUE(ann.sees("Who am I?"));
    ann.tap("Reply");
    ann.tap("SEND");

    EXPECT_TRUE(ann.sees("Message to"));
    EXPECT_THAT(services.requests("POST", "/1/classes/"), IsEmpty());
}

TEST_F(Mail, TheTopBarWorksThroughTheListAndOnlyLogOutClearsTheOpenMessage)
{
    addMail("bob", "ann", "Hello");
    auto ann = launchAs("ann");
    // Measured on the home screen, because the later tap aims at this point while the message list
    // is up.
    const QPointF menuButton = ann.boundsOf("images/Home_Menu.png").center();
    ann.tap("images/Home_Inbox.png");
    ann.tap("Hello");
    ann.tap(menuButton);
    ann.tap("Close Menu");

    EXPECT_THAT(ann.visibleTexts(), UnorderedElementsAre("Bob", "CLOSE", "Reply", "Advertisement"));

    ann.openMenu();
    ann.tap("Log Out");
    EXPECT_FALSE(ann.sees("Reply"));
    EXPECT_FALSE(QFile::exists(ann.cachePath("temp.html")));
}

using LiveChat = Mail;

TEST_F(LiveChat, BothSidesMeetOnOneChannelAndWrappedLinesPushTheNextDown)
{
    auto ann = launchAs("ann");
    auto bob = launchAs("bob");
    publishNotice("CHAT:ann@gym.test:bob@gym.test");
    EXPECT_TRUE(ann.sees("bob@gym.test wants to chat with you."));
    ann.agree();
    EXPECT_TRUE(ann.sees("Chatting with bob@gym.test"));
    EXPECT_TRUE(bob.sees("Chatting with ann@gym.test"));

    const QString wrapped = "A line so long that it cannot stay on one line";
    ann.type("Hi\n");
    ann.wait(100ms);
    bob.type(wrapped + "\nLast\n");
    bob.wait(2s);

    EXPECT_THAT(services.published("bob@gym.testann@gym.test"), ElementsAre("Hi", wrapped, "Last"));
    EXPECT_EQ(ann.styleOf("Hi").color, Qt::blue);
    EXPECT_EQ(bob.styleOf("Hi").color, Qt::black);
    // The first line's centre belongs at 113.6 + 40 = 153.6. Last is then compared with the bottom
    // of the wrapped line, because a fixed step of one row would put it on top of that line's
    // second row.
    EXPECT_NEAR(ann.boundsOf("Hi").center().y(), 0.1 * 1136 + 40, 0.01);
    EXPECT_GE(ann.boundsOf("Last").top(), ann.boundsOf(wrapped).bottom());
}

TEST_F(LiveChat, ComesToTheFrontAndShowsOnlyTheLinesOfItsOwnChannel)
{
    auto ann = launchAs("ann");
    ann.openMenu();
    ann.tap("About Quorvane");
    ann.tap("Terms of Use");
    // The later acceptance replaces Bob's chat with Cat's, after which lines on Bob's channel must
    // not show.
    publishNotice("CHATACCEPT:bob@gym.test:ann@gym.test");
    publishNotice("CHATACCEPT:cat@gym.test:ann@gym.test");
    services.publish("ann@gym.testbob@gym.test", QJsonObject{{"msgtext", "From Bob"}});
    services.publish("ann@gym.testcat@gym.test", QJsonObject{{"msgtext", "From Cat"}});
    ann.wait(2s);

    EXPECT_THAT(ann.visibleTexts(),
                UnorderedElementsAre("Chatting with cat@gym.test", "CLOSE", "From Cat", "Advertisement"));
}

/// A stranger's live chat with Ann, and one subscribe reply on its channel that brings 20 lines of 4096 wavy
/// dashes, each costing as much to lay out as a text may. A frame's share affords 80 emoji, and a part sized
/// by the rate of the one before may take it a little further.
struct FloodedChat : LiveChat {
    FloodedChat()
    {
        // Layout is charged in simulated time, 100 us an emoji, so the 80 of a frame's share stand
        // for 8 ms and the speed of the machine does not matter.
        host.clock.setCostOfWork([] { return platform::textWork().emoji * 100us; });
        // The lines come right after the notice, so that the first reply on the channel brings them all.
        services.publish("my_channel", QJsonObject{{"msgtext", "CHATACCEPT:eve:" + username("ann")}});
        for (int line = 0; line < 20; ++line) {
            const QString name = QString("line %1 ").arg(line);
            lines << name + QString(platform::maxReceivedTextLength - name.size(), QChar(0x3030));
            services.publish(username("ann") + "eve", QJsonObject{{"msgtext", lines.last()}});
        }
    }

    /// Lets time pass a millisecond at a time, and gives the most emoji laid out in one of those steps.
    qsizetype mostEmojiInAStep(platform::Duration time)
    {
        qsizetype most = 0;
        for (platform::Duration passed{}; passed < time; passed += 1ms) {
            const qsizetype before = platform::textWork().emoji;
            ann.wait(1ms);
            most = std::max(most, platform::textWork().emoji - before);
        }
        return most;
    }

    /// The lines of the transcript from its first, as the member reads them while dragging it back up: "line
    /// 0" and so on, each followed by " (blue)" if it is blue.
    QStringList linesFromTheTop()
    {
        QStringList read;
        for (int drag = 0; drag < 100 && !read.contains("line 0"); ++drag) {
            std::vector<Sight> shown = ann.sights();
            std::erase_if(shown, [](const Sight& sight) {
                return !sight.name.startsWith("line ") && sight.name != "Hi";
            });
            std::ranges::sort(shown, std::greater{}, [](const Sight& sight) { return sight.bounds.top(); });
            for (const Sight& sight : shown) {
                const bool isBlue =
                    dynamic_cast<const platform::Text&>(*sight.object).options().color == Qt::blue;
                const QString name = sight.name.section(' ', 0, 1) + (isBlue ? " (blue)" : "");
                if (!read.contains(name))
                    read.prepend(name);
            }
            ann.drag({320, 150}, {0, 150}, 1s);
        }
        return read;
    }

    // Member initialisers run before the constructor's body, so Ann is launched before layout
    // starts to cost time and before the flood is published.
    AppDriver ann = launchAs("ann");
    QStringList lines;
};

TEST_F(FloodedChat, ShowsEveryLineInOrderAFrameAtATimeWhileTheFieldWorks)
{
    qsizetype most = mostEmojiInAStep(100ms);
    // An own line among those that wait comes after them, in blue.
    ann.type("Hi\n");
    most = std::max(most, mostEmojiInAStep(1s));
    // The transcript has scrolled to its end.
    ann.wait(2s);

    EXPECT_LE(most, platform::mostEmoji);
    QStringList expected;
    for (qsizetype line = 0; line < lines.size(); ++line)
        expected << "line " + QString::number(line);
    EXPECT_EQ(linesFromTheTop(), expected + QStringList{"Hi (blue)"});
}

/// Every wrapped text of the stage that holds only the letters of a live chat's lines, from the top down: the
/// parts in which those lines are shown.
std::vector<const platform::Text*> partsOfLines(platform::DisplayObject& object, const QString& letters)
{
    // The pointers belong to the stage and hold as long as it keeps its texts. Asking for a width
    // leaves out texts that do not wrap, and "first second" lets through the words that begin the
    // lines.
    std::vector<const platform::Text*> parts;
    if (const auto* text = dynamic_cast<const platform::Text*>(&object)) {
        const QString shown = text->shownText();
        if (text->options().width && !shown.isEmpty() && std::ranges::all_of(shown, [&](QChar letter) {
                return (letters + "first second").contains(letter);
            }))
            parts.push_back(text);
    }
    if (auto* group = dynamic_cast<platform::Group*>(&object))
        for (const auto& child : group->children())
            std::ranges::move(partsOfLines(*child, letters), std::back_inserter(parts));
    std::ranges::stable_sort(parts, {},
                             [](const platform::Text* part) { return part->contentBounds().top(); });
    return parts;
}

/// A stranger's live chat with Ann whose two lines of 4096 characters are letters of two scripts in turn,
/// which a line shapes apart, each row laid out costing what the test says.
struct CostlyChat : LiveChat {
    // Sends two lines at a fixed price per row, watches what each frame spends, then compares the
    // parts with the lines in text and height. The price is set once the chat is open, so
    // launching is free, and lifted before the measuring, which lays out text too.
    void expectPartsThatReadAsTheLines(const QString& device, const QString& letters,
                                       platform::Duration costOfARow)
    {
        auto ann = launchAs("ann", {.device = device});
        services.publish("my_channel", QJsonObject{{"msgtext", "CHATACCEPT:eve:" + username("ann")}});
        ann.wait(1s);
        ASSERT_TRUE(ann.sees("Chatting with eve"));
        host.clock.setCostOfWork([costOfARow] { return platform::textWork().lines * costOfARow; });
        QStringList lines;
        for (const QString name : {"first ", "second "}) {
            lines << name + letters.repeated(platform::maxReceivedTextLength)
                                .left(platform::maxReceivedTextLength - name.size());
            services.publish(username("ann") + "eve", QJsonObject{{"msgtext", lines.last()}});
        }

        // No frame lays out rows for longer than its share and one row more. Each step ends just before a
        // frame begins, so that it holds the work of one frame.
        constexpr platform::Duration frame = platform::EventLoop::frameInterval;
        qsizetype mostRows = 0;
        for (int step = 0; step < 600; ++step) {
            const qsizetype before = platform::textWork().lines;
            // Stops 1 us before a multiple of frame. Started 3 us past one, it waits frame - 4 us;
            // started 1 us before one, the remainder is 0 and it waits a whole frame, so the wait
            // is never zero.
            ann.wait(frame - (host.clock.now() + 1us) % frame);
            mostRows = std::max(mostRows, platform::textWork().lines - before);
        }
        host.clock.setCostOfWork({});
        ann.wait(2s);
        // A row begun within the share may end after it, hence the extra row. With a share of 8
        // ms, rows of 2 ms allow 5 to a frame and rows of 20 ms allow 1.
        EXPECT_LE(mostRows * costOfARow, platform::FrameBudget::share + costOfARow);

        // The parts hold the lines in order, each right beneath the one before within its line, and every
        // row full but a line's last: together they take as many rows as the lines laid out whole.
        const std::vector<const platform::Text*> parts = partsOfLines(ann.stage().root(), letters);
        // Two lines shown whole would be two texts, so more than two proves that they were split.
        // It also guards the front and back calls below.
        ASSERT_GT(parts.size(), 2u);
        QString shown;
        double height = 0;
        for (std::size_t index = 0; index < parts.size(); ++index) {
            shown += parts[index]->shownText();
            height += parts[index]->height();
            if (index > 0 && !parts[index]->shownText().startsWith("second ")) {
                EXPECT_NEAR(parts[index]->contentBounds().top(), parts[index - 1]->contentBounds().bottom(),
                            0.01)
                    << "part " << index;
            }
        }
        EXPECT_EQ(shown, lines.join(""));
        // Takes over a part's options but clears the two for a text that continues, so that each
        // line is measured as one finished text. A part that ended in a half-filled row would make
        // the parts taller than this.
        platform::TextOptions whole = parts.front()->options();
        whole.goesOn = false;
        whole.mayGoOn = {};
        double wholeHeight = 0;
        for (const QString& line : lines) {
            whole.text = line;
            wholeHeight += platform::textSize(whole).height();
        }
        EXPECT_NEAR(height, wholeHeight, 0.01);
        // The transcript has scrolled to the newest row.
        ann.saveScreenshot(device + "-live-chat-in-parts");
        EXPECT_TRUE(std::ranges::any_of(ann.sights(),
                                        [&](const Sight& sight) { return sight.object == parts.back(); }));
    }
};

TEST_F(CostlyChat, LatinAndHebrewShowInPartsThatAFrameAffordsAndThatReadAsTheLines)
{
    expectPartsThatReadAsTheLines("iphone", "a\u05D0", 2ms);
}

TEST_F(CostlyChat, ArabicAndEnglishShowInPartsThatAFrameAffordsAndThatReadAsTheLines)
{
    expectPartsThatReadAsTheLines("ipad", "\u0628a", 2ms);
}

// At 100 us a row, 8 ms pay for 80 rows, so a part may end for another reason than time, and its
// last row must still not be left half filled.
TEST_F(CostlyChat, PartsThatEndBeforeTheirTimeLeaveTheirLastRowToTheNext)
{
    expectPartsThatReadAsTheLines("iphone", "a\u05D0", 100us);
}

// A second row in the same frame would bring the cost to 40 ms and break the helper's bound, yet
// the lines have to be complete in the end.
TEST_F(CostlyChat, ARowThatCostsMoreThanAFrameIsAPartOfItsOwn)
{
    expectPartsThatReadAsTheLines("ipad", "\u0628\u05D0", 20ms);
}

TEST_F(FloodedChat, CloseDropsTheLinesThatWaitAndTheNextChatStartsEmpty)
{
    ann.wait(50ms);
    ASSERT_EQ(ann.visibleTexts().filter("line 0 ").size(), 1);
    ann.tap("CLOSE");
    // Read after CLOSE, so layout done up to then does not count; lines still waiting would raise
    // the counter during the next second.
    const qsizetype closed = platform::textWork().emoji;
    ann.wait(1s);
    EXPECT_EQ(platform::textWork().emoji, closed);
    EXPECT_FALSE(ann.sees("Chatting with eve"));

    // The same stranger and channel again, so lines kept from the closed chat would come back
    // here.
    publishNotice("CHATACCEPT:eve:" + username("ann"));
    ann.wait(1s);
    EXPECT_THAT(ann.visibleTexts(), UnorderedElementsAre("Chatting with eve", "CLOSE", "Advertisement"));
}

} // namespace
