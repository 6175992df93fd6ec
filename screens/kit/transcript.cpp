#include "screens/kit/transcript.h"

namespace screens {

using namespace platform;
using namespace std::chrono_literals;

namespace {

constexpr Duration scrollTime = 1200ms;

qsizetype costOf(const EmojiCounter& counter, const QString& text)
{
    const EmojiCounter::Span shown = counter.span(text, mostEmoji);
    return shown.length + (EmojiCounter::costPerEmoji - 1) * shown.emoji + EmojiCounter::costPerEmoji;
}

} // namespace

Transcript::Transcript(Stage& stage, const controls::Widget& widget, const QRectF& frame, const Sizes& sizes)
    : Group(stage, frame.size()),
      view(widget.newScrollView(*this, QRectF(QPointF(), frame.size()))),
      fontSize(sizes.smallfont),
      lineStep(sizes.mediumfont)
{
    setPosition(frame.topLeft());
}

void Transcript::add(const QString& line, QColor color)
{
    pending.push_back({line, color});
    showWhatTheFrameAffords();
}

void Transcript::showWhatTheFrameAffords()
{
    bool hasShown = false;
    while (!pending.empty()) {
        const qsizetype cost = costOf(counter, pending.front().text);
        if (spentInFrame > 0 && spentInFrame + cost > costPerFrame)
            break;
        show(pending.front());
        pending.pop_front();
        spentInFrame += cost;
        hasShown = true;
    }
    if (!hasShown)
        return;

    view.setScrollHeight(std::max(view.height(), lastLineCentre + lineStep));
    view.scrollToBottom(scrollTime);
    // What is spent comes back in the next frame, which shows what has come meanwhile.
    if (!isNextFrameDue) {
        isNextFrameDue = true;
        loop().after(lifetime(), EventLoop::frameInterval, [this] {
            isNextFrameDue = false;
            spentInFrame = 0;
            showWhatTheFrameAffords();
        });
    }
}

void Transcript::show(const Line& line)
{
    auto& text = view.content().add<Text>(TextOptions{
        .text = line.text, .fontSize = fontSize, .color = line.color, .width = 0.9 * view.width()});
    // Each line's first row lies a step below the last row of the line before, however many rows that has.
    const double rowHeight = text.height() / std::max(1, text.lineCount());
    text.setPosition({0.05 * view.width(), lastLineCentre + lineStep - rowHeight / 2});
    lastLineCentre = text.frame().bottom() - rowHeight / 2;
}

} // namespace screens
