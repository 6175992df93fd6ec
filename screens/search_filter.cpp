/*
 * Runs the search panel: it opens with a filter switch above the release's rows, whose choices go
 * straight into the shared state. Closing it makes the member list afresh, narrows it if the
 * switch is on, and has the grid rebuilt after the slide.
 */
#include "screens/search_filter.h"

#include "screens/logic/search_rules.h"
#include "screens/logic/text_rules.h"
#include "screens/photo_grid.h"
#include "screens/popups.h"
#include "screens/release.h"
#include "screens/terms_gate.h"
#include "screens/text_popup.h"

namespace screens {

using namespace controls;
using namespace core;
using namespace platform;

FormRow searchChoiceRow(const Sizes& sizes, const QString& title, Global value, const QStringList& values)
{
    // With an iconSize of 50 the open list is 250 high and a choice a third of that, about 83.
    // Gender, with the unsetting choice in front, has three and just fills it; Want To Meet has
    // four and needs more than the open height.
    const double openHeight = 5 * sizes.iconSize;
    return {.title = title,
            .height = 2 * sizes.iconSize,
            .value = value,
            .content = ChoiceList{.values = QStringList{noRestriction} + values,
                                  .firstUnsets = true,
                                  .openHeight = openHeight,
                                  .width = sizes.menuwidth / 2,
                                  .choiceHeight = openHeight / 3}};
}

std::vector<FormRow> basicSearchRows(const Sizes& sizes, TextPopup& textPopup)
{
    return {textRow(textPopup, postcodeEntry(&SharedState::SEARCHPOSTCODE), 2 * sizes.iconSize),
            searchChoiceRow(sizes, "Gender", &SharedState::SEARCHGENDER, {"Male", "Female"}),
            searchChoiceRow(sizes, "Want To Meet", &SharedState::SEARCHMEET, {"Male", "Female", "Either"})};
}

void SearchFilter::openSearch()
{
    if (parts.terms.isShown() || isOpen())
        return;

    // Reached only when the panel will open, so a refused call leaves the other overlays alone.
    overlays.clearAll();
    Panel& panel = overlays.openPanel({.title = "Search",
                                       .layout = release.look.search,
                                       .kind = OverlayKind::Blocking,
                                       .onClose = [this] { handleSearchCancelEvent(); },
                                       .hasClearButton = true});
    searchGroup = panel;

    std::vector<FormRow> rows = parts.rows();
    // The switch row is put in front of a newly fetched list at each opening, so it is never there
    // twice.
    rows.insert(rows.begin(), {.title = "Filter",
                               .height = 2 * sizes.iconSize,
                               .decorate = [this](RowView& row) { drawSwitch(row); }});
    searchView = parts.popups.addFormList(
        panel, {.titleInset = 0.05 * sizes.W, .unopenedHeight = 0, .pressedColor = Qt::white},
        std::move(rows));
    parts.opened(panel);
    panel.slideIn();
}

void SearchFilter::drawSwitch(RowView& row)
{
    // The switch writes to filterOn, which outlives the panel, so the next opening shows it as it
    // was left.
    widget.newSwitch(row, {.centre = {row.width() - 6 * sizes.panelMargin, row.height() / 2},
                           .initialSwitchState = filterOn,
                           .onPress = [this](bool isOn) { filterOn = isOn; }});
}

void SearchFilter::handleSearchCancelEvent()
{
    // Nothing may be stored that the grid is not filtered by.
    searchView->stopPolling();
    app.device.keyboard.dropFocus();

    // Starting from the whole list at each close keeps an earlier search from narrowing this one,
    // and brings all rows back when the switch is off.
    release.resetData(app.user);
    if (filterOn)
        applySearchFilter(state);

    parts.popups.closePopups();
    // The popups are closed a second time when the slide ends, which also removes one that opened
    // during it.
    searchGroup->slideOut([this] { parts.popups.closePopups(); });
    // Not from the end of the slide, which never comes when the panel is cleared on its way out.
    parts.grid.rebuildAfter(slideTime + settleTime);
}

} // namespace screens
