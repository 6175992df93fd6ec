/*
 * Lets the member tick reasons in a table and sends them as one report. Row number less one is the
 * reason's index in flagReasons, flagTicks and flagMarks, and the last row holds the Submit
 * button. Touches change flagTicks, from which both the drawing of rows and the report are made.
 */
#include "screens/flag_screen.h"

#include "screens/alert_overlay.h"
#include "screens/kit/rows.h"
#include "screens/search_filter.h"
#include "screens/terms_gate.h"

namespace screens {

using namespace controls;
using namespace platform;

void FlagScreen::flagUser()
{
    if (parts.terms.isShown() || parts.search.isOpen())
        return;

    overlays.clearAll();
    // Ticks left from an earlier report must not go into this one.
    flagTicks = {};
    flagGroup = overlays.openPanel(
        {.title = "Flag User", .closesWithAccount = true, .onClose = [this] { handleFlagCancelEvent(); }});
    auto& flagView = widget.newTableView(
        *flagGroup, {.frame = flagGroup->body(),
                     .onRowRender = [this](RowView& row) { updateFlagRender(row); },
                     .onRowTouch = onRowChosen([this](RowView& row) { updateFlagTouch(row); })});
    // The row after the reasons holds the Submit button.
    for (std::size_t row = 0; row <= flagReasons.size(); ++row)
        flagView.insertRow(plainRow(2 * sizes.iconSize));
    flagGroup->slideIn();
}

void FlagScreen::updateFlagRender(RowView& row)
{
    // Of the eight rows, 1 to 7 give reasons 0 to 6; row 8 gives 7, which is past the end and so
    // means Submit.
    const auto reason = static_cast<std::size_t>(row.index() - 1);
    if (reason < flagReasons.size())
        flagMarks[reason] = drawChoice(row, flagReasons[reason], sizes.mediumfont, flagTicks[reason]);
    else
        buttons.red(row, "Submit", [this] { updateFlagSubmit(); })
            .place(anchor::centre, {row.width() / 2, row.height() / 2});
}

void FlagScreen::updateFlagTouch(const RowView& row)
{
    const auto reason = static_cast<std::size_t>(row.index() - 1);
    if (reason < flagReasons.size()) {
        flagTicks[reason] = !flagTicks[reason];
        // The mark was made when the row was drawn, so showing or hiding it is enough.
        flagMarks[reason]->setVisible(flagTicks[reason]);
    }
}

void FlagScreen::updateFlagSubmit()
{
    // Every reason has a comma before it, the first too: ticks 2 and 4 give ",Abusive User,Under
    // Age". With no ticks the report still goes, with no reasons.
    QString reasons;
    for (std::size_t reason = 0; reason < flagReasons.size(); ++reason) {
        if (flagTicks[reason])
            reasons += ',' + QString(flagReasons[reason]);
    }
    parts.mailbox.sendMailBox("FlagUser", parts.viewedUsername, reasons, [this](bool isStored) {
        if (!isStored)
            alert.reportLoss("Your report could not be sent.");
    });
    handleFlagCancelEvent();
}

} // namespace screens
