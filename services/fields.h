#pragma once

#include "platform/network/fields.h"

namespace services {

using platform::fieldTable;

/// Whether a value is what such a table, or one of its rules, allows. deploy/README.md says how to read them.
bool fits(const QJsonValue& value, const QJsonValue& rule);

} // namespace services
