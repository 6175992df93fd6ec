/*
 * Checks texts and limits inputs by the same entry of the field table, so that both agree.
 */
#include "core/fields.h"

namespace core {

bool fitsField(const QString& table, const QString& field, const QString& text)
{
    return platform::fitsText(text, fieldTable(table)[field].toInt());
}

platform::TextLimit inputLimit(const QString& table, const QString& field)
{
    return platform::textFieldLimit(fieldTable(table)[field].toInt());
}

bool canBeUsername(const QString& name)
{
    // An empty name takes no bytes and would pass the size check, so it is refused here.
    return !name.isEmpty() && fitsField("signUp", "username", name);
}

} // namespace core
