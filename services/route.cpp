/*
 * Compares a request with a pattern segment by segment and collects what the stars cover.
 */
#include "services/route.h"

namespace services {

std::optional<QStringList> matchRoute(const Request& request, const char* method, const QString& pattern)
{
    const QStringList wanted = pattern.split('/');
    if (request.method != method || request.segments.size() != wanted.size())
        return std::nullopt;

    QStringList values;
    for (qsizetype i = 0; i < wanted.size(); ++i) {
        // An empty segment falls through to the comparison below, where it differs from the star
        // and fails the match.
        if (wanted[i] == "*" && !request.segments[i].isEmpty())
            values << request.segments[i];
        else if (wanted[i] != request.segments[i])
            return std::nullopt;
    }
    return values;
}

} // namespace services
