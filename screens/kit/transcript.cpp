#include "screens/kit/transcript.h"

namespace screens {

using namespace platform;
using namespace std::chrono_literals;

namespace {

constexpr Duration scrollTime = 1200ms;

// How far the rows may move up before they are moved back: as far as some hundred long lines reach, so that
// moving back is seldom, and far less than Qt can draw a text from its group.
constexpr double longestOffset = 100'000;

// In UTF-16 units, more than a row holds of any script at the chat's sizes. A part is laid out only as far
// as its time allows, so that this bounds only what is looked through beyond the rows laid out.
constexpr qsizetype firstPart = 2048;

/// Whether a character begins at a place in a text, rather than a mark that is drawn onto the one before.
bool beginsACharacter(QStringView text, qsizetype at)
{
    if (at >= text.size())
        return true;
    if (text[at].isLowSurrogate())
        return false;
    const bool isPair = text[at].isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate();
    return !isMark(isPair ? QChar::surrogateToUcs4(text[at], text[at + 1]) : text[at].unicode());
}

} // namespace

Transcript::Transcript(Stage& stage, const controls::Widget& widget, const QRectF& frame, const Sizes& sizes)
    : Group(stage, frame.size()),
      view(widget.newScrollView(*this, QRectF(QPointF(), frame.size()))),
      rows(view.content().add<Group>()),
      fontSize(sizes.smallfont),
      lineStep(sizes.mediumfont),
      sizer(firstPart),
      budget(loop())
{
    setPosition(frame.topLeft());
}

void Transcript::add(const QString& line, QColor color, bool isOwn)
{
    // A line ends after its last emoji that a text shows, however many parts it is shown in.
    waitingLines.push_back({.rest = line.left(counter.span(line, mostEmoji).length),
                            .color = color,
                            .direction = line.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight,
                            .came = loop().now(),
                            .isOwn = isOwn});
    while (waiting() > mostWaiting) {
        const auto another = std::ranges::find_if(
            waitingLines, [](const Line& waiting) { return !waiting.isBegun && !waiting.isOwn; });
        if (another == waitingLines.end())
            break;
        waitingLines.erase(another);
    }
    if (waiting() == 1)
        budget.addInParts(lifetime(), [this](Duration affordable) { return showPart(affordable); });
}

void Transcript::dropWhatWaitsTooLong()
{
    while (waiting() > 1 && !waitingLines.front().isBegun && !waitingLines.front().isOwn &&
           loop().now() - waitingLines.front().came > longestWait)
        waitingLines.pop_front();
}

bool Transcript::showPart(Duration affordable)
{
    dropWhatWaitsTooLong();
    Line& line = waitingLines.front();
    EventLoop& eventLoop = loop();
    const Duration start = eventLoop.workTime();
    qsizetype length = std::min(std::max(sizer.units(affordable), line.shortestPart), line.rest.size());
    // Never inside a character, nor between a letter and its marks.
    while (!beginsACharacter(line.rest, length))
        ++length;

    const bool goesOn = length < line.rest.size();
    auto& text = rows.add<Text>(TextOptions{
        .text = line.rest.left(length),
        .fontSize = fontSize,
        .color = line.color,
        .width = 0.9 * view.width(),
        .direction = line.direction,
        .mayGoOn = [&eventLoop, until = start + affordable] { return eventLoop.workTime() < until; },
        .goesOn = goesOn});
    sizer.took(length, eventLoop.workTime() - start);
    // A part that ended within its first row would leave a gap at the end of that row, so it is taken back,
    // and the next part is longer.
    if (goesOn && text.lineCount() == 0) {
        text.removeSelf();
        line.shortestPart = 2 * length;
        return false;
    }
    line.rest = text.leftOver() + line.rest.mid(length);

    // Each line's first row lies a step below the last row of the line before, however many rows that has,
    // and the rows of its later parts right beneath those of the part before.
    const double rowHeight = text.height() / std::max(1, text.lineCount());
    if (!std::exchange(line.isBegun, true)) {
        shownLines.push_back({.top = lastLineCentre + lineStep - rowHeight / 2});
        keepTheNewest();
    }
    text.setPosition(
        {0.05 * view.width(), shownLines.back().parts.empty() ? shownLines.back().top : lastBottom});
    shownLines.back().parts.emplace_back(text);
    lastBottom = text.frame().bottom();
    lastLineCentre = lastBottom - rowHeight / 2;

    view.setScrollHeight(lastLineCentre + lineStep + rows.position().y());
    view.scrollToBottom(scrollTime);
    if (line.rest.isEmpty())
        waitingLines.pop_front();
    return waitingLines.empty();
}

void Transcript::keepTheNewest()
{
    if (shown() <= mostLines)
        return;
    // The first line's first row lies where it did before any line went.
    const double firstTop = shownLines.front().top + rows.position().y();
    while (shown() > mostLines) {
        for (const Handle<Text>& part : shownLines.front().parts)
            part.remove();
        shownLines.pop_front();
    }
    const double offset = firstTop - shownLines.front().top;
    if (-offset < longestOffset)
        return rows.setPosition({0, offset});

    // Qt draws a text no further than some millions of pixels from its group, so once the rows have moved up
    // far, they come back to the group's origin, each at the place where it was seen.
    for (Shown& line : shownLines) {
        line.top += offset;
        for (const Handle<Text>& part : line.parts)
            part->setPosition(part->position() + QPointF(0, offset));
    }
    lastBottom += offset;
    lastLineCentre += offset;
    rows.setPosition({});
}

} // namespace screens
