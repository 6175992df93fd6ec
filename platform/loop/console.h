#pragma once

#include <QString>

#include <functional>

namespace platform {

/// Where the app's plain log lines go.
class Console {
public:
    using Sink = std::function<void(const QString& line)>;

    /// Writes a line to standard output and flushes it.
    static void standardOutput(const QString& line);

    explicit Console(Sink sink = standardOutput) : sink(std::move(sink)) {}

    void print(const QString& line) const { sink(line); }

    /// Prints a label and a value on one line, with a tab between them.
    void print(const QString& label, const QString& value) const { sink(label + '\t' + value); }

private:
    Sink sink;
};

} // namespace platform
