#pragma once

#include "platform/network/fields.h"

namespace core {

using platform::encodedSize;
using platform::fieldTable;

/// Whether a text fits a text field of a table: it takes no more bytes than the table gives, and it holds no
/// null character.
bool fitsField(const QString& table, const QString& field, const QString& text);

/// What an input may hold of a text field of a table, so that whatever the member types or pastes is taken.
platform::TextLimit inputLimit(const QString& table, const QString& field);

/// Whether a name could be a member's username at the backend: one that came from anywhere else cannot be
/// a member's, and has no place in the own name lists.
bool canBeUsername(const QString& name);

} // namespace core
