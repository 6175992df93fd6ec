#include "core/fields.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QResource>

namespace core {

QJsonObject fieldTable(const QString& name)
{
    static const QJsonDocument tables =
        QJsonDocument::fromJson(QResource(":/core/fields.json").uncompressedData());
    return tables[name].toObject();
}

qsizetype encodedSize(QStringView text)
{
    const qsizetype quotes = 4;
    return QJsonDocument(QJsonArray{text.toString()}).toJson(QJsonDocument::Compact).size() - quotes;
}

bool fitsField(const QString& table, const QString& field, const QString& text)
{
    return !text.contains(QChar::Null) && encodedSize(text) <= fieldTable(table)[field].toInt();
}

platform::TextLimit inputLimit(const QString& table, const QString& field)
{
    const qsizetype most = fieldTable(table)[field].toInt();
    // No null character ever fits.
    const auto measure = [most](QStringView text) {
        return text.contains(QChar::Null) ? most + 1 : encodedSize(text);
    };
    return {.measure = measure, .most = most};
}

bool canBeUsername(const QString& name)
{
    return !name.isEmpty() && fitsField("signUp", "username", name);
}

} // namespace core
