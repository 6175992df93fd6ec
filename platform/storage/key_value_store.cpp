/*
 * Keeps a JSON object in memory and its copy in one file. The constructor loads it, both setters
 * go through set(), which notes whether anything differs, and save() writes the whole object only
 * then.
 */
#include "platform/storage/key_value_store.h"

#include <QFile>
#include <QJsonDocument>

namespace platform {

KeyValueStore::KeyValueStore(QString storePath, const Console& console, FileAccess access)
    : path(std::move(storePath)), console(console), access(access)
{
    if (!QFile::exists(path))
        return;

    const auto document = QJsonDocument::fromJson(readBytes(path).value_or(""));
    values = document.object();
    // An empty or unreadable file gives no object either, so it is set aside like broken JSON.
    if (!document.isObject()) {
        const QString aside = path + ".damaged";
        // rename() does not overwrite, so an earlier damaged file has to go first.
        QFile::remove(aside);
        QFile::rename(path, aside);
        console.print("A damaged store was set aside as " + aside);
    }
}

std::optional<QString> KeyValueStore::text(const QString& key) const
{
    const QJsonValue value = values[key];
    return value.isString() ? std::optional(value.toString()) : std::nullopt;
}

std::optional<bool> KeyValueStore::flag(const QString& key) const
{
    const QJsonValue value = values[key];
    return value.isBool() ? std::optional(value.toBool()) : std::nullopt;
}

void KeyValueStore::store(const QString& key, const std::optional<QString>& text)
{
    set(key, text ? QJsonValue(*text) : QJsonValue(QJsonValue::Undefined));
}

void KeyValueStore::storeFlag(const QString& key, bool flag)
{
    set(key, flag);
}

void KeyValueStore::set(const QString& key, const QJsonValue& value)
{
    // An absent key reads as Undefined, and inserting Undefined removes a key. Clearing an absent
    // key is therefore no change.
    isChanged = isChanged || values.value(key) != value;
    values.insert(key, value);
}

bool KeyValueStore::save()
{
    if (!isChanged)
        return true;

    if (write(path, values, access))
        isChanged = false;
    else
        console.print("Could not save the store " + path);
    return !isChanged;
}

bool KeyValueStore::write(const QString& path, const QJsonObject& values, FileAccess access)
{
    return writeBytes(path, QJsonDocument(values).toJson(), access);
}

bool KeyValueStore::remove()
{
    values = {};
    // A file that was never there counts as removed. If it cannot be removed, isChanged stays true
    // and the next save() tries to replace it with an empty object.
    isChanged = !QFile::remove(path) && QFile::exists(path);
    if (isChanged)
        console.print("Could not remove the store " + path);
    return !isChanged;
}

} // namespace platform
