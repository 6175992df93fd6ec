#pragma once

#include "platform/loop/console.h"

namespace platform {

enum class BaseDirectory { Resource, Caches, Temporary };

/// Where one copy of the app keeps its files.
struct Directories {
    /// Everything in one folder. Makes the folders, and throws when it cannot.
    static Directories inFolder(const QString& folder);

    /// The user's standard folders. Makes them, and throws when it cannot.
    static Directories standard();

    /// The folder of the files that were installed with the program, found from the program's own place.
    static QString installed();

    QString pathForFile(const QString& name, BaseDirectory base) const;

    /// The id of this copy, made at its first start. A failure to save it is reported on the console.
    QString deviceId(const Console& console) const;

    QString resource;
    QString data;
    QString stores;
    QString caches;
    QString temporary;
};

} // namespace platform
