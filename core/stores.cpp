#include "core/stores.h"

#include "platform/network/json.h"

namespace core {

namespace {

constexpr auto tokenKey = "INPUTTOKEN";
constexpr auto registeredKey = "REGISTERED";
constexpr auto directoryKey = "ORIGDATA";
/// How much of the directory is escaped at a time, as its store is written.
constexpr qsizetype directoryPiece = 1024 * 1024;

/// The pieces of the directory's store, made from its text as it is written: as a QJsonObject, the text would
/// be copied three times over, into UTF-16 and back.
std::function<QByteArray()> directoryFile(const QByteArray& text)
{
    return [text, opening = "{\"" + QByteArray(directoryKey) + "\":\"", at = qsizetype(-1)]() mutable {
        const qsizetype begin = std::exchange(at, at < 0 ? 0 : at + directoryPiece);
        if (begin < 0)
            return opening;
        if (begin < text.size())
            return platform::escapeJsonString(
                QByteArrayView(text).sliced(begin, std::min(directoryPiece, text.size() - begin)));
        return begin < text.size() + directoryPiece ? QByteArray("\"}") : QByteArray();
    };
}

/// The token names the account that it belongs to, since it is written apart from "appdata".
QString tokenEntry(const QString& objectId, const Value& token)
{
    QJsonObject entry{{"objectId", objectId}};
    if (token)
        entry["sessionToken"] = *token;
    return QString::fromUtf8(platform::encodeJson(entry));
}

struct StoredToken {
    /// Absent for a token of earlier versions, which belongs to whatever account "appdata" names.
    Value objectId;
    Value token;
};

std::optional<StoredToken> readTokenEntry(const Value& text)
{
    if (!text)
        return std::nullopt;
    const QJsonObject entry = platform::decodeJson(text->toUtf8()).object();
    if (!entry["objectId"].isString())
        return StoredToken{.token = text};
    return StoredToken{.objectId = entry["objectId"].toString(), .token = textField(entry, "sessionToken")};
}

} // namespace

Stores::Stores(platform::Device& device, SharedState& state)
    : state(state),
      credentials(device.credentials),
      appdata(device.openStore("appdata")),
      console(device.console),
      directoryPath(device.storePath("origdata")),
      directorySaves(device.pool)
{}

void Stores::restore()
{
    using S = SharedState;
    for (const Global global : {&S::INPUTNAME, &S::SEARCHMINWEIGHT, &S::SEARCHMAXWEIGHT, &S::SEARCHMINHEIGHT,
                                &S::SEARCHMAXHEIGHT, &S::SEARCHMEET, &S::SEARCHGENDER})
        state.*global = appdata.text(storeKey(global));
    state.INPUTNAME = state.INPUTNAME.value_or("");
    state.REGISTERED = appdata.flag(registeredKey).value_or(false);
    restoreAccount();
}

void Stores::restoreAccount()
{
    using S = SharedState;
    const Value objectId = appdata.text(storeKey(&S::INPUTOBJECTID));
    Value entry = credentials.read(tokenKey);
    // Earlier versions of the app kept the token in the clear.
    if (const Value exposed = appdata.text(tokenKey)) {
        if (!entry && credentials.write(tokenKey, exposed))
            entry = exposed;
        appdata.store(tokenKey, std::nullopt);
        appdata.save();
    }

    const std::optional<StoredToken> stored = readTokenEntry(entry);
    const bool isWhole = stored && (!stored->objectId || stored->objectId == objectId);
    if (objectId && !isWhole) {
        // What is left of an account whose session has ended, or of two accounts.
        for (const Global global : {&S::INPUTOBJECTID, &S::INPUTNICKNAME, &S::INPUTMAILID})
            set(global, std::nullopt);
        return;
    }

    // Without an objectId, the username is an address that was typed.
    for (const Global global : {&S::INPUTOBJECTID, &S::INPUTNICKNAME, &S::INPUTMAILID})
        state.*global = appdata.text(storeKey(global));
    state.INPUTTOKEN = objectId && isWhole ? stored->token : std::nullopt;
}

void Stores::set(Global global, const Value& value)
{
    state.*global = value;
    appdata.store(storeKey(global), value);
}

bool Stores::save()
{
    return isSavingHeld || appdata.save();
}

void Stores::store(Global global, const Value& value)
{
    set(global, value);
    save();
}

void Stores::storeRegistered(bool isRegistered)
{
    state.REGISTERED = isRegistered;
    appdata.storeFlag(registeredKey, isRegistered);
    save();
}

bool Stores::storeAccount(const Value& objectId, const Value& token, const std::function<void()>& alongside)
{
    const bool isChange = objectId != state.INPUTOBJECTID;
    isSavingHeld = true;
    if (alongside)
        alongside();
    set(&SharedState::INPUTOBJECTID, objectId);
    state.INPUTTOKEN = token;
    isSavingHeld = false;

    // The token first: until "appdata" names its account, a start finds two accounts and restores neither.
    const bool isTokenStored = storeToken(objectId, token);
    const bool isSaved = appdata.save();
    // Without its token, what "appdata" may still name is not restored.
    if (!objectId)
        return isTokenStored;
    // The same account keeps its earlier token, which is whole.
    if ((isTokenStored && isSaved) || !isChange)
        return true;
    storeToken(std::nullopt, std::nullopt);
    return false;
}

bool Stores::storeToken(const Value& objectId, const Value& token)
{
    return credentials.write(tokenKey, objectId ? Value(tokenEntry(*objectId, token)) : std::nullopt);
}

void Stores::storeProfile(const UserRecord& record)
{
    for (const ProfileField& field : profileFields())
        set(field.global, record.*field.inRecord);
    save();
}

void Stores::storeDirectory(QByteArray text)
{
    waitingDirectory = std::move(text);
    saveDirectory();
}

void Stores::saveDirectory()
{
    if (directorySaves.underWay() > 0 || !waitingDirectory)
        return;

    directorySaves.run<bool>(
        lifetime,
        [path = directoryPath, text = *std::exchange(waitingDirectory, std::nullopt)] {
            if (!text.isValidUtf8())
                return platform::KeyValueStore::write(path, {{directoryKey, QString::fromUtf8(text)}});
            return platform::writePieces(path, directoryFile(text));
        },
        [this](bool isSaved) {
            if (!isSaved)
                console.print("Could not save the store " + directoryPath);
            saveDirectory();
        });
}

} // namespace core
