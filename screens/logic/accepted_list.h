#pragma once

#include "core/shared_state.h"

namespace screens {

/// The members with whom a workout invitation was accepted, and who can therefore be written to.
class AcceptedList {
public:
    /// Rebuilds it from the listed members who accepted an invitation of the own member, if there is one.
    void setAcceptedList(const core::SharedState& state);

    void add(const QString& username) { usernames << username; }
    void clear() { usernames.clear(); }
    bool contains(const core::Value& username) const { return username && usernames.contains(*username); }

private:
    QStringList usernames;
};

} // namespace screens
