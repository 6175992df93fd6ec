/*
 * Fetches the listing of members, decodes it on a background thread and builds from it the list
 * that can be browsed, while finding the own record and making it the own profile. The kept
 * listing, `origData`, is the source; `APPUSERDATA` is rebuilt from it and then cut down, so
 * whatever was taken out returns with the next rebuild. When the listing lacks the member who is
 * logged in, that record is asked for by its id, again after a wait if need be, and merged with
 * what was entered meanwhile. `isOwnRecordKnown` marks the end of that search.
 */
#include "core/user.h"

#include "core/app.h"
#include "core/fields.h"
#include "core/util.h"

namespace core {

using namespace platform;

namespace {

constexpr Duration ownRecordRetryDelay = std::chrono::seconds(10);

QString printable(const Value& value)
{
    return value.value_or("(none)");
}

// Spare photos are sent as one space whatever the profile holds, so they do not count. A field
// counts as filled when it is present, even if its text is empty.
bool isBlank(const UserRecord& member)
{
    return std::ranges::none_of(profileFields(), [&](const ProfileField& field) {
        const bool counts =
            field.kind != ProfileField::SparePhoto && field.inRecord != &UserRecord::photo1date;
        return counts && member.*field.inRecord;
    });
}

/// Adds the names that were entered to those of the record, as far as the list takes them. A list that takes
/// none stays as the record has it.
Value joinedNames(const ProfileField& list, const Value& stored, const Value& added, bool& isNameLost)
{
    auto names = decodeNames(stored);
    if (!names || !added)
        return stored;
    const qsizetype storedCount = names->size();
    for (const QString& name : decodeNames(added).value_or(QStringList())) {
        if (names->contains(name))
            continue;
        // The whole encoded list is measured with the candidate in it, since quotes and commas
        // take room too. After a name that does not fit, a shorter one may still be added.
        if (fitsField("profile", list.name, encodeNames(*names + QStringList{name})))
            names->append(name);
        else
            isNameLost = true;
    }
    // With nothing added, the stored text is returned as it was, so an absent list stays absent.
    return names->size() == storedCount ? stored : encodeNames(*names);
}

/// On a decoding thread. Each copy of a large directory counts, so the decoded one goes before the list is
/// returned.
ListedDirectory readDirectory(const HttpReply& reply)
{
    ListedDirectory listing{.status = reply.status,
                            .text = reply.isCut ? wholeElementsOf(reply.body) : reply.body};
    const QJsonObject directory = decodeJson(listing.text).object();
    listing.error = textField(directory, "error");
    // `members` stays absent on an error or without a results array, which is how callers tell a
    // failure from an empty listing.
    if (!listing.error && directory["results"].isArray())
        listing.members = UserDirectory::fromJson(directory);
    return listing;
}

} // namespace

MemberDirectory::MemberDirectory(App& app) : app(app), state(app.state), decoding(app.device.pool) {}

void MemberDirectory::getUserData()
{
    // The backend goes by the limit in the query.
    app.parse.send(
        lifetime,
        {.path = {"users"},
         .query = {{"limit", QString::number(listingLimit)}},
         .body = R"({"limit":20})",
         .isListing = true},
        buildingDirectory(lifetime, [this](ListedDirectory listing) { onDirectory(std::move(listing)); }));
}

void MemberDirectory::refreshDirectory(const Lifetime& owner, std::function<void(ListedDirectory)> onListed)
{
    app.parse.listUsers(owner, listingLimit, buildingDirectory(owner, std::move(onListed)));
}

// Two lifetimes guard the result: `lifetime` covers this object, and the watch covers the caller's
// owner. The owner is checked before decoding, to spare the work, and again afterwards, since it
// may end in between.
std::function<void(const HttpReply&)>
MemberDirectory::buildingDirectory(const Lifetime& owner, std::function<void(ListedDirectory)> onListed)
{
    return [this, owner = owner.watch(), onListed = std::move(onListed)](const HttpReply& reply) {
        if (!owner.isAlive())
            return;
        decoding.run<ListedDirectory>(
            lifetime, [reply] { return readDirectory(reply); },
            [owner, onListed](ListedDirectory listing) {
                if (owner.isAlive())
                    onListed(std::move(listing));
            });
    };
}

void MemberDirectory::onDirectory(ListedDirectory listing)
{
    // Both failures return before keep, so the earlier lists and the stored directory stay as they
    // were.
    if (listing.error)
        return app.device.alerts.showAlert({"", *listing.error, {"OK"}});
    if (!listing.members)
        return app.device.alerts.showAlert(
            {"Please check your internet connection and retart app.", " ", {"OK"}});

    // The order matters. deleteCurrentUser rebuilds from what keep has set and takes over the own
    // list of removed names, which deleteBlockedUser then applies; the other way round, the
    // rebuild would bring the removed members back. readOwnRecord comes after them and does
    // nothing if the own record was listed.
    keep(std::move(listing));
    deleteCurrentUser();
    deleteBlockedUser();
    app.photo.queueDownloads();
    readOwnRecord();
}

void MemberDirectory::keep(ListedDirectory listing)
{
    // `members` must be present, as onDirectory has made sure; another caller has to check that
    // too.
    app.stores.storeDirectory(std::move(listing.text));
    state.origData = std::move(*listing.members);
    listAllMembers();
}

void MemberDirectory::listAllMembers()
{
    state.APPUSERDATA = state.origData;
}

std::optional<UserRecord> MemberDirectory::listOtherMembers()
{
    const Console& console = app.device.console;
    QList<UserRecord>& members = state.APPUSERDATA.results;
    console.print("size of APPUSERDATA before delete = ", QString::number(members.size()));
    console.print("INPUTNICKNAME before delete = ", printable(state.INPUTNICKNAME));

    listAllMembers();
    // Reversed before the lookup, because `named` points into the list and would not survive a
    // change to it.
    members = tablereverse(members);

    // The username alone must never bring another member's profile into the account that is logged in.
    std::optional<UserRecord> own;
    const UserRecord* named = state.APPUSERDATA.withUsername(state.INPUTNICKNAME);
    if (named && (!state.isLoggedIn() || named->objectId == state.INPUTOBJECTID)) {
        // The subtraction gives an index because `named` lies in `results`:
        // UserDirectory::fromJson leaves `hiddenBySearch` empty, so a rebuild from a kept listing
        // does too.
        own = members.takeAt(named - members.constData());
        console.print("INPUTDELETEUSER = ", printable(own->deleteuser));
    }
    console.print("size of APPUSERDATA after delete = ", QString::number(members.size()));
    return own;
}

void MemberDirectory::deleteCurrentUser()
{
    if (const auto own = listOtherMembers()) {
        app.stores.storeProfile(*own);
        noteOwnRecord(state, *own);
        state.isOwnRecordKnown = true;
    }
}

void MemberDirectory::deleteBlockedUser()
{
    // A list with anything but names in it counts as empty and removes nobody. holdsOnlyNames also
    // makes sure that value() has something to return.
    const QStringList names =
        holdsOnlyNames(state.INPUTDELETEUSER) ? decodeNames(state.INPUTDELETEUSER).value() : QStringList();
    const QSet<QString> removed(names.begin(), names.end());
    const auto isOutOfView = [&](const UserRecord& member) {
        return (member.username && removed.contains(*member.username)) ||
               member.photo1.value_or("").isEmpty();
    };
    state.APPUSERDATA.results.removeIf(isOutOfView);
    state.APPUSERDATA.hiddenBySearch.removeIf(isOutOfView);
}

void MemberDirectory::onLateOwnRecord(const Lifetime& owner, std::function<void(bool isNameLost)> listener)
{
    // There is one listener; a later call replaces it.
    lateOwnRecordListener = [owner = owner.watch(), listener = std::move(listener)](bool isNameLost) {
        if (owner.isAlive())
            listener(isNameLost);
    };
}

void MemberDirectory::readOwnRecord()
{
    // This ends the retries: a call that comes after a logout, or once the record is known, asks
    // for nothing more. It also makes sure that INPUTOBJECTID can be dereferenced below.
    if (!state.isLoggedIn() || state.isOwnRecordKnown)
        return;

    app.parse.getUser(app.account, *state.INPUTOBJECTID, [this](const BackendEvent& event) {
        const auto record = UserRecord::fromJson(event.response.value_or(QJsonObject()));
        // The account may have changed, or the record become known, while the request was under
        // way. The branch below then merely schedules a call that checks again.
        if (record && record->objectId == state.INPUTOBJECTID && !state.isOwnRecordKnown)
            mergeOwnRecord(*record);
        else
            app.device.loop.after(app.account, ownRecordRetryDelay, [this] { readOwnRecord(); });
    });
}

void MemberDirectory::mergeOwnRecord(UserRecord record)
{
    // Comes before the loop, which overwrites the record's values with the entered ones; what is
    // noted must be what the backend holds.
    noteOwnRecord(state, record);
    bool isNameLost = false;
    // Entered values win over the record's: "25" there and "30" entered gives "30", and with
    // nothing entered "25" stays. Name lists are joined instead, so that neither side's names are
    // dropped for the other's.
    for (const ProfileField& field : profileFields()) {
        Value& value = record.*field.inRecord;
        const Value& entered = state.*field.global;
        if (field.kind == ProfileField::NameList)
            value = joinedNames(field, value, entered, isNameLost);
        else if (entered)
            value = entered;
    }
    if (record.username)
        app.stores.store(&SharedState::INPUTNICKNAME, record.username);
    app.stores.storeProfile(record);
    state.isOwnRecordKnown = true;
    // Needs the joined list of removed names, which storeProfile has just put into the shared
    // state. The listener comes last and so finds everything in place.
    deleteBlockedUser();
    if (lateOwnRecordListener)
        lateOwnRecordListener(isNameLost);
}

void MemberDirectory::checkUser() const
{
    // Goes through the list from its end, so one that listOtherMembers has put newest first is
    // printed oldest first. Members in `hiddenBySearch` are not looked at.
    for (const UserRecord& member : tablereverse(state.APPUSERDATA.results)) {
        if (isBlank(member)) {
            app.device.console.print(" Blank Profile user = " + printable(member.username) +
                                     "   Updated at: " + printable(member.updatedAt));
        }
    }
}

} // namespace core
