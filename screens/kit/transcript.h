#pragma once

#include "controls/widget.h"
#include "screens/kit/sizes.h"

#include <deque>

namespace screens {

/// The lines of a live chat in a view that scrolls to the newest, each in the order it came. Anyone may write
/// them, and a reply may bring many at once, so a frame lays out only as many as it can afford and the rest
/// follow in the next frames. What has yet to be shown goes with the transcript.
class Transcript : public platform::Group {
public:
    Transcript(platform::Stage& stage, const controls::Widget& widget, const QRectF& frame,
               const Sizes& sizes);

    /// What one frame lays out at most, unless a single line costs more: as much as `mostEmoji` emoji. A line
    /// costs what it shows, as `EmojiCounter` counts it, and one emoji more for being laid out at all.
    static constexpr qsizetype costPerFrame = platform::mostEmoji * platform::EmojiCounter::costPerEmoji;

    void add(const QString& line, QColor color);

    /// The lines that have come but are not shown yet.
    qsizetype waiting() const { return static_cast<qsizetype>(pending.size()); }

private:
    struct Line {
        QString text;
        QColor color;
    };

    void showWhatTheFrameAffords();
    void show(const Line& line);

    platform::ScrollView& view;
    double fontSize;
    double lineStep;
    std::deque<Line> pending;
    /// Where the centre of the last line shown lies.
    double lastLineCentre = 0;
    const platform::EmojiCounter counter;
    qsizetype spentInFrame = 0;
    bool isNextFrameDue = false;
};

} // namespace screens
