#pragma once

#include <QJsonObject>
#include <QString>

#include <vector>

/// A character of tests/fields/cases.json, which the gate of the real backend is checked against too.
struct FieldCharacter {
    QString text;
    /// As the backends count it.
    qsizetype bytes = 0;
    /// Whether a text with it ever fits a field.
    bool fits = true;
};

std::vector<FieldCharacter> fieldCharacters();

/// The texts of that file, with their bytes.
std::vector<std::pair<QString, qsizetype>> measuredTexts();

/// A text of a character that takes so many bytes, made up with x where the character does not divide them.
QString textOfBytes(const FieldCharacter& character, qsizetype bytes);

/// A text rule of a table of deploy/fields.json: the names that lead to it and the bytes that it allows.
struct TextRule {
    QString table;
    QStringList path;
    qsizetype most = 0;
};

/// Every text rule of every table.
std::vector<TextRule> textRules();

/// A value that holds a text where a rule's path leads.
QJsonObject placedAt(const QStringList& path, const QString& text);
