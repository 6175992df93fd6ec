#pragma once

#include "controls/widget.h"
#include "platform/display/image.h"

namespace screens {

/// A white row with a red line that keeps its colour when it is pressed, as most lists have them.
controls::RowOptions plainRow(double height, std::optional<QString> id = {});

/// A row-touch handler that acts on the member's choice of a row, be it a quick tap or a held one.
std::function<void(controls::RowPhase, controls::RowView&)>
onRowChosen(std::function<void(controls::RowView&)> act);

/// Writes a title at a row's left.
void drawRowTitle(controls::RowView& row, const QString& title, double fontSize);

/// Draws a choice in the middle of a row, and returns the check mark at its right end.
platform::Image& drawChoice(controls::RowView& row, const QString& choice, double fontSize, bool isChecked);

} // namespace screens
