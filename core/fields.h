#pragma once

#include "platform/native/text_input.h"

#include <QJsonObject>

namespace core {

/// A table of deploy/fields.json, which says what each request to the backend may hold. Both backends go by
/// it, and so does the app where another member's text would otherwise make a request too large.
QJsonObject fieldTable(const QString& name);

/// The bytes that a text takes as JSON in UTF-8, escapes included and quotes not: what the backends count.
qsizetype encodedSize(QStringView text);

/// Whether a text fits a text field of a table: it takes no more bytes than the table gives, and it holds no
/// null character.
bool fitsField(const QString& table, const QString& field, const QString& text);

/// What an input may hold of a text field of a table, so that whatever the member types or pastes is taken.
platform::TextLimit inputLimit(const QString& table, const QString& field);

/// Whether a name could be a member's username at the backend: one that came from anywhere else cannot be
/// a member's, and has no place in the own name lists.
bool canBeUsername(const QString& name);

} // namespace core
