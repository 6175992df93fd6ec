#include "platform/network/fields.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QResource>

namespace platform {

using namespace std::string_view_literals;

namespace {

/// What a text takes of a field of at most so many bytes; a null character takes more than the field has.
qsizetype unitsOf(QStringView text, qsizetype most)
{
    return text.contains(QChar::Null) ? most + 1 : encodedSize(text);
}

} // namespace

QJsonObject fieldTable(const QString& name)
{
    static const QJsonDocument tables =
        QJsonDocument::fromJson(QResource(":/platform/fields.json").uncompressedData());
    return tables[name].toObject();
}

qsizetype encodedSize(QStringView text)
{
    return QJsonDocument(QJsonArray{text.toString()}).toJson(QJsonDocument::Compact).size() -
           std::ssize(R"([""])"sv);
}

bool fitsText(QStringView text, qsizetype most)
{
    return unitsOf(text, most) <= most;
}

TextLimit textFieldLimit(qsizetype most)
{
    return {.measure = [most](QStringView text) { return unitsOf(text, most); }, .most = most};
}

} // namespace platform
