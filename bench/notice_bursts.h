#pragma once

#include <QMap>
#include <QString>

namespace bench {

/// The longest step of the real app, logged in on local services of its own, while it acts on one reply of
/// a hundred notices to its member: chats accepted by a member whose username is emoji, invitations from a
/// member whose display name is emoji, and chat requests from a member whose username is emoji. Each step is
/// a frame's work and the repaint that follows it.
QMap<QString, double> measureNoticeBursts(const QString& device);

} // namespace bench
