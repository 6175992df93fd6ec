#pragma once

#include <QJsonDocument>
#include <QJsonObject>

namespace platform {

/// The compact JSON text of an object, as it goes over the wire.
QByteArray encodeJson(const QJsonObject& object);

/// What stands for a UTF-8 text between the quotes of a JSON string, made without the copies in UTF-16 that a
/// QJsonValue takes. The text must be valid UTF-8, but may be cut anywhere into pieces that are escaped one
/// by one.
QByteArray escapeJsonString(QByteArrayView text);

/// Decodes a text that others may have written into, or gives a null document if it is not JSON. A value that
/// is nested too deeply or is too large a number reads as null, and costs nothing around it.
QJsonDocument decodeJson(const QByteArray& text);

/// The start of a JSON text that was cut short, closed after the last whole element of the outermost array
/// that the cut fell into. Empty if it fell into none.
QByteArray wholeElementsOf(const QByteArray& text);

/// Decodes that.
QJsonDocument decodeCutJson(const QByteArray& text);

} // namespace platform
