#pragma once

#include "controls/widget.h"
#include "screens/kit/frame_budget.h"
#include "screens/kit/sizes.h"

namespace screens {

/// The lines of a live chat in a view that scrolls to the newest, each in the order it came. Anyone may write
/// them, and a reply may bring many at once, so a frame lays out only as many as it affords and the rest
/// follow in the next frames. What has yet to be shown goes with the transcript.
class Transcript : public platform::Group {
public:
    Transcript(platform::Stage& stage, const controls::Widget& widget, const QRectF& frame,
               const Sizes& sizes);

    void add(const QString& line, QColor color);

    /// The lines that have come but are not shown yet.
    qsizetype waiting() const { return budget.waiting(); }

private:
    void show(const QString& line, QColor color);

    platform::ScrollView& view;
    double fontSize;
    double lineStep;
    /// Where the centre of the last line shown lies.
    double lastLineCentre = 0;
    const platform::EmojiCounter counter;
    FrameBudget budget;
};

} // namespace screens
