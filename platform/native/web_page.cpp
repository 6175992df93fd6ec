#include "platform/native/web_page.h"

#include "platform/display/text.h"
#include "platform/loop/tween.h"
#include "platform/storage/files.h"

#include <QGraphicsProxyWidget>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBrowser>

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

class SealedBrowser : public QTextBrowser {
public:
    explicit SealedBrowser(const QString& html)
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

protected:
    void paintEvent(QPaintEvent* event) override
    {
        ++paints_;
        QTextBrowser::paintEvent(event);
    }

private:
    /// A huge page is laid out a stretch at a time, as the member scrolls towards its end. A stretch ends
    /// after so many characters or emoji, and holds at least one paragraph.
    void revealMore(QTextDocument& page)
    {
        const EmojiCounter counter;
        const int from = revealed;
        const int end = std::min(from + revealedAtOnce, page.characterCount());
        qsizetype emoji = 0;
        for (QTextBlock block = page.findBlock(from); block.isValid() && block.position() < end;
             block = block.next()) {
            block = splitIfLong(page, block, counter);
            emoji += span(counter, block.text()).emoji;
            if (emoji > mostEmoji && block.position() > from)
                break;
            block.setVisible(true);
            page.markContentsDirty(block.position(), block.length());
            revealed = block.position() + block.length();
        }
    }

    /// Ends a paragraph that would cost too much to wrap or to lay out at once, and leaves the rest of it to
    /// a paragraph of its own that follows.
    QTextBlock splitIfLong(QTextDocument& page, const QTextBlock& block, const EmojiCounter& counter)
    {
        const QString text = block.text();
        const auto longest = static_cast<int>(
            span(counter, QStringView(text).first(std::min<qsizetype>(text.size(), longestParagraph)),
                 mostEmoji)
                .length);
        if (text.size() <= longestParagraph && longest == text.size())
            return block;

        // After the last space, unless that is far back.
        int length = longest;
        const int shortest = length / 2;
        while (length > shortest && !text[length - 1].isSpace())
            --length;
        // Never inside a character.
        if (length < text.size() && text[length].isLowSurrogate())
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

    EmojiCounter::Span span(const EmojiCounter& counter, QStringView text,
                            qsizetype most = std::numeric_limits<qsizetype>::max())
    {
        const EmojiCounter::Span span = counter.span(text, most);
        examined_ += span.length;
        return span;
    }

    static QImage nothing()
    {
        QImage image(1, 1, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        return image;
    }

    int revealed = 0;
    int paints_ = 0;
    qsizetype examined_ = 0;
};

QString readPage(const QString& path)
{
    // Qt's reader takes an unclosed style element for the whole rest of the page, and there is one font
    // anyway.
    static const QRegularExpression head("<head>.*?</head>", QRegularExpression::DotMatchesEverythingOption);
    return QString::fromUtf8(readBytes(path).value_or("")).remove(head);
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
    : NativeObject(stage, frame.size(), std::make_unique<SealedBrowser>(html.source),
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
