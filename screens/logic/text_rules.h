#pragma once

#include <QString>

namespace screens {

/// The picker label of a member who keeps a number private.
inline const QString doNotShow = QStringLiteral("Do not show");
/// The label of a search value that does not restrict.
inline const QString noRestriction = QStringLiteral("None");

/// The start of a text that takes at most so many bytes in UTF-8. It never ends in half a character.
QString firstBytes(const QString& text, qsizetype bytes);

/// An e-mail address as a username: the letters A to Z in lower case, all else as it is.
QString toUsername(QString address);

/// A picker label with its unit, which a private number does without.
QString withUnit(const QString& label, const QString& unit);

} // namespace screens
