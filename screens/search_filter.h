#pragma once

#include "screens/kit/form_list.h"
#include "screens/overlay.h"

namespace screens {

class PhotoGrid;
class Popups;
class TermsGate;
class TextPopup;

/// The rows that every release searches by: the postcode, the gender and whom a member wants to meet.
std::vector<FormRow> basicSearchRows(const Sizes& sizes, TextPopup& textPopup);

/// A search row whose choices open beneath it, after a first one that unsets the value.
FormRow searchChoiceRow(const Sizes& sizes, const QString& title, core::Global value,
                        const QStringList& values);

/// The search panel. Values are stored as they are chosen, and narrow the grid when the panel closes.
class SearchFilter : Overlay {
public:
    struct Parts {
        TermsGate& terms;
        Popups& popups;
        PhotoGrid& grid;
        /// The rows, asked for at each opening.
        std::function<std::vector<FormRow>()> rows;
        /// Before the filter slides in.
        std::function<void(const Panel&)> opened;
    };

    SearchFilter(const OverlayKit& kit, Parts parts) : Overlay(kit), parts(std::move(parts)) {}

    void openSearch();
    bool isOpen() const { return static_cast<bool>(searchGroup); }

private:
    void drawSwitch(controls::RowView& row);
    void handleSearchCancelEvent();

    platform::Handle<Panel> searchGroup;
    platform::Handle<FormList> searchView;
    /// Off at every start.
    bool filterOn = false;

    Parts parts;
};

} // namespace screens
