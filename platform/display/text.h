#pragma once

#include "platform/display/display_object.h"
#include "platform/display/text_cleaning.h"
#include "platform/display/text_counting.h"
#include "platform/display/text_layout.h"

namespace platform {

class Text : public DisplayObject {
public:
    Text(Stage& stage, TextOptions options);
    ~Text() override;

    const TextOptions& options() const { return options_; }
    const QString& text() const { return options_.text; }
    /// What is laid out and drawn of the text.
    QString shownText() const;
    /// What of the text is left out below its lines, as it would be shown, such as what `mayGoOn` stopped.
    QString leftOver() const;
    int lineCount() const;
    void setColor(QColor color);

private:
    void paint(QPainter& painter) override;

    TextOptions options_;
    std::unique_ptr<QTextLayout> layout;
    /// Of the layout's lines, the first so many are shown.
    int shownLines = 0;
    qsizetype shownLength = 0;
    bool hasEmoji = false;
};

} // namespace platform
