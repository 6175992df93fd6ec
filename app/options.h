#pragma once

#include "platform/native/device_facts.h"

#include <QStringList>

namespace app {

/// What the command line asks for.
struct Options {
    /// Throws, with one line for the user, on a bad option or value. A program that names scenes takes one of
    /// them as its argument.
    static Options parse(const QStringList& arguments, const QStringList& scenes = {});

    /// When this is set, the program only prints it.
    std::optional<QString> help;
    platform::DeviceFacts device;
    std::optional<QString> dataDir;
    QString settingsFile;
    /// The scene that the loading screen hands over to.
    QString scene = "mainscene";
};

} // namespace app
