/*
 * Narrows the member directory to those who match the search values, comparing postcode, gender
 * and meet for equality and height and weight as numbers within bounds.
 */
#include "screens/logic/search_rules.h"

#include <cmath>

namespace screens {

using namespace core;

namespace {

bool equals(const Value& value, const Value& wanted)
{
    // An unset search value lets everyone through, while a set one turns away a member who has no
    // value.
    return !wanted || value == wanted;
}

bool liesWithin(const Value& label, const Value& lowerBound, const Value& upperBound)
{
    const auto number = labelNumber(label);
    const auto lower = labelNumber(lowerBound);
    const auto upper = labelNumber(upperBound);
    // A bound that is not a number is open. With a minimum of "170" and a maximum of "None", "180"
    // passes, while "165" and "Do not show" fail.
    return (!lower || (number && *number >= *lower)) && (!upper || (number && *number <= *upper));
}

} // namespace

std::optional<double> labelNumber(const Value& label)
{
    bool isNumber = false;
    const double number = label.value_or("").toDouble(&isNumber);
    return isNumber && std::isfinite(number) ? std::optional(number) : std::nullopt;
}

void applySearchFilter(SharedState& state)
{
    const Value postcode = state.SEARCHPOSTCODE == "" ? std::nullopt : state.SEARCHPOSTCODE;
    UserDirectory& directory = state.APPUSERDATA;
    // The list is moved out first, so matches can be appended to results during the loop. Members
    // already in hiddenBySearch are not tested again.
    for (const UserRecord& member : std::exchange(directory.results, {})) {
        const bool matches = equals(member.postcode, postcode) &&
                             liesWithin(member.height, state.SEARCHMINHEIGHT, state.SEARCHMAXHEIGHT) &&
                             liesWithin(member.weight, state.SEARCHMINWEIGHT, state.SEARCHMAXWEIGHT) &&
                             equals(member.gender, state.SEARCHGENDER) &&
                             equals(member.meet, state.SEARCHMEET);
        (matches ? directory.results : directory.hiddenBySearch) << member;
    }
}

} // namespace screens
