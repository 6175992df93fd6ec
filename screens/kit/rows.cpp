#include "screens/kit/rows.h"

#include "screens/kit/labels.h"

namespace screens {

using namespace controls;
using namespace platform;

RowOptions plainRow(double height, std::optional<QString> id)
{
    return {
        .id = std::move(id), .rowHeight = height, .rowColor = {Qt::white, Qt::white}, .lineColor = Qt::red};
}

std::function<void(RowPhase, RowView&)> onRowChosen(std::function<void(RowView&)> act)
{
    return [act = std::move(act)](RowPhase phase, RowView& row) {
        if (phase == RowPhase::Tap || phase == RowPhase::Release)
            act(row);
    };
}

void drawRowTitle(RowView& row, const QString& title, double fontSize)
{
    row.add<Text>(bold(title, fontSize, Qt::black))
        .place(anchor::left, {0.05 * row.width(), row.height() / 2});
}

Image& drawChoice(RowView& row, const QString& choice, double fontSize, bool isChecked)
{
    const double middle = row.height() / 2;
    row.add<Text>(bold(choice, fontSize, Qt::black)).place(anchor::centre, {row.width() / 2, middle});

    auto& mark = row.add<Image>("images/checkmark.png", square(middle));
    mark.place(anchor::right, {row.width(), middle}).setVisible(isChecked);
    return mark;
}

} // namespace screens
