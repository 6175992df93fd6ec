#pragma once

#include "platform/storage/directories.h"

#include <QList>

#include <optional>

namespace core {

/// The whole text of a file, or nothing when it cannot be opened.
std::optional<QString> readFile(const platform::Directories& directories, const QString& name,
                                platform::BaseDirectory base = platform::BaseDirectory::Resource);

/// Replaces a file with a text. A file that cannot be made is left unwritten.
void writeFile(const platform::Directories& directories, const QString& text, const QString& name,
               platform::BaseDirectory base = platform::BaseDirectory::Resource);

template <typename Element>
QList<Element> tablereverse(const QList<Element>& list)
{
    return {list.rbegin(), list.rend()};
}

} // namespace core
