#include "services/fields.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QResource>

namespace services {

using namespace std::string_view_literals;

namespace {

/// The bytes that a text takes between its quotes in a reply.
qsizetype encodedSize(const QJsonValue& text)
{
    return QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact).size() - std::ssize(R"([""])"sv);
}

} // namespace

QJsonObject fieldTable(const QString& name)
{
    static const QJsonDocument tables =
        QJsonDocument::fromJson(QResource(":/fields.json").uncompressedData());
    return tables[name].toObject();
}

bool fits(const QJsonValue& value, const QJsonValue& rule)
{
    if (rule.isBool())
        return value == rule;
    // The real backend's database has no text with a null character.
    if (rule.isDouble())
        return value.isString() && !value.toString().contains(QChar::Null) &&
               encodedSize(value) <= rule.toInt();

    const auto fieldFits = [&](const QString& name) { return fits(value[name], rule[name]); };
    return rule.isObject() && value.isObject() && std::ranges::all_of(value.toObject().keys(), fieldFits);
}

} // namespace services
