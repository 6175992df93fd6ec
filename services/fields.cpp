/*
 * Checks a JSON value against a rule, going down through nested objects.
 */
#include "services/fields.h"

namespace services {

bool fits(const QJsonValue& value, const QJsonValue& rule)
{
    if (rule.isBool())
        return value == rule;
    if (rule.isDouble())
        return value.isString() && platform::fitsText(value.toString(), rule.toInt());

    // A name that the rule lacks gives an undefined rule, which nothing fits; one that the value
    // lacks is not checked.
    const auto fieldFits = [&](const QString& name) { return fits(value[name], rule[name]); };
    return rule.isObject() && value.isObject() && std::ranges::all_of(value.toObject().keys(), fieldFits);
}

} // namespace services
