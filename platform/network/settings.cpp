/*
 * Reads the settings from an INI file and stops with an exception at the first fault.
 * loadSettings() opens the file, reads two flags and lets TESTMODE choose the group from which the
 * hosts and keys then come. The checks sit in the class above it, whose refuse() puts the path of
 * the file into each message.
 */
#include "platform/network/settings.h"

#include <QFileInfo>
#include <QHostAddress>
#include <QSettings>

#include <stdexcept>

namespace platform {

namespace {

class SettingsFile {
public:
    explicit SettingsFile(const QString& path) : path(path), ini(path, QSettings::IniFormat)
    {
        // QSettings opens a missing file without complaint and merely finds no values in it, so
        // the file is checked separately.
        const QFileInfo file(path);
        if (!file.isFile() || !file.isReadable())
            refuse("is missing or cannot be read");
    }

    /// QSettings takes a value with commas for a list.
    QString optional(const QString& key) const { return ini.value(key).toStringList().join(','); }

    QString required(const QString& key) const
    {
        QString value = optional(key);
        // A key that is present but empty is refused like an absent one.
        if (value.isEmpty())
            refuse("has no value for " + key);
        return value;
    }

    bool flag(const QString& key, bool fallback) const
    {
        const QString value = optional(key).toLower();
        // Case does not matter, so TRUE passes, while 1 or yes is refused.
        if (!value.isEmpty() && value != "true" && value != "false")
            refuse("needs true or false for " + key);
        return value.isEmpty() ? fallback : value == "true";
    }

    QUrl address(const QString& key) const
    {
        QUrl url(required(key), QUrl::StrictMode);
        // The host is compared as text and never looked up: a name other than localhost that
        // resolves to loopback still needs https.
        const bool isLoopback = url.host() == "localhost" || QHostAddress(url.host()).isLoopback();
        const bool isSafe = url.scheme() == "https" || (url.scheme() == "http" && isLoopback);
        if (!url.isValid() || url.host().isEmpty() || !isSafe)
            refuse("needs an https address for " + key + " (plain http is for loopback only)");
        return url;
    }

private:
    [[noreturn]] void refuse(const QString& fault) const
    {
        throw std::runtime_error(QString("The settings file %1 %2.").arg(path, fault).toStdString());
    }

    QString path;
    QSettings ini;
};

} // namespace

Settings loadSettings(const QString& path)
{
    const SettingsFile file(path);
    Settings settings;
    // The defaults of the struct are the fallbacks, so a file without these keys selects the
    // production set.
    settings.TESTMODE = file.flag("TESTMODE", settings.TESTMODE);
    settings.ADVERSION = file.flag("ADVERSION", settings.ADVERSION);

    const QString set = settings.TESTMODE ? "test/" : "production/";
    settings.backend.host = file.address(set + "host");
    settings.backend.APPID = file.required(set + "APPID");
    settings.backend.RESTAPIKEY = file.required(set + "RESTAPIKEY");
    settings.messaging.origin = file.address(set + "origin");
    settings.messaging.subscribeKey = file.required(set + "subscribeKey");
    settings.messaging.publishKey = file.required(set + "publishKey");
    settings.messaging.secretKey = file.required(set + "secretKey");
    settings.androidAdUnit = file.optional("ads/android");
    settings.otherAdUnit = file.optional("ads/other");
    return settings;
}

} // namespace platform
