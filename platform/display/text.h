#pragma once

#include "platform/display/display_object.h"

#include <QFont>

class QTextLayout;

namespace platform {

/// The system font in a weight, at a size in content units.
QFont systemFont(int size, QFont::Weight weight = QFont::Normal);

/// The colours of the two copies that lie beneath embossed text, up to the left and down to the right.
struct Emboss {
    QColor highlight;
    QColor shadow;
};

struct TextOptions {
    /// Always plain text, never markup. It ends after 250 emoji, and as a single line after 2000 characters.
    QString text;
    double fontSize = 0;
    QFont::Weight weight = QFont::Normal;
    QColor color = Qt::white;
    /// With a width the text wraps and is exactly that wide; without one it is a single line.
    std::optional<double> width;
    Qt::Alignment align = Qt::AlignLeft;
    /// A single line that would be wider ends in an ellipsis.
    std::optional<double> maxWidth;
    /// Wrapped lines that would reach further down are left out, and are not even laid out.
    std::optional<double> maxHeight;
    std::optional<Emboss> emboss;
};

/// Whether all of a text stays within its `maxWidth` and `maxHeight`.
bool textFits(const TextOptions& options);

/// The size that a text takes.
QSizeF textSize(const TextOptions& options);

class Text : public DisplayObject {
public:
    Text(Stage& stage, TextOptions options);
    ~Text() override;

    const TextOptions& options() const { return options_; }
    const QString& text() const { return options_.text; }
    int lineCount() const;
    void setColor(QColor color);

private:
    void paint(QPainter& painter) override;

    TextOptions options_;
    std::unique_ptr<QTextLayout> layout;
};

} // namespace platform
