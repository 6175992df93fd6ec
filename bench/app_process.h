#pragma once

#include "bench/figures.h"
#include "bench/timed_application.h"

namespace bench {

/// One launch of the app, in a child process that is this same program.
struct Launch {
    /// The first argument of such a child.
    static constexpr auto marker = "--app-process";

    QString device;
    QString dataDir;
    QString settingsFile;
    /// Otherwise the launch ends when the main screen has come.
    bool browses = false;
};

/// Runs a launch, and Qt's event loop until it has ended. Throws when it fails.
AppFigures launchApp(const Launch& launch);

/// The child's side: does what the arguments ask, and writes the figures to standard output.
void runAppProcess(TimedApplication& application);

} // namespace bench
