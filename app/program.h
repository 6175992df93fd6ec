#pragma once

#include "core/app.h"

namespace app {

/// Scenes that a program offers besides the app's own, of which its command line chooses one.
struct ExtraScenes {
    QStringList names;
    std::function<void(core::App&)> add;
};

/// Runs the app in a window until that is closed, and returns the exit code.
int runProgram(int argc, char** argv, const ExtraScenes& extraScenes = {});

} // namespace app
