/*
 * Checks received texts and limits inputs by the same count of UTF-16 units, in which an emoji
 * outside the basic plane takes two.
 */
#include "platform/network/received_text.h"

namespace platform {

std::optional<QString> formatReceivedText(const QJsonValue& message)
{
    const QJsonValue text = message["msgtext"];
    if (!text.isString() || text.toString().size() > maxReceivedTextLength)
        return std::nullopt;
    return text.toString();
}

TextLimit receivedTextLimit()
{
    return {.measure = [](QStringView text) { return text.size(); }, .most = maxReceivedTextLength};
}

} // namespace platform
