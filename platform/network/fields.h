#pragma once

#include "platform/native/text_input.h"

#include <QJsonObject>

namespace platform {

/// A table of deploy/fields.json, which says what each request to the backend may hold. Both backends go by
/// it, and so does the app where another member's text would otherwise make a request too large.
QJsonObject fieldTable(const QString& name);

/// The bytes that a text takes as JSON in UTF-8, escapes included and quotes not: what the backends count.
qsizetype encodedSize(QStringView text);

/// Whether a text fits a text field of at most so many bytes: it takes no more than that, and it holds no
/// null character, since the real backend's database keeps no text with one.
bool fitsText(QStringView text, qsizetype most);

/// What an input may hold of such a field, so that whatever the member types or pastes is taken.
TextLimit textFieldLimit(qsizetype most);

} // namespace platform
