/*
 * Converts a line to UTF-8 for standard output, flushing each one.
 */
#include "platform/loop/console.h"

#include <iostream>

namespace platform {

void Console::standardOutput(const QString& line)
{
    std::cout << line.toStdString() << '\n' << std::flush;
}

} // namespace platform
