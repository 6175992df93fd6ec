/*
 * Turns the command line into one Options value, or throws a single line that says what is wrong.
 * Help is answered before any value is checked, so it works beside an unknown device or without a
 * scene. After that the device, the data folder and the scene are checked in turn, and the first
 * bad one ends the parse.
 */
#include "app/options.h"

#include "platform/storage/directories.h"

#include <QCommandLineParser>

#include <stdexcept>

namespace app {

namespace {

[[noreturn]] void refuse(const QString& reason)
{
    throw std::runtime_error(reason.toStdString());
}

} // namespace

Options Options::parse(const QStringList& arguments, const QStringList& scenes)
{
    const QString devices = "iphone, iphone-small, ipad or android:WIDTHxHEIGHT";
    const QCommandLineOption device("device", "The device to be: " + devices + ".", "name", "iphone");
    const QCommandLineOption dataDir(
        "data-dir", "Keep the stores and caches here, not in the user's standard folders.", "folder");
    const QCommandLineOption settings("settings",
                                      "The addresses and keys of the services, not those installed.", "file",
                                      platform::Directories::installed() + "/settings.ini");
    const QCommandLineOption help({"h", "help"}, "Show this help.");

    QCommandLineParser parser;
    parser.setApplicationDescription("Quorvane: find partners to train with at your gym.");
    parser.addOptions({device, dataDir, settings, help});
    if (!scenes.isEmpty())
        parser.addPositionalArgument("scene", scenes.join(" or "));
    // parse() only reports a failure, where process() would print it and end the program past the
    // caller's catch.
    if (!parser.parse(arguments))
        refuse(parser.errorText());
    if (parser.isSet(help))
        return {.help = parser.helpText()};

    const auto facts = platform::DeviceFacts::named(parser.value(device));
    if (!facts)
        refuse("Unknown device '" + parser.value(device) + "'; use " + devices + '.');
    Options options{.device = *facts, .settingsFile = parser.value(settings)};
    if (parser.isSet(dataDir))
        options.dataDir = parser.value(dataDir);
    // An unset folder compares unequal to any string and passes, so this refuses only an option
    // given with an empty value.
    if (options.dataDir == "")
        refuse("The data folder has no name.");

    QStringList rest = parser.positionalArguments();
    if (!scenes.isEmpty()) {
        // value(0) is an empty string when there is no argument, so a missing scene is refused
        // like an unknown one.
        if (!scenes.contains(rest.value(0)))
            refuse("Name a scene: " + scenes.join(" or ") + '.');
        options.scene = rest.takeFirst();
    }
    if (!rest.isEmpty())
        refuse("Unexpected argument '" + rest.first() + "'.");
    return options;
}

} // namespace app
