#include "core/stores.h"

namespace core {

namespace {

constexpr auto tokenKey = "INPUTTOKEN";
constexpr auto registeredKey = "REGISTERED";

} // namespace

Stores::Stores(platform::Device& device, SharedState& state)
    : state(state),
      credentials(device.credentials),
      appdata(device.openStore("appdata")),
      origdata(device.openStore("origdata"))
{}

void Stores::restore()
{
    using S = SharedState;
    for (const Global global :
         {&S::INPUTNAME, &S::INPUTNICKNAME, &S::INPUTOBJECTID, &S::INPUTMAILID, &S::SEARCHMINWEIGHT,
          &S::SEARCHMAXWEIGHT, &S::SEARCHMINHEIGHT, &S::SEARCHMAXHEIGHT, &S::SEARCHMEET, &S::SEARCHGENDER})
        state.*global = appdata.text(storeKey(global));
    state.INPUTNAME = state.INPUTNAME.value_or("");
    state.REGISTERED = appdata.flag(registeredKey).value_or(false);

    // Earlier versions of the app kept the token in the clear.
    state.INPUTTOKEN = credentials.read(tokenKey);
    if (const Value exposed = appdata.text(tokenKey)) {
        if (!state.INPUTTOKEN)
            storeToken(exposed);
        appdata.store(tokenKey, std::nullopt);
        appdata.save();
    }
}

void Stores::set(Global global, const Value& value)
{
    state.*global = value;
    appdata.store(storeKey(global), value);
}

void Stores::store(Global global, const Value& value)
{
    set(global, value);
    appdata.save();
}

void Stores::storeRegistered(bool isRegistered)
{
    state.REGISTERED = isRegistered;
    appdata.storeFlag(registeredKey, isRegistered);
    appdata.save();
}

void Stores::storeToken(const Value& token)
{
    state.INPUTTOKEN = token;
    credentials.write(tokenKey, token);
}

void Stores::storeProfile(const UserRecord& record)
{
    for (const ProfileField& field : profileFields())
        set(field.global, record.*field.inRecord);
    appdata.save();
}

void Stores::storeDirectory(const QByteArray& text)
{
    state.origData = text;
    origdata.store("ORIGDATA", QString::fromUtf8(text));
    origdata.save();
}

} // namespace core
