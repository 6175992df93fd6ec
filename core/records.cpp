#include "core/records.h"

#include "core/shared_state.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace core {

namespace {

constexpr qsizetype longestObjectId = 200;

template <typename Field>
const UserRecord* findBy(const QList<UserRecord>& records, Field field, const Value& wanted)
{
    const auto found = wanted ? std::ranges::find(records, *wanted, field) : records.end();
    return found == records.end() ? nullptr : &*found;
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
    for (const QJsonValue entry : reply["results"].toArray()) {
        if (auto record = UserRecord::fromJson(entry.toObject()))
            directory.results << std::move(*record);
    }
    return directory;
}

const UserRecord* UserDirectory::withUsername(const Value& username) const
{
    return findBy(results, &UserRecord::username, username);
}

const UserRecord* UserDirectory::withObjectId(const Value& objectId) const
{
    return findBy(results, &UserRecord::objectId, objectId);
}

std::optional<QStringList> decodeNames(const Value& list)
{
    const auto document = QJsonDocument::fromJson(list.value_or("[]").toUtf8());
    if (!document.isArray())
        return std::nullopt;

    QStringList names;
    for (const QJsonValue name : document.array()) {
        if (!name.isString())
            return std::nullopt;
        names << name.toString();
    }
    return names;
}

QString encodeNames(const QStringList& names)
{
    return QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(names)).toJson(QJsonDocument::Compact));
}

} // namespace core
