#include "screens/kit/transcript.h"

namespace screens {

using namespace platform;
using namespace std::chrono_literals;

namespace {

constexpr Duration scrollTime = 1200ms;

} // namespace

Transcript::Transcript(Stage& stage, const controls::Widget& widget, const QRectF& frame, const Sizes& sizes)
    : Group(stage, frame.size()),
      view(widget.newScrollView(*this, QRectF(QPointF(), frame.size()))),
      fontSize(sizes.smallfont),
      lineStep(sizes.mediumfont),
      budget(loop())
{
    setPosition(frame.topLeft());
}

void Transcript::add(const QString& line, QColor color)
{
    budget.add(lifetime(), layoutCost(counter, line), [this, line, color] { show(line, color); });
}

void Transcript::show(const QString& line, QColor color)
{
    auto& text = view.content().add<Text>(
        TextOptions{.text = line, .fontSize = fontSize, .color = color, .width = 0.9 * view.width()});
    // Each line's first row lies a step below the last row of the line before, however many rows that has.
    const double rowHeight = text.height() / std::max(1, text.lineCount());
    text.setPosition({0.05 * view.width(), lastLineCentre + lineStep - rowHeight / 2});
    lastLineCentre = text.frame().bottom() - rowHeight / 2;

    view.setScrollHeight(std::max(view.height(), lastLineCentre + lineStep));
    view.scrollToBottom(scrollTime);
}

} // namespace screens
