#pragma once

#include "core/shared_state.h"

#include <QSet>

namespace screens {

/// The members with whom a workout invitation was accepted, and who can therefore be written to.
class AcceptedList {
public:
    /// Adds the listed members who accepted an invitation of the own member, if there is one. Nobody is
    /// taken off, since the directory may be older than the latest acceptance.
    void setAcceptedList(const core::SharedState& state);

    void add(const QString& username) { usernames << username; }
    void clear() { usernames.clear(); }
    bool contains(const core::Value& username) const { return username && usernames.contains(*username); }

private:
    QSet<QString> usernames;
};

} // namespace screens
