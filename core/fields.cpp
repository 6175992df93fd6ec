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

bool fitsField(const QString& table, const QString& field, const QString& text)
{
    const qsizetype quotes = 4;
    const qsizetype size = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact).size() - quotes;
    return !text.contains(QChar::Null) && size <= fieldTable(table)[field].toInt();
}

bool canBeUsername(const QString& name)
{
    return !name.isEmpty() && fitsField("signUp", "username", name);
}

} // namespace core
