#pragma once

#include "platform/native/native_object.h"

#include <QRegion>

class QTextBrowser;

namespace platform {

/// Shows a local HTML file on white, magnified so that the page's viewport width fills the box. It scrolls
/// by drag and by wheel, runs no script, follows no link and loads nothing but that file.
class WebPage : public NativeObject {
public:
    WebPage(Stage& stage, const QRectF& frame, const QString& path);

    /// The page as the member reads it.
    QString text() const;

    /// As much of the page as is laid out, which is the start of it.
    QString laidOutText() const;

    /// How often the page has been drawn.
    int paints() const;

    /// The most characters that one drawing of the page drew from their outlines, which it does where the
    /// page is magnified so much that its letters are too large for the glyph cache. Where a drawing cannot
    /// afford them, and while the page moves, its letters are drawn a little soft from the cache instead.
    qsizetype mostDrawnFromOutlinesAtOnce() const;

    /// Whether all of the page in sight is drawn as sharp as it will be, with nothing left to later frames.
    bool isDrawnWhole() const { return later.isEmpty(); }

    /// How many characters the page has drawn from their outlines in all.
    qsizetype drawnFromOutlines() const;

    /// How many characters the page has looked through to find where its paragraphs and stretches end.
    qsizetype charactersExamined() const;

    /// How far the page is scrolled down, in the page's own pixels.
    int scrollOffset() const;

private:
    struct Html {
        QString source;
    };

    WebPage(Stage& stage, const QRectF& frame, const Html& html);

    QTextBrowser& browser() const;
    void drag(const TouchEvent& event);
    void keepRevealing();

    int offsetAtTouch = 0;
    TouchEvent lastMove;
    double velocity = 0;
    Lifetime glide;
    Lifetime revealing;
    Lifetime drawing;
    QRegion later;
};

} // namespace platform
