/*
 * Builds search rows for the lower and upper bounds of height and weight from one table and
 * splices them into the basic rows. Each row edits a shared-state value through a member pointer;
 * a turned wheel calls back to compare its pair, and a crossed value is stored in both bounds.
 */
#include "releases/search_bounds.h"

#include "screens/logic/search_rules.h"
#include "screens/logic/text_rules.h"

namespace releases {

using namespace core;
using namespace screens;

namespace {

struct BoundPair {
    const char* quantity;
    Global lower;
    Global upper;
    int first;
    int last;
};

constexpr BoundPair boundPairs[] = {
    {"Height (cm)", &SharedState::SEARCHMINHEIGHT, &SharedState::SEARCHMAXHEIGHT, 100, 250},
    {"Weight (kg)", &SharedState::SEARCHMINWEIGHT, &SharedState::SEARCHMAXWEIGHT, 40, 300},
};

// Does nothing unless both labels yield a number. With minimum 180 and maximum 170, turning the
// minimum stores 180 as the maximum too; turning the maximum stores 170 as the minimum.
void uncross(App& app, const BoundPair& pair, Global moved)
{
    const auto lower = labelNumber(app.state.*pair.lower);
    const auto upper = labelNumber(app.state.*pair.upper);
    if (lower && upper && *lower > *upper)
        app.stores.store(moved == pair.lower ? pair.upper : pair.lower, app.state.*moved);
}

FormRow boundRow(MainScreen& screen, const BoundPair& pair, Global bound, BoundControl control)
{
    const Sizes& sizes = screen.sizes;
    // The callback keeps a reference to the pair, which works because the table has static
    // storage.
    const NumberWheel wheel{.noNumberLabel = noRestriction,
                            .first = pair.first,
                            .last = pair.last,
                            .openHeight = 5 * sizes.iconSize,
                            .fontSize = 0.75 * sizes.iconSize,
                            .onTurned = [&screen, &pair, bound] { uncross(screen.app, pair, bound); }};

    const QString title = QString(bound == pair.lower ? "Min. " : "Max. ") + pair.quantity;
    FormRow row = searchChoiceRow(sizes, title, bound, wheel.labels().mid(1));
    if (control == BoundControl::Wheel)
        row.content = wheel;
    return row;
}

} // namespace

std::vector<FormRow> boundRows(MainScreen& screen, BoundControl control)
{
    std::vector<FormRow> rows;
    for (const BoundPair& pair : boundPairs) {
        for (const Global bound : {pair.lower, pair.upper})
            rows.push_back(boundRow(screen, pair, bound, control));
    }
    return rows;
}

std::vector<FormRow> searchRowsWithBounds(MainScreen& screen)
{
    std::vector<FormRow> rows = basicSearchRows(screen.sizes, screen.textPopup);
    const std::vector<FormRow> bounds = boundRows(screen, BoundControl::Wheel);
    // Needs at least one basic row, as begin() + 1 is out of range on an empty vector.
    rows.insert(rows.begin() + 1, bounds.begin(), bounds.end());
    return rows;
}

} // namespace releases
