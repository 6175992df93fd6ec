#pragma once

#include <QJsonObject>

namespace services {

/// A table of deploy/fields.json, which says for both backends what a request may hold.
QJsonObject fieldTable(const QString& name);

/// Whether a value is what such a table, or one of its rules, allows. deploy/README.md says how to read them.
bool fits(const QJsonValue& value, const QJsonValue& rule);

} // namespace services
