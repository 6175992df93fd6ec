#pragma once

#include "screens/kit/form_list.h"
#include "screens/overlay.h"

namespace screens {

/// The rows that every release searches by: the postcode, the gender and whom a member wants to meet.
std::vector<FormRow> basicSearchRows(MainScreen& screen);

/// A search row whose choices open beneath it, after a first one that unsets the value.
FormRow searchChoiceRow(const Sizes& sizes, const QString& title, core::Global value,
                        const QStringList& values);

/// The search panel. Values are stored as they are chosen, and narrow the grid when the panel closes.
class SearchFilter : Overlay {
public:
    explicit SearchFilter(MainScreen& screen);

    void openSearch();
    bool isOpen() const { return static_cast<bool>(searchGroup); }

private:
    MainScreen& screen;
    void drawSwitch(controls::RowView& row);
    void handleSearchCancelEvent();

    platform::Handle<Panel> searchGroup;
    platform::Handle<FormList> searchView;
    /// Off at every start.
    bool filterOn = false;
};

} // namespace screens
