#pragma once

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace tests {

/// Another program, which has a home folder of its own and finds neither the user's keyring nor a display.
/// The services of the test keep answering while it is waited for. It does not outlive this object.
class ChildProcess {
public:
    struct Options {
        QStringList arguments;
        QMap<QString, QString> environment;
        /// The system kills the program in the middle of the write that makes a file larger than this.
        std::optional<qint64> fatalFileSize;
    };

    /// A program that was built beside the tests, or else one on the path.
    ChildProcess(const QString& program, const Options& options);
    ~ChildProcess();

    /// All that it has printed so far, on either stream.
    QString output();

    /// Throws if the program ends without printing this.
    void waitForOutput(const QString& text);

    /// The first match of a pattern in what it prints; throws if the program ends without one.
    QRegularExpressionMatch waitForOutput(const QRegularExpression& pattern);

    /// The exit code, or nothing when a signal ended the program.
    std::optional<int> waitForEnd();

private:
    QTemporaryDir home;
    QProcess process;
    QByteArray printed;
};

} // namespace tests
