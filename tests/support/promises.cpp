/*
 * Keeps a ledger of what the member sent, submitted and logged in as, and compares it with what
 * the services hold. The lift of the finger passes through release(), which reads the button
 * before the lift and enters a send or a submit after it. look() runs then and whenever the host
 * settles, to strike out what an alert or a change of account has excused. unaccountedFor()
 * compares the rest, and settleUp() reports it and starts afresh. A run goes from watch() to
 * endRun(), and between them the services' log must not be cleared, because requests are counted
 * from it.
 */
#include "tests/support/promises.h"

#include "platform/display/push_button.h"

#include <gmock/gmock.h>

namespace tests {

using namespace platform;

namespace {

/// The first object at or below another that is of a type and passes a test.
template <typename Object, typename Test>
Object* findIn(DisplayObject& object, const Test& test)
{
    if (auto* found = dynamic_cast<Object*>(&object); found && test(*found))
        return found;
    if (const auto* group = dynamic_cast<Group*>(&object)) {
        for (const auto& child : group->children()) {
            if (Object* found = findIn<Object>(*child, test))
                return found;
        }
    }
    return nullptr;
}

bool holdsText(DisplayObject& object, const QString& start)
{
    return findIn<Text>(object, [&](const Text& text) { return text.text().startsWith(start); });
}

bool holdsImage(DisplayObject& object, const QString& name)
{
    return findIn<Image>(object, [&](const Image& image) { return image.file().path.endsWith(name); });
}

// Each ancestor is asked whether one of its direct children is the title, so a button may lie
// deeper in the editor than the title does.
bool liesInEditor(const DisplayObject& object)
{
    const auto isTitle = [](const auto& child) {
        const auto* text = dynamic_cast<Text*>(child.get());
        return text && text->text() == "Update Profile";
    };
    const Group* parent = object.parent();
    return parent && (std::ranges::any_of(parent->children(), isTitle) || liesInEditor(*parent));
}

} // namespace

Promises::Promises(AppHost& host) : services(host.services)
{
    // The host keeps `this`, so nothing may settle after this object is gone.
    host.onSettled = [this] { look(); };
}

void Promises::watch(AppDriver& run)
{
    member = &run;
    member->aroundRelease = [this](QPointF finger, const Callback& lift) { release(finger, lift); };
    session = {run.state().INPUTOBJECTID, run.state().INPUTTOKEN};
    // The services' log starts empty with a run, so a session that is there from the start may
    // only end after at least one account request, or by a log-out.
    requestsBeforeSession = 0;
}

void Promises::endRun()
{
    // The names of the mailboxes come from the log, so they are gathered before it is cleared.
    // timesSent and storedBefore stay, because they count over all runs.
    noteMailboxes();
    member = nullptr;
    sends.clear();
    submit.reset();
}

void Promises::release(QPointF finger, const Callback& lift)
{
    look();
    auto* button = dynamic_cast<PushButton*>(member->stage().touchFocus());
    if (!button || !button->contentBounds().contains(finger))
        return lift();

    // Read before the lift, which may destroy the button and its input along with the screen.
    std::optional<Send> send;
    if (holdsText(*button, "SEND")) {
        send = {findIn<TextInput>(*button->parent(), [](const TextInput&) { return true; })->text(),
                session.objectId.value_or("")};
    }
    const bool isSubmit = holdsText(*button, "Submit") && liesInEditor(*button);
    // Set before the lift, since the session may already change during it.
    isLoggingOut = holdsText(*button, "Log Out") || holdsImage(*button, "Menu_Logout.png");

    const Handle pressed(*button);
    lift();

    // Without a recipient the screen stays, and so does the editor when it asks for more.
    if (send && !pressed) {
        sends.push_back(*send);
        ++timesSent[send->text];
        ++sendsSeen;
    }
    if (isSubmit && !showsAlert("Please complete"))
        noteSubmit();
    look();
    isLoggingOut = false;
}

void Promises::noteSubmit()
{
    const core::SharedState& state = member->state();
    ASSERT_TRUE(state.isLoggedIn()) << "The editor took a Submit for nobody.";

    ++submitsSeen;
    // Replaces the submit before it, so only the last one is held against the backend.
    submit = {.username = state.INPUTNICKNAME.value(), .photo = newPhoto()};
    for (const core::ProfileField& field : core::profileFields()) {
        if (field.kind == core::ProfileField::Plain && !field.name.startsWith("photo") && state.*field.global)
            submit->values[field.name] = *(state.*field.global);
    }
}

void Promises::look()
{
    if (!member)
        return;

    const bool isSameSession = session == Session{member->state().INPUTOBJECTID, member->state().INPUTTOKEN};
    // Has to come before checkSession(), which overwrites `session`: values that change together
    // with the account are not the member's edits.
    followEdits(isSameSession);
    if (!isSameSession)
        checkSession();

    if (!sends.empty() && showsAlert("Your message could not be sent.")) {
        // The alert does not say which message it means, so it excuses all that are still open.
        for (Send& send : sends)
            send.isExcused = true;
    }
    if (submit && showsAlert("Your profile could not be saved.")) {
        ++judged.submits;
        submit.reset();
    }
}

void Promises::checkSession()
{
    const core::SharedState& state = member->state();
    const qsizetype requests = accountRequests();
    if (session.objectId)
        ++judged.sessions;
    if (session.objectId && !isLoggingOut) {
        // With two account requests counted at the log-in, an end needs a third.
        EXPECT_GT(requests, requestsBeforeSession)
            << "The log-in was ended by a request that is older than it.";
    }
    session = {state.INPUTOBJECTID, state.INPUTTOKEN};
    requestsBeforeSession = requests;
    if (!state.isLoggedIn())
        return;

    // Whoever has made way for another member is no longer there to be told.
    for (Send& send : sends)
        send.isExcused = send.isExcused || send.sender != state.INPUTOBJECTID;
    if (submit && submit->username != state.INPUTNICKNAME)
        submit.reset();
}

void Promises::followEdits(bool isMembersDoing)
{
    for (const core::ProfileField& field : core::profileFields()) {
        const core::Value& value = member->state().*field.global;
        // The exchange stands first so that `entered` keeps up even when the change is not counted
        // as an edit.
        if (std::exchange(entered[field.name], value) != value && isMembersDoing && submit)
            submit->values.remove(field.name);
    }
    if (submit && !submit->photo.isEmpty()) {
        if (const QByteArray photo = newPhoto(); !photo.isEmpty() && photo != submit->photo)
            submit->photo.clear();
    }
}

void Promises::noteReleased(const services::Request& request)
{
    // An update that is served after the app has given up on it may undo a later one, unknown to the app.
    const QByteArray id = request.header("User-Agent").split(' ').last();
    if (request.method == "PUT" && request.path.startsWith("/1/users/") &&
        !member->app().http.underWay().contains(id))
        submit.reset();
}

QStringList Promises::unaccountedFor()
{
    look();
    QStringList faults;
    QHash<QString, int> stored = storedMail();
    for (const auto& [text, times] : stored.asKeyValueRange()) {
        if (times > timesSent.value(text))
            faults << "Stored more often than it was sent: " + text;
    }
    for (const Send& send : sends) {
        // With one copy stored before and two now, the first of two equal sends finds 2 above 1
        // and takes a copy, and the second finds 1 and is lost. An excused send takes none.
        if (!send.isExcused && stored[send.text]-- <= storedBefore.value(send.text))
            faults << "Lost in silence: " + send.text;
    }

    if (submit) {
        const QJsonObject record = services.user(submit->username);
        for (const auto& [name, value] : submit->values.asKeyValueRange()) {
            if (record[name] != value)
                faults << "Submitted but not saved: " + name;
        }
        if (!submit->photo.isEmpty() && services.photoAt(record["photo1"].toString()) != submit->photo)
            faults << "Submitted but not saved: the photo";
    }
    return faults;
}

void Promises::settleUp()
{
    EXPECT_THAT(unaccountedFor(), testing::IsEmpty());
    judged.sends += static_cast<int>(sends.size());
    judged.submits += submit ? 1 : 0;
    sends.clear();
    // The new baseline: copies stored by now cannot account for a later send.
    storedBefore = storedMail();
    submit.reset();
}

bool Promises::showsAlert(const QString& start) const
{
    // Alerts lie above the scene.
    const Scene* scene = member->device().scenes.current();
    return std::ranges::any_of(member->stage().root().children(), [&](const auto& child) {
        return child.get() != scene->group().get() && holdsText(*child, start);
    });
}

QByteArray Promises::newPhoto() const
{
    return readBytes(member->device().directories.pathForFile("mainphoto.jpg", BaseDirectory::Temporary))
        .value_or("");
}

qsizetype Promises::accountRequests() const
{
    return services.requests("GET", "/1/login").size() + services.requests("POST", "/1/users").size();
}

void Promises::noteMailboxes()
{
    for (const services::Request& request : services.requests("POST", "/1/classes/"))
        mailboxes << request.segments.last();
    // Taken out again after each scan, so its objects are not counted as mail.
    mailboxes.remove("FlagUser");
}

QHash<QString, int> Promises::storedMail()
{
    noteMailboxes();
    QHash<QString, int> times;
    for (const QString& mailbox : std::as_const(mailboxes)) {
        for (const QJsonObject& mail : services.objects(mailbox)) {
            // The mail that a test puts there has no target.
            if (mail.contains("target"))
                ++times[mail["msgTxt"].toString()];
        }
    }
    return times;
}

} // namespace tests
