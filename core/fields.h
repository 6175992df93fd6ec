#pragma once

#include <QJsonObject>

namespace core {

/// A table of deploy/fields.json, which says what each request to the backend may hold. Both backends go by
/// it, and so does the app where another member's text would otherwise make a request too large.
QJsonObject fieldTable(const QString& name);

/// Whether a text fits a text field of a table: as JSON in UTF-8, escapes included and quotes not, it takes
/// no more bytes than the table gives, and it holds no null character.
bool fitsField(const QString& table, const QString& field, const QString& text);

/// Whether a name could be a member's username at the backend: one that came from anywhere else cannot be
/// a member's, and has no place in the own name lists.
bool canBeUsername(const QString& name);

} // namespace core
