#pragma once

#include "platform/native/text_input.h"

#include <QJsonValue>

#include <optional>

namespace platform {

/// Anyone can publish, and laying out a text of any length would freeze the screen.
constexpr qsizetype maxReceivedTextLength = 4096;

/// The `msgtext` of a received message, unchanged. Nothing if the message has none, or a huge one.
std::optional<QString> formatReceivedText(const QJsonValue& message);

/// What an input may hold of a text that is to come back through formatReceivedText(), as what is published
/// comes back to its sender.
TextLimit receivedTextLimit();

} // namespace platform
