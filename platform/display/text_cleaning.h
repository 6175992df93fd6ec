#pragma once

#include <QFont>
#include <QString>

namespace platform {

/// The system font in a weight, at a size in content units.
QFont systemFont(int size, QFont::Weight weight = QFont::Normal);

/// Of the marks that one character carries, such as accents, vowel points and joiners, a text keeps so many
/// and leaves out the rest. No writing stacks more than a few on one letter, a flag of tags takes six, and Qt
/// shapes a long stack at a cost that grows with its square.
constexpr qsizetype mostMarksOnOneCharacter = 8;

/// What stands in for a character that no font on the device draws. The text font has it.
constexpr char16_t missingCharacter = u'\uFFFD';

/// Whether a character is drawn onto the one before it, or joins it to the next, rather than beginning a
/// character of its own.
bool isMark(char32_t character);

/// The text without the marks past `mostMarksOnOneCharacter` on any one character.
QString withMarksCapped(QStringView text);

/// A text as it can be shown at a cost known from its length: its marks capped, and each character that no
/// font on the device has replaced, with its marks, by `missingCharacter`. Qt would otherwise look through
/// every font for such a character again at each size it lays the text out in. Which fonts have a character
/// is found out once for each character on each thread, and kept.
QString drawableText(QStringView text);

} // namespace platform
