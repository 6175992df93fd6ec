#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

namespace platform {

enum class FileAccess { Usual, OwnerOnly };

/// All of a file, or nothing when it cannot be opened.
std::optional<QByteArray> readBytes(const QString& path);

/// Replaces a file in one step: a kill at any moment leaves the old content or the new, and a failure
/// leaves the old.
bool writeBytes(const QString& path, const QByteArray& bytes, FileAccess access = FileAccess::Usual);

/// The same, for a content too large to be made whole beforehand: each call of `next` gives the piece that
/// follows, and the content ends at the first empty one.
bool writePieces(const QString& path, const std::function<QByteArray()>& next,
                 FileAccess access = FileAccess::Usual);

/// Writes a file that can be made again. A kill leaves it whole or absent, but a loss of power may leave it
/// empty: this does not wait for the disk, which a thousand photos in a row cannot afford.
bool writeCacheFile(const QString& path, const QByteArray& bytes);

} // namespace platform
