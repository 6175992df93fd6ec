/*
 * Reads whole files, and writes each one under another name until its content is complete.
 * writeBytes() passes its bytes as a single piece to writePieces(), which commits through
 * QSaveFile, while writeCacheFile() renames a temporary file itself.
 */
#include "platform/storage/files.h"

#include <QFile>
#include <QSaveFile>
#include <QTemporaryFile>

namespace platform {

std::optional<QByteArray> readBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? std::optional(file.readAll()) : std::nullopt;
}

bool writeBytes(const QString& path, const QByteArray& bytes, FileAccess access)
{
    return writePieces(
        path,
        [bytes, isWritten = false]() mutable {
            return std::exchange(isWritten, true) ? QByteArray() : bytes;
        },
        access);
}

bool writePieces(const QString& path, const std::function<QByteArray()>& next, FileAccess access)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // This comes before the first piece, so that no content is ever in a file with wider
    // permissions.
    if (access == FileAccess::OwnerOnly && !file.setPermissions(QFile::ReadOwner | QFile::WriteOwner))
        return false;
    for (QByteArray piece = next(); !piece.isEmpty(); piece = next()) {
        if (file.write(piece) != piece.size())
            return false;
    }
    // Left to commit(), a buffered write can fail unnoticed.
    return file.flush() && file.commit();
}

bool writeCacheFile(const QString& path, const QByteArray& bytes)
{
    QTemporaryFile file(path + ".XXXXXX");
    if (!file.open() || file.write(bytes) != bytes.size() || !file.flush())
        return false;

    QFile::remove(path);
    const bool isInPlace = file.rename(path);
    // After the rename the object stands for the file in its final place, which auto-removal would
    // delete. After a failure it clears the temporary file away.
    file.setAutoRemove(!isInPlace);
    return isInPlace;
}

} // namespace platform
