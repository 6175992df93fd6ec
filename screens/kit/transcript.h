#pragma once

#include "controls/widget.h"
#include "platform/loop/frame_budget.h"
#include "screens/kit/sizes.h"

#include <deque>

namespace screens {

/// The lines of a live chat in a view that scrolls to the newest, each in the order it came. Anyone may write
/// them, and a reply may bring many at once, in scripts that cost far more to lay out than their length
/// says. So a frame lays out only what it affords by the time that laying out takes, a long line in parts of
/// whole rows, and the rest follows in the next frames. What has yet to be shown goes with the transcript.
/// Whatever comes, and however fast, it keeps only the newest lines, and no line waits for long behind
/// others.
class Transcript : public platform::Group {
public:
    /// The lines kept, the newest: far more than a member scrolls back through in a chat. Laid out, the
    /// longest line of a costly mix of scripts takes some 50 KB, so that even a stranger's flood of them
    /// holds some 25 MB.
    static constexpr qsizetype mostLines = 500;

    /// How long another member's line may wait to be laid out while newer ones wait behind it. Only a flood
    /// that comes faster than lines can be laid out makes one wait so long; the lines it holds up are left
    /// out, so that the member's own line is not held up behind them.
    static constexpr platform::Duration longestWait{700'000};

    /// The lines that may wait, whatever the rate: more than come within `longestWait` at the fastest that
    /// the messaging service delivers, about 1,100 a second, so that it is mostly the wait that chooses
    /// what is left out.
    static constexpr qsizetype mostWaiting = 2000;

    Transcript(platform::Stage& stage, const controls::Widget& widget, const QRectF& frame,
               const Sizes& sizes);

    /// Adds a line after the others. The member's own is never left out for the sake of those that came
    /// before it or after it.
    void add(const QString& line, QColor color, bool isOwn = false);

    /// The lines that have come but are not shown whole yet.
    qsizetype waiting() const { return static_cast<qsizetype>(waitingLines.size()); }

private:
    struct Line {
        /// What has yet to be shown of it.
        QString rest;
        QColor color;
        /// That of the whole line, which its later parts keep whatever letter they begin with.
        Qt::LayoutDirection direction;
        platform::Duration came;
        bool isOwn = false;
        /// What the next part takes at least, in UTF-16 units.
        qsizetype shortestPart = 1;
        bool isBegun = false;
    };

    /// What is shown of a line: its parts, and where its first row begins.
    struct Shown {
        std::vector<platform::Handle<platform::Text>> parts;
        double top = 0;
    };

    /// Shows the next rows of the first line that waits, as many as the time given affords and at least
    /// one; answers whether no line waits any more.
    bool showPart(platform::Duration affordable);

    /// Leaves out the lines that have waited too long while newer ones wait.
    void dropWhatWaitsTooLong();

    /// Takes away the oldest lines beyond those kept, and moves the rest up into their place.
    void keepTheNewest();
    qsizetype shown() const { return static_cast<qsizetype>(shownLines.size()); }

    platform::ScrollView& view;
    /// Holds the rows; it moves up as the oldest lines go.
    platform::Group& rows;
    double fontSize;
    double lineStep;
    /// Where the centre of the last row shown lies, and its bottom, in the rows' own place.
    double lastLineCentre = 0;
    double lastBottom = 0;
    std::deque<Line> waitingLines;
    std::deque<Shown> shownLines;
    const platform::EmojiCounter counter;
    platform::PartSizer sizer;
    platform::FrameBudget budget;
};

} // namespace screens
