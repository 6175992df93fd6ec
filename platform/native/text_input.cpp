/*
 * Puts an editable Qt widget on the stage, keeps what is typed within bounds and routes the
 * keyboard focus. A touch or the tab key leads to the keyboard, which ends the old input's focus
 * before it begins the new one's. An edit by the member is trimmed against the last accepted text
 * before the listener hears of it. Text set by the app skips both steps and becomes the text that
 * the next edit is compared with.
 */
#include "platform/native/text_input.h"

#include "platform/display/stage.h"

#include <QGraphicsProxyWidget>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTextBoundaryFinder>

namespace platform {

namespace {

constexpr double lettersAcrossScreen = 20;
constexpr double largestDefaultFont = 60;
constexpr double largestFontPerHeight = 0.6;
/// Breaking the lines of a word that has no room on one, Qt looks for its end again for each line.
constexpr qsizetype longestWordWrappedAtItsEnd = 500;

// Any white space ends a run, so only an unbroken stretch counts; a run of exactly `most`
// characters is not yet too long.
bool hasWordLongerThan(QStringView text, qsizetype most)
{
    qsizetype run = 0;
    for (const QChar character : text) {
        run = character.isSpace() ? 0 : run + 1;
        if (run > most)
            return true;
    }
    return false;
}

/// Takes the tab key from a widget.
class TabFilter : public QObject {
public:
    TabFilter(QWidget& widget, Callback onTab) : QObject(&widget), onTab(std::move(onTab)) {}

    bool eventFilter(QObject*, QEvent* event) override
    {
        // Shift and tab arrive as a key of their own, Backtab. Answering true keeps either from
        // the widget, which would otherwise type a tab or let Qt move the focus.
        const int key = event->type() == QEvent::KeyPress ? static_cast<QKeyEvent*>(event)->key() : 0;
        if (key != Qt::Key_Tab && key != Qt::Key_Backtab)
            return false;
        onTab();
        return true;
    }

private:
    Callback onTab;
};

/// A text box that takes a paste from a clipboard that offers nothing, as one does once the program that
/// copied the text has ended, as nothing: Qt's own box reads the first of the offered kinds without looking
/// whether there is one.
class TextBox : public QPlainTextEdit {
protected:
    void insertFromMimeData(const QMimeData* source) override
    {
        if (source && !source->formats().isEmpty())
            QPlainTextEdit::insertFromMimeData(source);
    }
};

std::unique_ptr<QWidget> makeEditor(const TextInputOptions& options, int fontSize)
{
    std::unique_ptr<QWidget> editor;
    if (options.isMultiline) {
        auto box = std::make_unique<TextBox>();
        box->setPlaceholderText(options.hint);
        box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // The division gives 0 for fonts below 16 pixels, which would leave no visible cursor; a
        // font of 32 gets a cursor 2 wide.
        box->setCursorWidth(std::max(1, fontSize / 16));
        box->document()->setDocumentMargin(fontSize / 3.0);
        editor = std::move(box);
    } else {
        auto field = std::make_unique<QLineEdit>();
        field->setPlaceholderText(options.hint);
        field->setEchoMode(options.isSecure ? QLineEdit::Password : QLineEdit::Normal);
        field->setTextMargins(fontSize / 3, 0, fontSize / 3, 0);
        editor = std::move(field);
    }
    // The input draws its own backing, with round corners.
    editor->setAttribute(Qt::WA_NoSystemBackground);
    editor->setStyleSheet("* { background: transparent; color: black; border: none; selection-color: black;"
                          "selection-background-color: #f6b9b7; lineedit-password-character: 8226 }");
    editor->setFont(systemFont(fontSize));
    return editor;
}

// Without a size of its own, an input on a stage 640 wide gets 32, and one on a stage 1536 wide
// gets 60 instead of 76.8. Either way the input's height has the last word: at 40 high, the font
// is at most 24.
int fontSizeFor(const Stage& stage, const TextInputOptions& options, double unitsPerPoint)
{
    const double size = options.fontSize
                            ? *options.fontSize * unitsPerPoint
                            : std::min(stage.size().width() / lettersAcrossScreen, largestDefaultFont);
    return qRound(std::min(size, options.size.height() * largestFontPerHeight));
}

} // namespace

void Keyboard::setFocus(TextInput& input)
{
    if (focus() == &input)
        return;

    dropFocus();
    // The listener of the input that just lost the focus may have removed this one, so this is
    // asked only after the drop.
    if (input.isRemoved())
        return;
    focused = input;
    input.widget().setFocus();
    input.proxy().setFocus();
    input.notify(InputPhase::Began);
}

void Keyboard::dropFocus()
{
    // The focus is emptied before the listener runs, so a listener that asks sees none, and one
    // that drops the focus again causes no second `Ended`.
    if (TextInput* input = std::exchange(focused, {}).get()) {
        input->proxy().clearFocus();
        input->notify(InputPhase::Ended);
    }
}

void Keyboard::focusSibling()
{
    // Handles of inputs that are gone stay in the list until the next input is made, so each is
    // tested before use. The first match in order of creation gets the focus.
    const auto isSibling = [this](const Handle<TextInput>& input) {
        return input && focus() && input.get() != focus() && input->parent() == focus()->parent();
    };
    if (const auto sibling = std::ranges::find_if(inputs, isSibling); sibling != inputs.end())
        setFocus(**sibling);
}

TextInput::TextInput(Stage& stage, Keyboard& keyboard, TextInputOptions options)
    : NativeObject(stage, options.size,
                   makeEditor(options, fontSizeFor(stage, options, keyboard.unitsPerPoint))),
      limits(std::move(options.limits)),
      listener(std::move(options.listener))
{
    setText(options.text);

    const auto edited = lifetime().guard([this] {
        // A box reports `textChanged` for text set by the app too, while a field's `textEdited`
        // comes only from the member. The flag keeps the app's text from being trimmed or
        // announced.
        if (isSettingText)
            return;
        keepAffordable();
        notify(InputPhase::Editing);
    });
    if (auto* field = qobject_cast<QLineEdit*>(&widget())) {
        QObject::connect(field, &QLineEdit::textEdited, field, [edited] { edited(); });
        QObject::connect(field, &QLineEdit::returnPressed, field, [this] { notify(InputPhase::Submitted); });
    } else if (auto* box = qobject_cast<QPlainTextEdit*>(&widget())) {
        QObject::connect(box, &QPlainTextEdit::textChanged, box, [edited] { edited(); });
    }

    std::erase_if(keyboard.inputs, [](const auto& input) { return !input; });
    keyboard.inputs.emplace_back(*this);
    widget().installEventFilter(new TabFilter(widget(), [&keyboard] { keyboard.focusSibling(); }));
    onTouch([this, &keyboard](const TouchEvent& event) {
        if (event.phase == TouchPhase::Began)
            keyboard.setFocus(*this);
        return true;
    });
}

QString TextInput::text() const
{
    const auto* field = qobject_cast<QLineEdit*>(&widget());
    return field ? field->text() : static_cast<QPlainTextEdit&>(widget()).toPlainText();
}

void TextInput::setText(const QString& text)
{
    isSettingText = true;
    if (auto* field = qobject_cast<QLineEdit*>(&widget())) {
        field->setText(text);
    } else {
        auto& box = static_cast<QPlainTextEdit&>(widget());
        box.setPlainText(text);
        // `setPlainText` leaves the cursor at the start, whereas a field's `setText` already puts
        // it at the end.
        box.moveCursor(QTextCursor::End);
    }
    earlierText = text;
    chooseWrapping();
    isSettingText = false;
}

void TextInput::keepAffordable()
{
    QString now = text();
    const EmojiCounter counter;
    const bool isOverLimit = std::ranges::any_of(
        limits, [&now](const TextLimit& limit) { return limit.measure(now) > limit.most; });
    const bool hasTooManyEmoji = counter.span(now).emoji > mostEmoji;
    if (isOverLimit || hasTooManyEmoji || withMarksCapped(now).size() < now.size()) {
        // The edit lies between what it left of the earlier text at either end.
        const qsizetype most = std::min(now.size(), earlierText.size());
        // With "abcd" before and "abXYcd" now, `before` and `after` are both 2 and the edit added
        // "XY".
        qsizetype before = 0;
        while (before < most && now[before] == earlierText[before])
            ++before;
        qsizetype after = 0;
        // Stopping at `most - before` keeps the two ends from overlapping. When "aa" becomes
        // "aaa", the start already accounts for 2 characters, so `after` stays 0 and the added
        // text is one "a".
        while (after < most - before &&
               now[now.size() - 1 - after] == earlierText[earlierText.size() - 1 - after])
            ++after;
        const QStringView kept[] = {QStringView(now).first(before), QStringView(now).last(after)};
        const qsizetype room =
            std::max<qsizetype>(0, mostEmoji - counter.span(kept[0]).emoji - counter.span(kept[1]).emoji);
        const QStringView added = QStringView(now).sliced(before, now.size() - before - after);
        qsizetype fitting = added.size();
        if (isOverLimit) {
            for (const TextLimit& limit : limits) {
                // Negative when the app's own text is over the limit. Then nothing added fits, but
                // a deletion still goes through, as it only leaves less to keep.
                const qsizetype left = limit.most - limit.measure(kept[0]) - limit.measure(kept[1]);
                fitting = std::min(fitting, fittingStart(limit, added, left));
            }
        }
        const qsizetype taken =
            std::min(hasTooManyEmoji ? counter.span(added, room).length : added.size(), fitting);

        // The marks are capped as the texts of other members are, but what the member typed is otherwise
        // theirs: a character that no font here has is kept, since the device that shows it may have one.
        const QString start = withMarksCapped(QString().append(kept[0]).append(added.first(taken)));
        // Capped again once joined, because marks at the head of the kept end may now follow a
        // character that has its full number already.
        now = withMarksCapped(QString(start).append(kept[1]));
        setText(now);
        // `setText` moved the cursor to the end; it belongs right behind what was kept of the
        // edit, which is where `start` ends.
        if (auto* field = qobject_cast<QLineEdit*>(&widget())) {
            field->setCursorPosition(int(start.size()));
        } else {
            auto& box = static_cast<QPlainTextEdit&>(widget());
            QTextCursor cursor = box.textCursor();
            cursor.setPosition(int(start.size()));
            box.setTextCursor(cursor);
        }
    }
    earlierText = now;
    chooseWrapping();
}

// Measures one grapheme at a time and stops at the first that does not fit. With 5 units left and
// three graphemes of 2 units each, the first two are taken. The finder answers -1 past the end,
// which ends the loop, also for an empty text.
qsizetype TextInput::fittingStart(const TextLimit& limit, QStringView added, qsizetype unitsLeft)
{
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, added);
    qsizetype fitting = 0;
    for (qsizetype end = graphemes.toNextBoundary(); end > 0; end = graphemes.toNextBoundary()) {
        unitsLeft -= limit.measure(added.sliced(fitting, end - fitting));
        if (unitsLeft < 0)
            break;
        fitting = end;
    }
    return fitting;
}

// Reads `earlierText`, so callers update that first. The mode is set only when it differs, since a
// change makes the box lay out its text again.
void TextInput::chooseWrapping()
{
    if (auto* box = qobject_cast<QPlainTextEdit*>(&widget())) {
        const auto mode = hasWordLongerThan(earlierText, longestWordWrappedAtItsEnd)
                              ? QTextOption::WrapAnywhere
                              : QTextOption::WrapAtWordBoundaryOrAnywhere;
        if (box->wordWrapMode() != mode)
            box->setWordWrapMode(mode);
    }
}

// Both kinds of widget have the `placeholderText` property, so the hint needs no cast. For a
// secure field, `displayText` gives the mask characters in place of the text.
QString TextInput::shownText() const
{
    if (text().isEmpty())
        return widget().property("placeholderText").toString();
    const auto* field = qobject_cast<QLineEdit*>(&widget());
    return field ? field->displayText() : text();
}

void TextInput::paint(QPainter& painter)
{
    // The corners follow the font: at 32 pixels the radius is 8.
    const double radius = widget().font().pixelSize() / 4.0;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(QRectF(QPointF(), size()), radius, radius);
}

// A removed input tells its listener nothing, not even that its focus ended.
void TextInput::notify(InputPhase phase)
{
    if (listener && !isRemoved())
        loop().dispatch([&] { listener(phase, *this); });
}

} // namespace platform
