/*
 * Reads member records and name lists out of JSON and writes name lists back, taking what is
 * missing or of the wrong type as absent instead of failing. A listing goes through
 * UserDirectory::fromJson, which hands each entry to UserRecord::fromJson; that checks the
 * objectId first, then fills the fields that profileFields names. Name lists arrive as JSON text
 * inside a field, so they stay text in the record until decodeNames is called.
 */
#include "core/records.h"

#include "core/shared_state.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace core {

namespace {

constexpr qsizetype longestObjectId = 200;

template <typename Field>
const UserRecord* findBy(const UserDirectory& directory, Field field, const Value& wanted)
{
    // An absent wanted value must match nobody: compared as it is, it would equal the absent
    // username of the first record without one. A member in both lists is found in `results`.
    for (const auto* records : {&directory.results, &directory.hiddenBySearch}) {
        const auto found = wanted ? std::ranges::find(*records, *wanted, field) : records->end();
        if (found != records->end())
            return &*found;
    }
    return nullptr;
}

QJsonDocument decodeList(const Value& list)
{
    return QJsonDocument::fromJson(list.value_or("[]").toUtf8());
}

} // namespace

Value textField(const QJsonObject& object, const QString& name)
{
    const QJsonValue value = object[name];
    return value.isString() ? Value(value.toString()) : std::nullopt;
}

void setField(QJsonObject& object, const QString& name, const Value& value)
{
    if (value)
        object[name] = *value;
}

bool isObjectId(const Value& text)
{
    // The bound of 0x80 is needed because isLetterOrNumber also takes letters of other scripts,
    // such as "é". A dot or a slash fails, so "a/b" is no objectId.
    const auto isAllowed = [](QChar character) {
        return (character.unicode() < 0x80 && character.isLetterOrNumber()) || character == '-' ||
               character == '_';
    };
    return text && !text->isEmpty() && text->size() <= longestObjectId &&
           std::ranges::all_of(*text, isAllowed);
}

std::optional<UserRecord> UserRecord::fromJson(const QJsonObject& object)
{
    const Value objectId = textField(object, "objectId");
    if (!isObjectId(objectId))
        return std::nullopt;

    UserRecord record{.objectId = *objectId,
                      .username = textField(object, "username"),
                      .updatedAt = textField(object, "updatedAt")};
    for (const ProfileField& field : profileFields())
        record.*field.inRecord = textField(object, field.name);
    return record;
}

UserDirectory UserDirectory::fromJson(const QJsonObject& reply)
{
    UserDirectory directory;
    // An entry that is no object becomes an empty one, has no objectId and is skipped.
    for (const QJsonValue entry : reply["results"].toArray()) {
        if (auto record = UserRecord::fromJson(entry.toObject()))
            directory.results << std::move(*record);
    }
    return directory;
}

const UserRecord* UserDirectory::withUsername(const Value& username) const
{
    return findBy(*this, &UserRecord::username, username);
}

const UserRecord* UserDirectory::withObjectId(const Value& objectId) const
{
    return findBy(*this, &UserRecord::objectId, objectId);
}

std::optional<QStringList> decodeNames(const Value& list)
{
    const QJsonDocument document = decodeList(list);
    if (!document.isArray())
        return std::nullopt;

    QStringList names;
    for (const QJsonValue name : document.array()) {
        if (name.isString())
            names << name.toString();
    }
    return names;
}

bool holdsOnlyNames(const Value& list)
{
    const auto names = decodeNames(list);
    // decodeNames drops elements that are not strings, so a difference in size shows them: ["a",5]
    // gives 1 name for 2 elements, hence false. An absent list gives 0 and 0, hence true.
    return names && names->size() == decodeList(list).array().size();
}

QString encodeNames(const QStringList& names)
{
    return QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(names)).toJson(QJsonDocument::Compact));
}

} // namespace core
