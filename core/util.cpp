#include "core/util.h"

#include "platform/storage/files.h"

#include <QFile>

namespace core {

using namespace platform;

std::optional<QString> readFile(const Directories& directories, const QString& name, BaseDirectory base)
{
    const auto bytes = readBytes(directories.pathForFile(name, base));
    return bytes ? std::optional(QString::fromUtf8(*bytes)) : std::nullopt;
}

void writeFile(const Directories& directories, const QString& text, const QString& name, BaseDirectory base)
{
    // Removed first, so that a failed write cannot leave the earlier text to be taken for the new one.
    const QString path = directories.pathForFile(name, base);
    QFile::remove(path);
    writeBytes(path, text.toUtf8());
}

} // namespace core
