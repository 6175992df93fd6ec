#include "platform/native/web_page.h"

#include "platform/display/glyph_cache.h"
#include "platform/display/stage.h"
#include "platform/display/text_cleaning.h"
#include "platform/display/text_counting.h"
#include "platform/loop/frame_budget.h"
#include "platform/loop/tween.h"
#include "platform/storage/files.h"

#include <QAbstractTextDocumentLayout>
#include <QGlyphRun>
#include <QGraphicsProxyWidget>
#include <QPaintEvent>
#include <QPainter>
#include <QRawFont>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBrowser>

#include <ranges>

namespace platform {

using namespace std::chrono_literals;

namespace {

constexpr int defaultViewportWidth = 320;
constexpr int pageFontSize = 14;
constexpr int pageMargin = 12;
constexpr Duration glideTime = 600ms;
// A finger that rested this long before it lifted has not flicked.
constexpr Duration restTime = 80ms;

// In characters. Wrapping a paragraph costs the square of its length when it has no spaces.
constexpr int longestParagraph = 2000;
constexpr int revealedAtOnce = 5000;
// In characters, of a page whose letters are drawn from their outlines: the most that one line holds, however
// cheap they are, and how many the first band that is drawn sharp holds, before any is measured. Drawing a
// letter from its outline costs as much as drawing some hundred from the cache, and up to ten times more in
// some scripts.
constexpr qsizetype drawnFromOutlinesAtOnce = 200;
constexpr qsizetype firstBand = 64;
constexpr qsizetype measuredLine = 16;
// Of the largest letters that the cache keeps, so that rounding never takes one past them.
constexpr double softLetterShare = 0.95;

class SealedBrowser : public QTextBrowser {
public:
    SealedBrowser(const QString& html, EventLoop& loop) : loop(loop)
    {
        setFrameShape(QFrame::NoFrame);
        setFocusPolicy(Qt::NoFocus);
        setTextInteractionFlags(Qt::NoTextInteraction);
        setOpenLinks(false);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setStyleSheet("QTextBrowser { background: white; color: #1c1c1c }"
                      "QScrollBar { background: white; width: 3px }"
                      "QScrollBar::handle { background: #b4b4b4; min-height: 16px }"
                      "QScrollBar::add-line, QScrollBar::sub-line { height: 0 }"
                      "QScrollBar::add-page, QScrollBar::sub-page { background: none }");
        setFont(systemFont(pageFontSize));

        // Prepared apart from the widget, which would lay out all of it at once.
        auto* page = new QTextDocument(this);
        page->setDefaultFont(font());
        page->setDocumentMargin(pageMargin);
        page->setUndoRedoEnabled(false);
        page->setHtml(html);
        for (QTextBlock block = page->begin(); block.isValid(); block = block.next())
            block.setVisible(false);
        revealMore(*page);
        setDocument(page);

        connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
            if (wantsMore())
                revealMore(*document());
        });
    }

    /// Whether the page has more to show than is laid out, and the member is near the end of that.
    bool wantsMore() const
    {
        const int offset = verticalScrollBar()->value();
        return revealed < document()->characterCount() && offset + 3 * height() > document()->size().height();
    }

    void revealMore() { revealMore(*document()); }

    // Not an invalid answer, after which Qt would look for the file itself.
    QVariant loadResource(int, const QUrl&) override { return nothing(); }

    int paints() const { return paints_; }
    qsizetype examined() const { return examined_; }
    qsizetype mostDrawnAtOnce() const { return mostDrawnAtOnce_; }
    qsizetype drawnFromOutlines() const { return drawnFromOutlines_; }

    /// Is told of the part of a paint that was left to a later one.
    std::function<void(const QRect&)> drawLater;

protected:
    /// Draws the lines in the region sharp, band by band, while the time that they take leaves the frame
    /// more, and leaves the rest to a later paint.
    void paintEvent(QPaintEvent* event) override
    {
        ++paints_;
        const QRect region = event->rect();
        const bool scrolled = std::exchange(hasScrolled, false);
        if (!drawLater || !isDrawnFromOutlines()) {
            QTextBrowser::paintEvent(event);
            return;
        }
        const qint64 frame = loop.frameNumber();
        const Duration start = loop.workTime();
        const Duration affordable = claim.affordable(frame);
        breakCrowdedLines(region);
        // What was drawn of a page that moves under the finger is no longer kept, and it is drawn again whole
        // in each frame: softly, where its sharp letters would cost too much, and sharp in the frames after.
        if (scrolled) {
            mostDrawnAtOnce_ = std::max(mostDrawnAtOnce_, drawSoftly(region));
            drawLater(region);
            claim.setWaiting(true);
            claim.charge(frame, loop.workTime() - start);
            return;
        }
        const Sharp sharp = drawSharp(region, start, affordable);
        qsizetype drawn = sharp.drawn;
        if (sharp.end <= region.bottom()) {
            // Beneath the lines that this paint affords, the page is not left blank until a later one.
            drawn +=
                drawSoftly(QRect(region.left(), sharp.end, region.width(), region.bottom() + 1 - sharp.end));
            drawLater(QRect(region.left(), sharp.rest, region.width(), region.bottom() + 1 - sharp.rest));
        }
        mostDrawnAtOnce_ = std::max(mostDrawnAtOnce_, drawn);
        // What the paint took leaves the budgets that follow in the frame less, and while it leaves some of
        // the page soft, it has a part of each frame however much the others have to do.
        claim.setWaiting(sharp.end <= region.bottom());
        claim.charge(frame, loop.workTime() - start);
    }

    void scrollContentsBy(int dx, int dy) override
    {
        hasScrolled = true;
        QTextBrowser::scrollContentsBy(dx, dy);
    }

private:
    /// A huge page is laid out a stretch at a time, as the member scrolls towards its end. A stretch ends
    /// after so many characters, or once laying it out has taken what the frame affords, and holds at least
    /// one paragraph. Before anything is measured, the first stretch ends at what its length says a frame
    /// affords.
    void revealMore(QTextDocument& page)
    {
        const EmojiCounter counter;
        const int from = revealed;
        const int end = std::min(from + revealedAtOnce, page.characterCount());
        const qint64 frame = loop.frameNumber();
        const Duration start = loop.workTime();
        const Duration affordable = claim.affordable(frame);
        qsizetype cost = 0;
        for (QTextBlock block = page.findBlock(from); block.isValid() && block.position() < end;
             block = block.next()) {
            if (block.position() > from && loop.workTime() - start >= affordable)
                break;
            block = splitIfLong(page, block, counter);
            if (from == 0) {
                cost += span(counter, block.text()).cost();
                if (cost > textCostPerFrame && block.position() > from)
                    break;
            }
            block.setVisible(true);
            page.markContentsDirty(block.position(), block.length());
            revealed = block.position() + block.length();
        }
        // What the stretch took leaves the budgets that follow in the frame less.
        claim.charge(frame, loop.workTime() - start);
    }

    /// Ends a paragraph that would cost too much to wrap or to lay out at once, and leaves the rest of it to
    /// a paragraph of its own that follows.
    QTextBlock splitIfLong(QTextDocument& page, const QTextBlock& block, const EmojiCounter& counter)
    {
        const QString text = block.text();
        const auto longest = static_cast<int>(
            span(counter, QStringView(text).first(std::min<qsizetype>(text.size(), longestParagraph)),
                 std::numeric_limits<qsizetype>::max(), textCostPerFrame)
                .length);
        if (text.size() <= longestParagraph && longest == text.size())
            return block;

        // After the last space, unless that is far back.
        int length = longest;
        const int shortest = length / 2;
        while (length > shortest && !text[length - 1].isSpace())
            --length;
        // Never inside a character, nor between it and its marks.
        while (length < text.size() && joinsTheOneBefore(text[length]))
            ++length;
        const int start = block.position();
        QTextCursor cursor(&page);
        cursor.setPosition(start + length);
        // Both stay hidden until they are revealed, and the layout hears of them only then.
        cursor.beginEditBlock();
        cursor.insertBlock();
        page.findBlock(start + length + 1).setVisible(false);
        QTextBlock first = page.findBlock(start);
        first.setVisible(false);
        cursor.endEditBlock();
        return first;
    }

    struct Line {
        QTextLine text;
        /// Where in the viewport it lies.
        int top;
        int bottom;
        /// As many of its characters as it has in the region that it was found in.
        double characters;
    };

    /// The lines that reach into a region of the viewport.
    std::vector<Line> linesWithin(const QRect& region)
    {
        const int offset = verticalScrollBar()->value();
        const double top = region.top() + offset;
        const double bottom = region.bottom() + 1 + offset;
        std::vector<Line> lines;
        forLinesWithin(region, [&](const QTextBlock&, const QTextLine& line, const QRectF& rect) {
            const double part = (std::min(rect.bottom(), bottom) - std::max(rect.top(), top)) / rect.height();
            lines.push_back(
                {line, qCeil(rect.top()) - offset, qCeil(rect.bottom()) - offset, part * line.textLength()});
            return true;
        });
        return lines;
    }

    struct Sharp {
        qsizetype drawn;
        /// Where in the viewport the lines drawn sharp end.
        int end;
        /// Where the rest is drawn from: a little above where they end, because marks above a letter may
        /// reach up out of its line.
        int rest;
    };

    /// Draws the lines across a region sharp in bands, each of as many characters as the last band says the
    /// frame affords, until the time measured since `start` reaches `affordable`. At least one band is drawn,
    /// so that each paint gets further.
    Sharp drawSharp(const QRect& region, Duration start, Duration affordable)
    {
        const std::vector<Line> lines = linesWithin(region);
        const int none = std::numeric_limits<int>::max();
        Sharp sharp{0, none, none};
        int drawnTo = region.top();
        double drawn = 0;
        for (std::size_t next = 0; next < lines.size();) {
            const Duration spent = loop.workTime() - start;
            if (next > 0 && spent >= affordable) {
                const Line& line = lines[next];
                sharp.end = drawnTo;
                sharp.rest = qFloor(line.top - double(line.bottom - line.top) / 4);
                break;
            }
            // The band's lines, as many as the characters that the frame still affords, and at least one that
            // begins in the region: the line above it, which only reaches into the region, an earlier paint
            // drew sharp already.
            const qsizetype units = bandSizer.units(std::max(affordable - spent, Duration{}));
            double characters = 0;
            std::size_t end = next;
            while (end < lines.size() && (end == next || lines[end - 1].top < region.top() ||
                                          characters + lines[end].characters <= double(units)))
                characters += lines[end++].characters;
            const int bandBottom = end == lines.size() ? region.bottom() + 1
                                                       : std::min(lines[end - 1].bottom, region.bottom() + 1);
            const QRect band(region.left(), drawnTo, region.width(), std::max(bandBottom - drawnTo, 0));
            const auto counted = qsizetype(qCeil(characters));
            const Duration before = loop.workTime();
            drawnFromOutlines_ += counted;
            if (!band.isEmpty())
                drawSharply(band);
            const Duration took = loop.workTime() - before;
            bandSizer.took(counted, took);
            // A band of a few characters says more of what drawing at all costs than of what they do.
            if (counted >= measuredLine && took > Duration{})
                longestLine = std::clamp<qsizetype>(
                    qsizetype(double(FrameBudget::share.count()) * double(counted) / double(took.count())), 1,
                    drawnFromOutlinesAtOnce);
            drawn += characters;
            drawnTo = std::max(drawnTo, bandBottom);
            next = end;
        }
        sharp.drawn = qCeil(drawn);
        if (lines.empty()) {
            QPaintEvent whole(region);
            QTextBrowser::paintEvent(&whole);
        }
        return sharp;
    }

    /// Draws a band of the viewport as the widget does, each letter from its outline.
    void drawSharply(const QRect& band)
    {
        QPainter painter(viewport());
        painter.setClipRect(band);
        const int offset = verticalScrollBar()->value();
        painter.translate(0, -offset);
        QAbstractTextDocumentLayout::PaintContext context;
        context.palette = palette();
        context.clip = QRectF(band.translated(0, offset));
        document()->documentLayout()->draw(&painter, context);
    }

    /// How many device pixels a pixel of the page takes.
    double deviceScale() const
    {
        const QPainter probe(viewport());
        return std::sqrt(std::abs(probe.deviceTransform().determinant()));
    }

    bool isDrawnFromOutlines() const { return isLargeGlyph(font().pixelSize(), deviceScale()); }

    /// Draws a region of the page from letters just small enough for the glyph cache, as a picture scaled up
    /// to the screen's pixels. It costs about as much as on a phone, and is a little soft. Answers how many
    /// characters it drew from their outlines all the same, such as those of letters larger than the page's
    /// own.
    qsizetype drawSoftly(const QRect& region)
    {
        if (region.isEmpty())
            return 0;
        // The largest letters of each line across the region, which may be larger than the page's own font,
        // as those of a message are.
        const std::vector<Line> lines = linesWithin(region);
        std::vector<double> largestLetters;
        double largest = font().pixelSize();
        for (const Line& line : lines) {
            double largestInLine = 0;
            for (const QGlyphRun& run : line.text.glyphRuns())
                largestInLine = std::max(largestInLine, run.rawFont().pixelSize());
            largestLetters.push_back(largestInLine);
            largest = std::max(largest, largestInLine);
        }
        // Image pixels to a pixel of the page.
        const double scale = softLetterShare * largestCachedGlyph / largest;
        QImage picture((QSizeF(region.size()) * scale).toSize().expandedTo({1, 1}), QImage::Format_RGB32);
        picture.fill(palette().base().color());
        {
            QPainter painter(&picture);
            painter.setRenderHint(QPainter::TextAntialiasing);
            painter.scale(scale, scale);
            const int offset = verticalScrollBar()->value();
            painter.translate(-region.left(), -region.top() - offset);
            QAbstractTextDocumentLayout::PaintContext context;
            context.palette = palette();
            context.clip = QRectF(region.translated(0, offset));
            document()->documentLayout()->draw(&painter, context);
        }
        QPainter painter(viewport());
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRectF(region), picture);

        // The characters of a line whose letters are too large for the glyph cache all the same are drawn
        // from their outlines, as far as the line is in the region.
        double fromOutlines = 0;
        for (std::size_t index = 0; index < lines.size(); ++index) {
            if (isLargeGlyph(largestLetters[index], scale))
                fromOutlines += lines[index].characters;
        }
        const auto counted = qsizetype(qCeil(fromOutlines));
        drawnFromOutlines_ += counted;
        return counted;
    }

    /// Calls `act` with each line that reaches into a region of the viewport, its block and where it lies in
    /// the page's own pixels, until `act` answers false.
    template <typename Act>
    void forLinesWithin(const QRect& region, Act act)
    {
        const int offset = verticalScrollBar()->value();
        const double top = region.top() + offset;
        const double bottom = region.bottom() + 1 + offset;
        QAbstractTextDocumentLayout& layout = *document()->documentLayout();
        // The hit may land on the hidden paragraph after the last one that is laid out.
        QTextBlock block = document()->findBlock(layout.hitTest({0, top}, Qt::FuzzyHit));
        while (block.previous().isValid() &&
               (!block.isVisible() || layout.blockBoundingRect(block).top() > top))
            block = block.previous();
        for (; block.isValid() && block.isVisible(); block = block.next()) {
            const QRectF bounds = layout.blockBoundingRect(block);
            if (bounds.top() >= bottom)
                return;
            const QTextLayout& lines = *block.layout();
            for (int index = 0; index < lines.lineCount(); ++index) {
                const QTextLine line = lines.lineAt(index);
                const QRectF rect = line.rect().translated(bounds.topLeft());
                if (rect.bottom() <= top)
                    continue;
                if (rect.top() >= bottom || !act(block, line, rect))
                    return;
            }
        }
    }

    /// Ends each line across a region that holds more characters than a paint draws from outlines, where
    /// that many end. Marks take no room and narrow letters little, so a line of them holds many more than
    /// one of words, and every paint draws at least one line.
    void breakCrowdedLines(const QRect& region)
    {
        if (!isDrawnFromOutlines())
            return;
        std::vector<int> breaks;
        forLinesWithin(region, [&](const QTextBlock& block, const QTextLine& line, const QRectF&) {
            int end = block.position() + line.textStart() + line.textLength();
            // A line that an earlier paint ended holds the break too, and is not broken before it again.
            if (end > block.position() && document()->characterAt(end - 1) == QChar::LineSeparator)
                --end;
            for (int at = block.position() + line.textStart() + int(longestLine); at < end;
                 at += int(longestLine)) {
                // Never inside a character, nor between it and its marks.
                while (at < end && joinsTheOneBefore(document()->characterAt(at)))
                    ++at;
                if (at < end)
                    breaks.push_back(at);
            }
            return true;
        });
        if (breaks.empty())
            return;
        QTextCursor cursor(document());
        cursor.beginEditBlock();
        for (const int at : breaks | std::views::reverse) {
            cursor.setPosition(at);
            cursor.insertText(QString(QChar::LineSeparator));
        }
        cursor.endEditBlock();
    }

    static bool joinsTheOneBefore(QChar unit) { return unit.isLowSurrogate() || isMark(unit.unicode()); }

    EmojiCounter::Span span(const EmojiCounter& counter, QStringView text,
                            qsizetype most = std::numeric_limits<qsizetype>::max(),
                            qsizetype mostCost = std::numeric_limits<qsizetype>::max())
    {
        const EmojiCounter::Span span = counter.span(text, most, mostCost);
        examined_ += span.length;
        return span;
    }

    static QImage nothing()
    {
        QImage image(1, 1, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        return image;
    }

    EventLoop& loop;
    /// Its place among the loop's budgets, for its paints and the stretches that it lays out.
    FrameClaim claim{loop};
    int revealed = 0;
    int paints_ = 0;
    bool hasScrolled = false;
    qsizetype examined_ = 0;
    qsizetype mostDrawnAtOnce_ = 0;
    qsizetype drawnFromOutlines_ = 0;
    /// Sizes the bands that are drawn sharp, in characters, by what the last one took.
    PartSizer bandSizer{firstBand};
    /// The most characters that a line holds, so that drawing one costs no more than a frame's share; until
    /// a band is measured, as many as a first band.
    qsizetype longestLine = firstBand;
};

QString readPage(const QString& path)
{
    // Qt's reader takes an unclosed style element for the whole rest of the page, and there is one font
    // anyway.
    static const QRegularExpression head("<head>.*?</head>", QRegularExpression::DotMatchesEverythingOption);
    // Another member's text is shown as every other text is: its marks capped, and what no font has replaced.
    return drawableText(QString::fromUtf8(readBytes(path).value_or("")).remove(head));
}

int viewportWidthOf(const QString& html)
{
    static const QRegularExpression declaration(R"(<meta name="viewport" content="width=([1-9]\d{2,3}))");
    const auto match = declaration.match(html);
    return match.hasMatch() ? match.captured(1).toInt() : defaultViewportWidth;
}

} // namespace

WebPage::WebPage(Stage& stage, const QRectF& frame, const QString& path)
    : WebPage(stage, frame, Html{readPage(path)})
{}

WebPage::WebPage(Stage& stage, const QRectF& frame, const Html& html)
    : NativeObject(stage, frame.size(), std::make_unique<SealedBrowser>(html.source, stage.loop()),
                   frame.width() / viewportWidthOf(html.source))
{
    setPosition(frame.topLeft());
    // The page is dragged as a whole; the widget keeps only the wheel.
    proxy().setAcceptedMouseButtons(Qt::NoButton);
    // Magnified for a tablet, the page's letters are too large for Qt's glyph cache, and each is drawn from
    // its outline, at many times the cost. So the page is kept as a picture of the screen's pixels, drawn
    // again only where it changed.
    proxy().setCacheMode(QGraphicsItem::DeviceCoordinateCache);
    onTouch([this](const TouchEvent& event) {
        drag(event);
        return true;
    });
    auto& page = static_cast<SealedBrowser&>(browser());
    page.drawLater = [this, &page](const QRect& rest) {
        const bool waiting = !later.isEmpty();
        later += rest;
        if (!waiting) {
            loop().after(drawing, EventLoop::frameInterval, [this, &page] {
                // The widget's own update would not reach the picture that the page is kept as. That picture
                // clears a device pixel more than it is asked to; half a pixel of the page more gets the
                // widget to draw that one too.
                const QPoint corner = page.viewport()->mapTo(&page, QPoint());
                for (const QRect& rect : later)
                    proxy().update(QRectF(rect.translated(corner)).adjusted(0, -0.5, 0, 0));
                later = {};
            });
        }
    };
    keepRevealing();
}

void WebPage::keepRevealing()
{
    // A stretch that does not fill the page is followed by the next one in a later frame, so that no one
    // frame lays out more than a stretch.
    auto& page = static_cast<SealedBrowser&>(browser());
    if (page.wantsMore()) {
        loop().after(revealing, EventLoop::frameInterval, [this, &page] {
            page.revealMore();
            keepRevealing();
        });
    }
}

QTextBrowser& WebPage::browser() const
{
    return static_cast<QTextBrowser&>(widget());
}

QString WebPage::text() const
{
    return browser().toPlainText();
}

QString WebPage::laidOutText() const
{
    QString text;
    for (QTextBlock block = browser().document()->begin(); block.isValid() && block.isVisible();
         block = block.next())
        text += block.text();
    return text;
}

int WebPage::paints() const
{
    return static_cast<const SealedBrowser&>(browser()).paints();
}

qsizetype WebPage::mostDrawnFromOutlinesAtOnce() const
{
    return static_cast<const SealedBrowser&>(browser()).mostDrawnAtOnce();
}

qsizetype WebPage::drawnFromOutlines() const
{
    return static_cast<const SealedBrowser&>(browser()).drawnFromOutlines();
}

qsizetype WebPage::charactersExamined() const
{
    return static_cast<const SealedBrowser&>(browser()).examined();
}

int WebPage::scrollOffset() const
{
    return browser().verticalScrollBar()->value();
}

void WebPage::drag(const TouchEvent& event)
{
    const auto scrollBy = [this](double units) {
        browser().verticalScrollBar()->setValue(offsetAtTouch - qRound(units / proxy().scale()));
    };
    const double dragged = event.position.y() - event.start.y();

    if (event.phase == TouchPhase::Began) {
        glide.restart();
        offsetAtTouch = scrollOffset();
        velocity = 0;
        lastMove = event;
    } else if (event.phase == TouchPhase::Moved) {
        scrollBy(dragged);
        if (event.time - lastMove.time >= EventLoop::frameInterval / 2) {
            velocity =
                (event.position.y() - lastMove.position.y()) / toMilliseconds(event.time - lastMove.time);
            lastMove = event;
        }
    } else if (event.phase == TouchPhase::Ended && velocity != 0 && event.time - lastMove.time < restTime) {
        // A quadratic ease-out starts at twice its mean speed.
        const double distance = velocity * toMilliseconds(glideTime) / 2;
        startTween(loop(), glide,
                   {.time = glideTime, .easing = QEasingCurve::OutQuad, .step = [=](double progress) {
                        scrollBy(dragged + progress * distance);
                    }});
    }
}

} // namespace platform
