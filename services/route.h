#pragma once

#include "services/exchange.h"

#include <optional>

namespace services {

/// Matches a request against a method and a path such as "1/users/*". Gives the segments that stand where the
/// stars do, none of which is empty.
std::optional<QStringList> matchRoute(const Request& request, const char* method, const QString& pattern);

} // namespace services
