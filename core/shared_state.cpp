/*
 * Holds the table that ties a profile field's name at the backend to its place in UserRecord and
 * in SharedState, and the functions that walk it. Code that reads, stores or merges a profile
 * loops over this table through member pointers, so a new field is declared in both structs and
 * given a row here. The store's keys are derived from the same rows.
 */
#include "core/shared_state.h"

#include "core/fields.h"

#include <stdexcept>

namespace core {

std::span<const ProfileField> profileFields()
{
    using R = UserRecord;
    using S = SharedState;
    // Built once, at the first call, and kept until the program ends, so the returned span stays
    // valid. Rows that name no kind are Plain.
    static const ProfileField fields[] = {
        {"deleteuser", &R::deleteuser, &S::INPUTDELETEUSER, ProfileField::NameList},
        {"invited", &R::invited, &S::INPUTINVITED, ProfileField::NameList},
        {"liked", &R::liked, &S::INPUTLIKED, ProfileField::NameList},
        {"accepted", &R::accepted, &S::INPUTACCEPTED, ProfileField::NameList},
        {"age", &R::age, &S::INPUTAGE},
        {"height", &R::height, &S::INPUTHEIGHT},
        {"weight", &R::weight, &S::INPUTWEIGHT},
        {"gender", &R::gender, &S::INPUTGENDER},
        {"meet", &R::meet, &S::INPUTMEET},
        {"about", &R::about, &S::INPUTABOUT},
        {"postcode", &R::postcode, &S::INPUTPOSTCODE},
        {"body", &R::body, &S::INPUTBODY},
        {"eth", &R::eth, &S::INPUTETH},
        {"looking", &R::looking, &S::INPUTLOOKING},
        {"status", &R::status, &S::INPUTSTATUS},
        {"displayname", &R::displayname, &S::INPUTDISPLAYNAME},
        {"photo1", &R::photo1, &S::INPUTPHOTO1},
        {"photo2", &R::photo2, &S::INPUTPHOTO2, ProfileField::SparePhoto},
        {"photo3", &R::photo3, &S::INPUTPHOTO3, ProfileField::SparePhoto},
        {"photo4", &R::photo4, &S::INPUTPHOTO4, ProfileField::SparePhoto},
        {"photo5", &R::photo5, &S::INPUTPHOTO5, ProfileField::SparePhoto},
        {"photo1date", &R::photo1date, &S::INPUTPHOTO1DATE},
    };
    return fields;
}

void noteOwnRecord(SharedState& state, const UserRecord& record)
{
    // Cleared first, so that a field that was too long in an earlier record but fits in this one
    // is no longer listed.
    state.overlongInRecord.clear();
    for (const ProfileField& field : profileFields()) {
        if (const Value& value = record.*field.inRecord; value && !fitsField("profile", field.name, *value))
            state.overlongInRecord[field.name] = *value;
    }
}

QString storeKey(Global global)
{
    using S = SharedState;
    constexpr std::pair<Global, const char*> otherKeys[] = {
        {&S::INPUTNICKNAME, "INPUTNICKNAME"},     {&S::INPUTOBJECTID, "INPUTOBJECTID"},
        {&S::INPUTMAILID, "INPUTMAILID"},         {&S::INPUTNAME, "INPUTNAME"},
        {&S::INPUTHEADLINE, "INPUTHEADLINE"},     {&S::SEARCHPOSTCODE, "SEARCHPOSTCODE"},
        {&S::SEARCHGENDER, "SEARCHGENDER"},       {&S::SEARCHMEET, "SEARCHMEET"},
        {&S::SEARCHMINHEIGHT, "SEARCHMINHEIGHT"}, {&S::SEARCHMAXHEIGHT, "SEARCHMAXHEIGHT"},
        {&S::SEARCHMINWEIGHT, "SEARCHMINWEIGHT"}, {&S::SEARCHMAXWEIGHT, "SEARCHMAXWEIGHT"},
    };

    // The key comes from the backend's name: "photo1date" gives "INPUTPHOTO1DATE". Renaming a
    // field there therefore also changes the key under which its stored value is looked up.
    for (const ProfileField& field : profileFields()) {
        if (field.global == global)
            return "INPUT" + field.name.toUpper();
    }
    for (const auto& [other, key] : otherKeys) {
        if (other == global)
            return key;
    }
    // INPUTTOKEN is in neither table, so asking for its key ends here and it cannot reach
    // "appdata" by way of this function.
    throw std::logic_error("this shared value has no place in the store");
}

} // namespace core
