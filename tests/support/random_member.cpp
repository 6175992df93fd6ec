/*
 * Plays a member who uses the app at random, and checks that it keeps its promises and stays
 * usable. useRoughly() fills the services, starts the app and calls act() until enough events have
 * happened and the expected titles were seen, or something fails. act() draws one weighted event,
 * which may be a gesture, a step of the clock, a spoiled request or a new start of the app.
 * Promises watches throughout, and takeStock() settles its account. At the end calmDown() brings
 * everything to rest, and backOut() and openAndCloseProfile() show that the app can still be used.
 */
#include "tests/support/random_member.h"

#include "screens/mainscene.h"

#include <QDir>

#include <iostream>
#include <numeric>
#include <ranges>

namespace tests {

using namespace platform;

namespace {

// Unless QUORVANE_MONKEY_EVENTS holds another number.
constexpr int usualEvents = 3000;
/// A run that has not seen every screen after so many events gives up.
constexpr int patience = 100'000;
constexpr int listedMembers = 20;
constexpr int mostAimingTries = 40;
constexpr int aimingChoices = 3;
// Few enough that an errand may begin with something still open.
constexpr int mostHastyTaps = 4;
constexpr int mostClosingTaps = 40;
/// The slowest panel is gone after this.
constexpr Duration closingTime = 550ms;
/// Longer than any time-out, retry or delayed notice.
constexpr Duration calmTime = 90s;

// Starts of names. A run goes on past its usual length until each has been in sight, and fails if
// one never is.
const QStringList commonTitles{
    "Log In to Continue", "Update Profile", "Search",        "Favourites",
    "Messages",           "Reply",          "SEND",          "Flag User",
    "Take Photo",         "Terms of Use",   "Chatting with", "images/Home_Back.png"};

/// The taps that lead from the grid to the places that chance seldom finds, each by the start of a name.
const QList<QStringList> errands{
    {"images/Home_Menu", "Update Profile", "Profile Picture", "Select Existing Photo"},
    {"images/Home_Menu", "Update Profile", "Display Name"},
    {"images/Home_Menu", "Update Profile", "Gender", "Male", "Gender", "Submit"},
    {"images/Home_Menu", "Update Profile", "Age", "Submit"},
    {"images/Home_Menu", "Update Profile", "Submit", "CLOSE", "Log"},
    {"images/Home_Menu", "About Quorvane", "Terms of Use"},
    {"images/Home_Inbox", "Member", "Reply", "SEND"},
    {"images/Home_Favourites", "Member", "images/Chat", "images/Yes"},
    {"images/Home_Favourites"},
    {"Member", "images/Profile_Favourites", "images/Yes"},
    {"images/Home_Search", "Gender"},
    {"Member", "images/FlagUser", "images/Yes", "Submit"}};

// Whole names, unlike the titles and errands, which match by their start.
const QStringList waysOut{
    "CLOSE", "X", "Close Menu", "images/Yes.png", "images/No.png", "images/Home_Back.png"};

std::optional<unsigned> numberFromEnvironment(const char* name)
{
    // Text that is not a whole number in range, such as that of an empty or unset variable, counts
    // as nothing asked.
    bool isNumber = false;
    const unsigned number = qEnvironmentVariable(name).toUInt(&isNumber);
    return isNumber ? std::optional(number) : std::nullopt;
}

// Children are drawn in order, so going through them backwards puts the topmost leaf first. An
// invisible group hides all that is in it.
void collectTopDown(DisplayObject& object, std::vector<DisplayObject*>& leaves)
{
    if (!object.isVisible())
        return;

    const auto* group = dynamic_cast<Group*>(&object);
    if (!group)
        return leaves.push_back(&object);
    for (const auto& child : std::views::reverse(group->children()))
        collectTopDown(*child, leaves);
}

} // namespace

// The number that a run prints, put in the variable, gives just that run's seed.
std::vector<unsigned> RandomMember::seeds()
{
    const auto asked = numberFromEnvironment("QUORVANE_MONKEY_SEED");
    return asked ? std::vector{*asked} : std::vector{1U, 2U, 3U};
}

void RandomMember::useRoughly(RoughUseOptions releaseOptions)
{
    // Said first, because a sanitizer leaves no time to say it afterwards.
    std::cout << "QUORVANE_MONKEY_SEED=" << GetParam() << std::endl;
    options = std::move(releaseOptions);
    unseenTitles = commonTitles + options.titles;
    populate();
    startApp();

    const auto length =
        static_cast<int>(numberFromEnvironment("QUORVANE_MONKEY_EVENTS").value_or(usualEvents));
    int events = 0;
    // At 3000 events the loop ends if every title was seen, or else goes on to 100,000 at most. A
    // longer length asked for is still run in full, and a failure ends it at once.
    for (; !HasFailure() && (events < length || (events < patience && !unseenTitles.isEmpty())); ++events)
        act();
    std::cout << events << " events, " << eventsOverlapped << " begun beside background work, "
              << promises.sendsSeen << " SEND, " << promises.submitsSeen << " Submit" << std::endl;
    EXPECT_THAT(unseenTitles, testing::IsEmpty());

    // Comes first, so that retries and time-outs are over before stock is taken and the way back
    // is tried.
    calmDown();
    takeStock();
    ASSERT_TRUE(backOut(mostClosingTaps))
        << "No way back from " << testing::PrintToString(member->visibleTexts());
    openAndCloseProfile();
}

void RandomMember::TearDown()
{
    // For the tally over the seeds of a release, which a run of one seed cannot make by itself.
    const QString folder = qEnvironmentVariable("QUORVANE_TALLIES");
    if (folder.isEmpty())
        return;
    const testing::TestInfo& test = *testing::UnitTest::GetInstance()->current_test_info();
    // Test Uses/0 of suite A/B with seed 2 gives the release A/B.Uses and the file
    // A_B.Uses.2.json.
    const QString release = QString(test.test_suite_name()) + '.' + QString(test.name()).section('/', 0, 0);
    const Promises::Judged& judged = promises.judged;
    const QJsonObject tally{{"release", release},        {"seed", static_cast<qint64>(GetParam())},
                            {"SEND", judged.sends},      {"Submit", judged.submits},
                            {"log-in", judged.sessions}, {"overlap", eventsOverlapped}};
    QDir().mkpath(folder);
    const QString name = QString(release).replace('/', '_') + '.' + QString::number(GetParam()) + ".json";
    ASSERT_TRUE(writeBytes(folder + '/' + name, QJsonDocument(tally).toJson()));
}

void RandomMember::populate()
{
    for (int count = 0; count < listedMembers; ++count)
        addNewcomer();
    const QStringList friends = members.mid(0, listedMembers / 2);
    addMember("ann", {{"liked", names(friends)}, {"accepted", names(friends)}, {"meet", "Either"}});
    // bob's record holds text that is no list and a null photo, and enterAccount() sometimes logs
    // in as him.
    addMember("bob", {{"liked", "no list"}, {"deleteuser", "[1]"}, {"photo1", QJsonValue::Null}});
    for (const QString& sender : friends.mid(0, 3))
        addMail(sender, "ann", anyText());

    writeBytes(library.filePath("photo.jpg"), jpeg({90, 120}));
    writeBytes(library.filePath("sliver.jpg"), jpeg({1, 400}));
    // Has the name of an image but no image in it, for answerPhotoSource() to choose.
    writeBytes(library.filePath("letter.jpg"), "no photo");
}

void RandomMember::addNewcomer()
{
    QJsonObject fields{{"gender", anyOf(QStringList{"Male", "Female"})},
                       {"meet", anyOf(QStringList{"Male", "Female", "Either"})},
                       {"age", "30"},
                       {"height", "180"},
                       {"weight", "75"},
                       {"invited", names({"ann"})}};
    for (const char* field : {"about", "postcode", "displayname", "height", "accepted"}) {
        if (oneIn(3))
            fields[field] = oneIn(4) ? QJsonValue(QJsonValue::Null) : anyText();
    }
    // The size before the addition is the number, so the first is member0.
    members << "member" + QString::number(members.size());
    addMember(members.last(), fields);
}

void RandomMember::act()
{
    struct Event {
        int weight;
        void (RandomMember::*happen)();
    };
    using M = RandomMember;
    // The weights add up to 2080, so a tap at something has 600 chances in 2080 and a new start
    // has one.
    static constexpr Event events[] = {
        {600, &M::tapSomething}, {80, &M::tapAnywhere},  {50, &M::drag},
        {40, &M::swipe},         {200, &M::stepFinger},  {80, &M::type},
        {40, &M::pressKey},      {60, &M::enterAccount}, {60, &M::answerPhotoSource},
        {10, &M::useBackDoor},   {600, &M::stepClock},   {4, &M::suspendAndResume},
        {8, &M::look},           {16, &M::runErrand},    {25, &M::receiveNotice},
        {6, &M::receiveMail},    {25, &M::spoilRequest}, {25, &M::releaseReply},
        {60, &M::doubleClick},   {12, &M::writeMessage}, {4, &M::takeStock},
        {48, &M::submitProfile}, {6, &M::changeAccount}, {1, &M::startApp},
        {20, &M::holdUpThreads}};
    static const int total = std::transform_reduce(std::begin(events), std::end(events), 0, std::plus(),
                                                   std::mem_fn(&Event::weight));

    // When the host does not wait, background work is still going while the event happens, and the
    // event counts as overlapped.
    host.waitsForDecoding = pace() % 2 == 0;
    if (!host.waitsForDecoding && member->decodingWork() > 0)
        ++eventsOverlapped;
    // A roll of 650 passes the first entry, which takes 600 off it, and stops at the second, as 50
    // is below 80. The roll has to be below the total, or the walk would leave the table.
    int roll = below(total);
    const Event* event = events;
    for (; roll >= event->weight; ++event)
        roll -= event->weight;
    (this->*event->happen)();
    promises.look();
}

void RandomMember::startApp()
{
    // waitsForScene is off, so that events can come while the app is still loading.
    Launch launch{.device = anyOf(QStringList{"iphone", "iphone-small", "ipad", "android:1080x1920"}),
                  .termsAccepted = !oneIn(4),
                  .scene = options.scene,
                  .hasAds = !oneIn(4),
                  .prepare = options.prepare,
                  .waitsForScene = false};
    if (!oneIn(4))
        launch.loggedInAs = "ann";
    if (member) {
        // Without this the sends and the submit of the old run are dropped unjudged by endRun().
        if (oneIn(2))
            takeStock();
        if (oneIn(2))
            launch.folder = member->folder();
        // In place of those who were removed from view.
        const QString removed =
            record("ann")["deleteuser"].toString() + member->state().INPUTDELETEUSER.value_or("");
        const auto isListed = [&](const QString& name) { return !removed.contains(username(name)); };
        // Removals pile up over the starts, and without newcomers the grid would run empty.
        while (std::ranges::count_if(members, isListed) < listedMembers)
            addNewcomer();
    }

    // Without its directory the app never leaves the loading screen.
    promises.endRun();
    // Only after endRun(), which still reads the log and lets go of the driver, and before the log
    // is cleared.
    member.reset();
    isWorkHeld = false;
    services.clearFaults();
    services.clearLog();
    host.photoSources.hasCamera = oneIn(2);
    member.emplace(host, launch);
    member->pauseAfterGesture = {};
    // After the log was cleared, because watch() counts account requests from zero.
    promises.watch(*member);
    isFingerDown = false;
    host.wait({});
}

void RandomMember::tapSomething()
{
    member->tap(aim());
}

void RandomMember::tapAnywhere()
{
    member->tap(anywhere());
}

void RandomMember::doubleClick()
{
    member->doubleClick(aim(), below(200) * 1ms);
}

void RandomMember::click(QPointF point)
{
    if (oneIn(4))
        member->doubleClick(point, below(200) * 1ms);
    else
        member->tap(point);
}

void RandomMember::drag()
{
    const QPointF from = anywhere();
    const QPointF to = anywhere();
    // The way across is cut to a tenth, so the drag is mostly upright: from (0, 100) to (300, 300)
    // it goes by (30, 200).
    member->drag(from, {(to.x() - from.x()) / 10, to.y() - from.y()}, 20ms + below(150) * 1ms);
}

void RandomMember::swipe()
{
    const QPointF from = aim();
    member->drag(from, {oneIn(2) ? -120.0 : 120.0, 0}, 50ms);
}

void RandomMember::stepFinger()
{
    // Whatever else happens meanwhile, happens under the finger.
    if (!isFingerDown) {
        member->press(aim());
        isFingerDown = true;
    } else if (oneIn(2)) {
        member->moveTo(anywhere());
    } else {
        member->release();
        isFingerDown = false;
    }
}

void RandomMember::type()
{
    if (oneIn(3))
        member->paste(anyText());
    else
        member->type(anyOf(QStringList{"a", "2000", "\n", "é💪", "hi\n", " "}));
}

void RandomMember::pressKey()
{
    if (oneIn(4))
        member->pressKey(anyOf(std::array{Qt::Key_A, Qt::Key_X, Qt::Key_Z}), Qt::ControlModifier);
    else
        member->pressKey(anyOf(std::array{Qt::Key_Tab, Qt::Key_Backspace, Qt::Key_Home, Qt::Key_Escape}));
}

void RandomMember::enterAccount()
{
    // Chance alone would never find an address and its password.
    if (!member->device().keyboard.focus() || !member->sees("Password"))
        return tapSomething();

    // The second draw is made only when the first misses, so bob gets 3 chances in 16 and ann 9.
    const QString name = oneIn(4) ? "new" + QString::number(dice()) : oneIn(4) ? "bob" : "ann";
    // The address is one line above the password, and the button one below.
    const QRectF field = member->boundsOf("Password");
    const QPointF line(0, 1.5 * field.height());
    member->tap(field.center() - line);
    // Selects what is there, so that typing replaces it.
    member->pressKey(Qt::Key_A, Qt::ControlModifier);
    member->type(username(name) + '\n' + password);
    // A stalled reply lets other events come before it, which puts the promise about late replies
    // to the test.
    if (oneIn(2))
        services.next({}, oneIn(2) ? "/1/login" : "/1/users").stallReply();
    click(field.center() + line);
}

void RandomMember::runErrand()
{
    // Whether this succeeds does not matter, as follow() stops at the first step that is not in
    // sight.
    backOut(mostHastyTaps);
    if (member->state().isLoggedIn() || oneIn(3)) {
        // Taken in turn rather than by chance, so twelve errands in a row cover all of them.
        follow(errands[errandsRun++ % errands.size()]);
        while (oneIn(2))
            swipe();
    } else {
        follow({"images/Home_Inbox", "Log In", "Password"});
        enterAccount();
    }
}

void RandomMember::writeMessage()
{
    if (!member->state().isLoggedIn())
        return runErrand();

    backOut(mostClosingTaps);
    follow({"images/Home_Inbox", "Member", "Reply"});
    // A number from the dice is seldom drawn twice, which matters because Promises tells messages
    // apart by their text.
    member->type(QString::number(dice()));
    // The count tells whether the SEND was taken, since follow() may give up early.
    const int earlier = promises.sendsSeen;
    follow({"SEND"});
    // Now and then the outcome is judged at once.
    if (promises.sendsSeen > earlier && oneIn(2))
        takeStock();
}

void RandomMember::submitProfile()
{
    if (!member->state().isLoggedIn())
        return runErrand();

    backOut(mostClosingTaps);
    const int earlier = promises.submitsSeen;
    follow(anyOf(
        QList<QStringList>{{"images/Home_Menu", "Update Profile", "Gender", "Female", "Gender", "Submit"},
                           {"images/Home_Menu", "Update Profile", "Age", "Submit"}}));
    // The outcome is judged before anything else can happen to it.
    if (promises.submitsSeen > earlier)
        takeStock();
}

void RandomMember::changeAccount()
{
    backOut(mostClosingTaps);
    // The first entry of the menu logs out, or logs in where the release has no log-out.
    follow({"images/Home_Menu", "Log", "Password"});
    if (!member->sees("Password"))
        follow({"images/Home_Inbox", "Log In", "Password"});
    enterAccount();
}

void RandomMember::follow(const QStringList& steps)
{
    for (const QString& step : steps) {
        const std::vector<Sight> sights = noteSights();
        const auto isStep = [&](const Sight& sight) { return sight.name.startsWith(step); };
        // Sights come in drawing order, so the search from the back finds the topmost.
        const auto found = std::find_if(sights.rbegin(), sights.rend(), isStep);
        if (found == sights.rend() || oneIn(12))
            return;
        // Chance alone would seldom spoil just the request that an errand is for.
        if (&step == &steps.last() && oneIn(2))
            spoilRequest();
        click(found->bounds.center());
        // One frame more than the slide takes, so that the next step finds the panel in its place.
        host.wait(screens::slideTime + EventLoop::frameInterval);
    }
}

void RandomMember::answerPhotoSource()
{
    ScriptedPhotoSources& sources = host.photoSources;
    if (!sources.isOpen())
        stepClock();
    else if (oneIn(4))
        sources.cancel();
    else if (sources.isCameraOpen())
        sources.takePicture(QImage::fromData(jpeg({120, 90})));
    else
        sources.chooseFile(library.filePath(anyOf(QStringList{"photo.jpg", "sliver.jpg", "letter.jpg"})));
}

void RandomMember::useBackDoor()
{
    if (options.backDoors.empty() || !showsMainScreen())
        return tapSomething();

    if (oneIn(2))
        backOut(mostHastyTaps);
    // Goes through the app's loop, and asks for the screen only when the call runs.
    member->device().loop.dispatch([this] { anyOf(options.backDoors)(member->screen()); });
    stepClock();
    noteSights();
}

void RandomMember::holdUpThreads()
{
    // As on a machine with no core to spare, the work handed out meanwhile waits while the member goes on.
    if (isWorkHeld)
        member->releaseDecodingThreads();
    else
        member->holdDecodingThreads();
    isWorkHeld = !isWorkHeld;
}

void RandomMember::releaseWork()
{
    if (std::exchange(isWorkHeld, false))
        member->releaseDecodingThreads();
    // From here to the next act() the host waits for the decoding, so its results are in when
    // stock is taken.
    host.waitsForDecoding = true;
}

void RandomMember::stepClock()
{
    // Mostly shorter than a slide, and now and then long enough for a request to time out.
    const int longest = oneIn(300) ? 70'000 : oneIn(10) ? 1000 : 150;
    host.clock.advance(below(longest) * 1ms);
    host.wait({});
}

void RandomMember::suspendAndResume()
{
    member->stage().touch(TouchPhase::Cancelled, {});
    member->device().loop.sendSystemEvent(SystemEvent::Suspend);
    stepClock();
    member->device().loop.sendSystemEvent(SystemEvent::Resume);
}

void RandomMember::look()
{
    // The picture is thrown away: what counts is that everything gets drawn.
    member->screenshot();
    noteSights();
}

void RandomMember::receiveNotice()
{
    const QString me = member->state().INPUTNICKNAME.value_or("");
    const QString other = oneIn(5) ? anyText() : username(anyMember());
    const QString notice = anyOf(QStringList{"CHAT:" + me + ':' + other, "INVITE:" + me + ':' + other,
                                             "CHATACCEPT:" + other + ':' + me,
                                             "INVITEACCEPT:" + other + ':' + me, "CHAT:", other});
    services.publish("my_channel", oneIn(10) ? QJsonValue(notice) : QJsonObject{{"msgtext", notice}});
}

void RandomMember::receiveMail()
{
    const QString me = member->state().INPUTOBJECTID.value_or(idOf("ann"));
    // No target is set, which keeps this mail out of what Promises counts as sent.
    QJsonObject mail{{"sender", oneIn(5) ? "nobody" : idOf(anyMember())}, {"msgRead", false}};
    if (!oneIn(5))
        mail["msgTxt"] = anyText();
    services.addObject(me, mail);
    // Comes after the mail is stored, so that an app that fetches at once finds it.
    services.publish("my_channel", QJsonObject{{"msgtext", "NEWMSG:" + me + ':'}});
}

void RandomMember::spoilRequest()
{
    if (oneIn(10))
        return services.dropConnections();

    const QString path =
        anyOf(QStringList{"/", "/1/", "/1/users", "/1/classes", "/1/files", "/publish", "/v2/subscribe"});
    // The rule waits for the next request under that path, so it may strike much later than this
    // event.
    TestServices::Fault& fault = services.next({}, path);
    // Five and six share the default, so a stalled reply comes twice as often as each of the
    // others.
    switch (below(7)) {
    case 0:
        return fault.fail(anyOf(std::array{400, 404, 500, 503}));
    case 1:
        return fault.answer(
            anyOf(QByteArrayList{"", "<html>", "{}", "[[7],7]", R"({"results":7,"objectId":7})"}));
    case 2:
        return fault.drop();
    case 3:
        return fault.dropReply();
    case 4:
        return fault.stall();
    default:
        return fault.stallReply();
    }
}

void RandomMember::releaseReply()
{
    // release() hands back the request, which Promises needs to forget a submit that a late update
    // may undo.
    if (services.stalledCount() > 0)
        promises.noteReleased(services.release(below(services.stalledCount())));
    // Or else the rules for rare requests pile up until none of them gets through.
    if (oneIn(5))
        services.clearFaults();
    host.wait({});
}

void RandomMember::restoreNetwork()
{
    // The rules go first, or else what a released request sets off could stall again.
    services.clearFaults();
    while (services.stalledCount() > 0) {
        promises.noteReleased(services.release());
        host.wait({});
    }
}

void RandomMember::takeStock()
{
    // What the background work would still send is not yet under way.
    releaseWork();
    restoreNetwork();
    host.wait(EventLoop::frameInterval);
    // Bad news may be waiting for its turn behind another alert.
    if (!promises.unaccountedFor().isEmpty())
        backOut(mostClosingTaps);
    // Judged anew, since the taps and waits on the way back let Promises see an alert that excuses
    // a loss.
    promises.settleUp();
}

void RandomMember::calmDown()
{
    releaseWork();
    restoreNetwork();
    // Lifts a finger that stepFinger() may have left down.
    member->release();
    while (host.photoSources.isOpen())
        host.photoSources.cancel();
    host.wait(calmTime);
    member->pauseAfterGesture = 1s;
}

void RandomMember::openAndCloseProfile()
{
    const screens::Sizes& sizes = member->screen().sizes;
    // A tenth of the width in from the left and down from the bar: with W at 320 and a bar of 44
    // that is (32, 76).
    const QPointF firstCell(sizes.W / 10, sizes.barHeight + sizes.W / 10);
    const auto showsSomeone = [&] {
        return std::ranges::any_of(member->sights(), [&](const Sight& sight) {
            return sight.isImage && sight.bounds.contains(firstCell);
        });
    };
    // The search filter may be on and match nobody. The grid shows whom the list held when the grid was
    // built: an earlier release's log-in lists everyone again, but the grid follows only once a fetch of the
    // directory succeeds.
    for (int flips = 0; flips < 2 && !showsSomeone(); ++flips) {
        member->tap("images/Home_Search.png");
        member->flipFilter();
        backOut(mostClosingTaps);
    }

    member->tap(firstCell);
    ASSERT_THAT(member->visibleImages(), testing::Contains("images/Profile_Favourites.png"));
    member->tap("images/Home_Back.png");
    EXPECT_FALSE(member->sees("images/Profile_Favourites.png"));
    EXPECT_TRUE(member->sees("images/Home_Search.png"));
}

bool RandomMember::showsMainScreen() const
{
    return dynamic_cast<screens::MainScreen*>(member->device().scenes.current());
}

// Each round takes one look and at most one step, then waits for a panel to be gone. True comes
// only from a look that finds no way out, the grid at its left edge and the menu shut, so a last
// tap that gets there still ends in false. On another screen than the main one it gives up at
// once.
bool RandomMember::backOut(int mostTaps)
{
    for (int taps = 0; taps < mostTaps && showsMainScreen(); ++taps) {
        std::vector<Sight> ways = noteSights();
        const bool seesMenuButton = std::ranges::count(ways, "images/Home_Menu.png", &Sight::name) > 0;
        std::erase_if(ways, [](const Sight& sight) { return !waysOut.contains(sight.name); });
        // The last one drawn lies on top and is the usual choice. The odd pick from them all also
        // tries those beneath.
        if (!ways.empty())
            member->tap((oneIn(4) ? anyOf(ways) : ways.back()).bounds.center());
        else if (member->screen().grid.x() == 0 && !member->screen().sideMenu.isShown())
            return true;
        else if (seesMenuButton)
            member->openMenu();
        host.wait(closingTime);
    }
    return false;
}

void RandomMember::note(const Sight& sight)
{
    unseenTitles.removeIf([&](const QString& title) { return sight.name.startsWith(title); });
}

// The sights are returned so that callers need not look a second time, as a full look is slow.
std::vector<Sight> RandomMember::noteSights()
{
    std::vector<Sight> sights = member->sights();
    for (const Sight& sight : sights)
        note(sight);
    return sights;
}

QPointF RandomMember::aim()
{
    std::vector<DisplayObject*> topDown;
    collectTopDown(member->stage().systemLayer(), topDown);
    collectTopDown(member->stage().root(), topDown);

    std::vector<Sight> choices;
    for (int tries = 0; tries < mostAimingTries && !topDown.empty() && choices.size() < aimingChoices;
         ++tries) {
        // Squaring favours the top: a share of 0.5 among 100 leaves gives index 25, not 50. The
        // share has to be below 1 to stay inside the list.
        const auto depth =
            static_cast<std::size_t>(std::pow(share(), 2) * static_cast<double>(topDown.size()));
        if (const auto sight = member->sightOf(*topDown[depth], member->stage().bounds())) {
            note(*sight);
            choices.push_back(*sight);
        }
    }
    if (choices.empty())
        return anywhere();

    const auto timesBefore = [this](const Sight& sight) { return timesAimedAt.value(sight.name); };
    // Half the time the first find, otherwise the one aimed at least so far, so that rare things
    // get their turn beside those that fill the screen.
    const Sight chosen = oneIn(2) ? choices.front() : std::ranges::min(choices, {}, timesBefore);
    ++timesAimedAt[chosen.name];
    return chosen.bounds.center();
}

QPointF RandomMember::anywhere()
{
    // A little beyond the edges too.
    const QSizeF size = member->stage().size();
    // With a width of 320 this reaches from -16 to 336.
    return {(1.1 * share() - 0.05) * size.width(), (1.1 * share() - 0.05) * size.height()};
}

QString RandomMember::anyText()
{
    // Texts that try a layout, a parser or a store: nothing, a blank, right-to-left script,
    // combined emoji, markup, the separator of notices and a line of 440 characters.
    static const QStringList texts{"",
                                   " ",
                                   "2000",
                                   "Leg day at six?",
                                   "Zoë 💪🏽 مرحبا 健身",
                                   "<b>%1 &amp; \"it's\"\\n</html>",
                                   "one\ntwo:three/../?#,",
                                   QString(200, 'W'),
                                   QString("many words ").repeated(40)};
    return anyOf(texts);
}

QString RandomMember::anyMember()
{
    return anyOf(members);
}

} // namespace tests
