#pragma once

#include "screens/mainscene.h"

namespace releases {

/// How a bound for height or weight is offered.
enum class BoundControl { Wheel, CheckedList };

/// The lower and upper bounds for height and weight. A wheel that is turned past its partner takes it along.
std::vector<screens::FormRow> boundRows(screens::MainScreen& screen, BoundControl control);

/// The basic search rows, with the bounds as wheels after the postcode.
std::vector<screens::FormRow> searchRowsWithBounds(screens::MainScreen& screen);

} // namespace releases
