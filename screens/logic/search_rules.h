#pragma once

#include "core/shared_state.h"

namespace screens {

/// A picker label as a number; nothing for an absent value or a label such as "None".
std::optional<double> labelNumber(const core::Value& label);

/// Hides the listed members who do not match every search value that is set.
void applySearchFilter(core::SharedState& state);

} // namespace screens
