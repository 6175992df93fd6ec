/*
 * Runs another program in an environment built from nothing, gathers what it prints, and waits for
 * a text or for its end. The environment, the channels and the file limit are set before the
 * start, because they have no effect on a process that already runs.
 */
#include "tests/support/child_process.h"

#include "tests/support/wait_until.h"

#include <QCoreApplication>
#include <QStandardPaths>

#include <sys/resource.h>

#include <csignal>

namespace tests {

ChildProcess::ChildProcess(const QString& program, const Options& options)
{
    QProcessEnvironment environment;
    environment.insert("PATH", qEnvironmentVariable("PATH"));
    environment.insert("LANG", "C.UTF-8");
    environment.insert("HOME", home.path());
    environment.insert("XDG_RUNTIME_DIR", home.path());
    environment.insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + home.filePath("no-bus"));
    // Comes last, so a test can replace the values above.
    for (const auto& [name, value] : options.environment.asKeyValueRange())
        environment.insert(name, value);
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);

    if (options.fatalFileSize) {
        // Runs in the child before the program is loaded. An ignored SIGXFSZ would stay ignored in
        // the new program, and its write would merely fail, so the default action is restored; the
        // zero core limit stops that action from leaving a core file.
        process.setChildProcessModifier([size = static_cast<rlim_t>(*options.fatalFileSize)] {
            const rlimit fileSize{size, size};
            const rlimit noCore{};
            setrlimit(RLIMIT_FSIZE, &fileSize);
            setrlimit(RLIMIT_CORE, &noCore);
            std::signal(SIGXFSZ, SIG_DFL);
        });
    }

    const QString built = QStandardPaths::findExecutable(program, {QCoreApplication::applicationDirPath()});
    process.start(built.isEmpty() ? program : built, options.arguments);
    if (!process.waitForStarted(-1))
        throw std::runtime_error("Cannot start " + program.toStdString() + '.');
}

ChildProcess::~ChildProcess()
{
    // If the program is still running after the default 30 seconds, the destructor of QProcess
    // kills it. The home folder is declared earlier and so is removed later.
    process.terminate();
    process.waitForFinished();
}

QString ChildProcess::output()
{
    // The bytes are kept and decoded as a whole, so a character split between two reads comes out
    // right.
    printed += process.readAll();
    return QString::fromUtf8(printed);
}

void ChildProcess::waitForOutput(const QString& text)
{
    waitForOutput(QRegularExpression(QRegularExpression::escape(text)));
}

QRegularExpressionMatch ChildProcess::waitForOutput(const QRegularExpression& pattern)
{
    waitUntil([&] { return pattern.match(output()).hasMatch() || process.state() == QProcess::NotRunning; },
              qPrintable(pattern.pattern()));
    // Matched again because the wait also ends with the program; one that prints the text and
    // quits at once still counts.
    QRegularExpressionMatch match = pattern.match(output());
    if (!match.hasMatch())
        throw std::runtime_error((process.program() + " ended early:\n" + output()).toStdString());
    return match;
}

std::optional<int> ChildProcess::waitForEnd()
{
    waitUntil([this] { return process.state() == QProcess::NotRunning; }, "a program to end");
    return process.exitStatus() == QProcess::NormalExit ? std::optional(process.exitCode()) : std::nullopt;
}

} // namespace tests
