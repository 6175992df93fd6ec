#pragma once

#include <QString>

namespace tests {

/// A letter under so many marks, taken in turn from the first of a range: by default the combining marks that
/// Latin letters take. The benchmark uses it too, so it needs nothing of the tests' libraries.
inline QString underMarks(const QString& letter, qsizetype count, char16_t first = 0x0300,
                          char16_t last = 0x036F)
{
    QString marks = letter;
    for (qsizetype index = 0; index < count; ++index)
        marks += QChar(char16_t(first + index % (last - first + 1)));
    return marks;
}

} // namespace tests
