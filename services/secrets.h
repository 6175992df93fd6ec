#pragma once

#include <QString>

namespace services {

/// 128 random bits in hexadecimal.
QString randomKey();

/// Ten random letters and digits. The first is a letter, since a member's id also names a class.
QString randomObjectId();

/// A salted hash, together with what it takes to check a password against it.
QString hashPassword(const QString& password, int rounds);

/// The hash of a password made as an earlier one was, with its rounds and salt: that one itself when the
/// password is the one that was hashed. Empty when the earlier one is no such hash.
QString hashAs(const QString& password, const QString& earlier);

/// Whether a password is the one that was hashed. None matches an empty hash.
bool matchesHash(const QString& password, const QString& hash);

} // namespace services
