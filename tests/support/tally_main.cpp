// Sums over the seeds of each release how often the random member judged each promise, and how often it
// acted while background work ran, and fails when one of those happened so seldom that it says little.

#include <QCoreApplication>
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>

#include <iostream>

namespace {

constexpr int leastJudgements = 10;
const QStringList promises{"SEND", "Submit", "log-in", "overlap"};

} // namespace

int main(int argc, char** argv)
{
    const QCoreApplication application(argc, argv);
    const QDir folder(application.arguments().value(1));

    QMap<QString, QMap<QString, int>> sums;
    QMap<QString, QStringList> seeds;
    for (const QFileInfo& entry : folder.entryInfoList({"*.json"}, QDir::Files, QDir::Name)) {
        QFile file(entry.filePath());
        const QJsonObject tally =
            file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll()).object() : QJsonObject();
        const QString release = tally["release"].toString();
        if (release.isEmpty()) {
            std::cout << "Not a tally: " << entry.filePath().toStdString() << std::endl;
            return 1;
        }
        seeds[release] << QString::number(tally["seed"].toInteger());
        for (const QString& promise : promises)
            sums[release][promise] += tally[promise].toInt();
    }
    if (sums.isEmpty())
        std::cout << "No random member has run." << std::endl;

    int status = 0;
    for (const auto& [release, judged] : sums.asKeyValueRange()) {
        std::cout << release.toStdString() << ", seeds " << seeds[release].join(", ").toStdString() << ':';
        for (const QString& promise : promises)
            std::cout << ' ' << judged[promise] << ' ' << promise.toStdString();
        std::cout << std::endl;
        for (const QString& promise : promises) {
            if (judged[promise] < leastJudgements) {
                std::cout << "  " << promise.toStdString() << " was seen fewer than " << leastJudgements
                          << " times." << std::endl;
                status = 1;
            }
        }
    }
    return status;
}
