#pragma once

#include "controls/widget.h"
#include "platform/loop/frame_budget.h"
#include "screens/kit/sizes.h"

namespace screens {

/// The lines of a live chat in a view that scrolls to the newest, each in the order it came. Anyone may write
/// them, and a reply may bring many at once, in scripts that cost far more to lay out than their length
/// says. So a frame lays out only what it affords by the time that laying out takes, a long line in parts of
/// whole rows, and the rest follows in the next frames. What has yet to be shown goes with the transcript.
class Transcript : public platform::Group {
public:
    Transcript(platform::Stage& stage, const controls::Widget& widget, const QRectF& frame,
               const Sizes& sizes);

    void add(const QString& line, QColor color);

    /// The lines that have come but are not shown whole yet.
    qsizetype waiting() const { return budget.waiting(); }

private:
    struct Line {
        /// What has yet to be shown of it.
        QString rest;
        QColor color;
        /// That of the whole line, which its later parts keep whatever letter they begin with.
        Qt::LayoutDirection direction;
        /// What the next part takes at least, in UTF-16 units.
        qsizetype shortestPart = 1;
        bool isBegun = false;
    };

    /// Shows the next rows of a line, as many as the time given affords and at least one; answers whether
    /// that was the last of it.
    bool showPart(Line& line, platform::Duration affordable);

    platform::ScrollView& view;
    double fontSize;
    double lineStep;
    /// Where the centre of the last row shown lies, and its bottom.
    double lastLineCentre = 0;
    double lastBottom = 0;
    const platform::EmojiCounter counter;
    platform::PartSizer sizer;
    platform::FrameBudget budget;
};

} // namespace screens
