#pragma once

#include "platform/display/text_cleaning.h"
#include "platform/display/text_counting.h"
#include "platform/native/device_facts.h"
#include "platform/native/native_object.h"

namespace platform {

class TextInput;

enum class InputPhase { Began, Editing, Submitted, Ended };

/// Knows which input the keys go to, and tells the inputs when that changes.
class Keyboard {
public:
    explicit Keyboard(const DeviceFacts& facts) : unitsPerPoint(facts.unitsPerPoint) {}

    TextInput* focus() const { return focused.get(); }
    void setFocus(TextInput& input);
    void dropFocus();

private:
    friend class TextInput;

    /// What the tab key does: it stays within a form, because other inputs may be covered.
    void focusSibling();

    double unitsPerPoint;
    std::vector<Handle<TextInput>> inputs;
    Handle<TextInput> focused;
};

/// What an input may hold, counted in the units of whoever receives its text.
struct TextLimit {
    /// The units of a piece of text. Those of a text are the sum of those of its graphemes.
    std::function<qsizetype(QStringView)> measure;
    qsizetype most = 0;
};

struct TextInputOptions {
    QSizeF size;
    QString text;
    /// Shown in grey while the input is empty; it is no part of the text.
    QString hint;
    /// A box of several lines, in which the return key starts a new line instead of submitting.
    bool isMultiline = false;
    /// Masks the text of a one-line field.
    bool isSecure = false;
    /// In points. Without one the size suits the screen.
    std::optional<double> fontSize;
    /// Of what the member types or pastes beyond any of them, only the start that fits them all is kept,
    /// ending between two graphemes. A text set by the app may be longer, and the member can then only
    /// shorten it.
    std::vector<TextLimit> limits;
    /// Told what the member does; a text set by the app is no "editing".
    std::function<void(InputPhase, TextInput&)> listener;
};

/// A text field or a text box. It takes the keyboard focus when it is touched. Qt lays out all of its text
/// again at every key, so what the member types or pastes is kept to what that can afford: at most
/// `mostEmoji` emoji, as many as a text shows, and `mostMarksOnOneCharacter` marks on a character, and in a
/// box a word longer than a line's search can afford wraps anywhere.
class TextInput : public NativeObject {
public:
    TextInput(Stage& stage, Keyboard& keyboard, TextInputOptions options);

    QString text() const;
    void setText(const QString& text);

    /// What the member sees: the text, its mask or the hint.
    QString shownText() const;

private:
    friend class Keyboard;

    void paint(QPainter& painter) override;
    void notify(InputPhase phase);
    /// Takes back what an edit put in beyond the emoji that the input can afford or beyond its limits, and
    /// the marks past the cap on one character, and chooses how a box wraps.
    void keepAffordable();
    /// The length of the longest start of an edit's text that fits into what a limit has left.
    static qsizetype fittingStart(const TextLimit& limit, QStringView added, qsizetype unitsLeft);
    void chooseWrapping();

    std::vector<TextLimit> limits;
    std::function<void(InputPhase, TextInput&)> listener;
    bool isSettingText = false;
    /// The text before the latest edit.
    QString earlierText;
};

} // namespace platform
