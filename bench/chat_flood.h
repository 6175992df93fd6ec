#pragma once

#include <QString>

namespace bench {

/// What the real app, logged in on local services of its own, does while a stranger who opened a live chat
/// with its member floods it for 30 s with the longest lines, as fast as the messaging service takes them.
struct FloodFigures {
    /// What the process held more after 30 s than after 10 s.
    double memoryGrowthMb = 0;
    /// How late an invitation that comes after 20 s shows, and a line that the member sends once it has.
    double noticeLateMs = 0;
    double ownLineLateMs = 0;
    /// The longest frame's work and the repaint that follows it.
    double longestStepMs = 0;
};

FloodFigures measureChatFlood(const QString& device);

} // namespace bench
