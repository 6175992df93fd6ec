/*
 * Works out the folders the app uses and creates the writable ones. inFolder() and standard() both
 * go through layOut() and differ only in whether data and caches share a root. The resource folder
 * is not created, since it comes with the installation.
 */
#include "platform/storage/directories.h"

#include "platform/storage/files.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>
#include <QUuid>

#include <stdexcept>

namespace platform {

namespace {

QString made(const QString& folder)
{
    // mkpath() also succeeds for a folder that exists but is read-only, hence the second check.
    if (!QDir().mkpath(folder) || !QFileInfo(folder).isWritable())
        throw std::runtime_error("cannot write to the folder " + folder.toStdString());
    // canonicalPath() gives an empty string for a folder that does not exist, so this has to
    // follow mkpath().
    return QDir(folder).canonicalPath();
}

Directories layOut(const QString& data, const QString& cache)
{
    return {.resource = Directories::installed() + "/assets",
            .data = made(data),
            .stores = made(data + "/stores"),
            .caches = made(cache + "/caches"),
            .temporary = made(cache + "/temporary")};
}

} // namespace

Directories Directories::inFolder(const QString& folder)
{
    return layOut(folder, folder);
}

Directories Directories::standard()
{
    return layOut(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation),
                  QStandardPaths::writableLocation(QStandardPaths::CacheLocation));
}

QString Directories::installed()
{
    // A program in /opt/app/bin gets /opt/app/share/quorvane.
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + "/../share/quorvane");
}

QString Directories::pathForFile(const QString& name, BaseDirectory base) const
{
    const QString& folder = base == BaseDirectory::Resource ? resource
                            : base == BaseDirectory::Caches ? caches
                                                            : temporary;
    return folder + '/' + name;
}

QString Directories::deviceId(const Console& console) const
{
    const QString path = data + "/device-id";
    // A missing or garbled file gives a null id and is replaced. When the save fails, the new id
    // is still returned, but the next call makes another.
    QUuid id = QUuid::fromString(QString::fromUtf8(readBytes(path).value_or("").trimmed()));
    if (id.isNull()) {
        id = QUuid::createUuid();
        if (!writeBytes(path, id.toByteArray(QUuid::WithoutBraces) + '\n'))
            console.print("Could not save the device id " + path);
    }
    return id.toString(QUuid::WithoutBraces);
}

} // namespace platform
