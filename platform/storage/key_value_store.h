#pragma once

#include "platform/loop/console.h"
#include "platform/storage/files.h"

#include <QJsonObject>

namespace platform {

/// Texts and flags by key, in one file. A change reaches the next launch once the store is saved.
class KeyValueStore {
public:
    /// Opens a store, empty if it does not exist. A damaged one is set aside, reported and starts empty.
    KeyValueStore(QString path, const Console& console, FileAccess access = FileAccess::Usual);

    /// Nothing for a key that is absent or holds another type.
    std::optional<QString> text(const QString& key) const;
    std::optional<bool> flag(const QString& key) const;

    /// Storing nothing clears the key.
    void store(const QString& key, const std::optional<QString>& text);
    void storeFlag(const QString& key, bool flag);

    /// Writes all values in one step, if any has changed. A failure is reported on the console, and the
    /// changes wait for the next save.
    bool save();

    /// Empties the store and takes its file away, which needs no room on the disk.
    bool remove();

    /// Replaces the file of a store with these values, as `save` does. It touches no store, so that any
    /// thread may write a store that nobody reads while the app runs.
    static bool write(const QString& path, const QJsonObject& values, FileAccess access = FileAccess::Usual);

private:
    void set(const QString& key, const QJsonValue& value);

    QString path;
    const Console& console;
    FileAccess access;
    QJsonObject values;
    bool isChanged = false;
};

} // namespace platform
