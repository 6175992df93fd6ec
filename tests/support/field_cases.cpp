/*
 * Reads two JSON resources into lists: sample texts with their byte counts, and the byte limits of
 * fields at any depth. A resource that cannot be opened ends the process, while one that does not
 * parse gives an empty object and so empty lists.
 */
#include "tests/support/field_cases.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

#include <ranges>

namespace {

QJsonObject resourceObject(const QString& name)
{
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("%s is not in the resources", qPrintable(name));
    return QJsonDocument::fromJson(file.readAll()).object();
}

QJsonObject cases()
{
    return resourceObject(":/tests/fields/cases.json");
}

// Walks down nested objects with the names so far in `path`, so {"a": {"b": 20}} in table t adds
// {t, [a, b], 20}. Whatever is neither an object nor a number is passed over.
void addRules(const QString& table, const QStringList& path, const QJsonObject& rules,
              std::vector<TextRule>& found)
{
    for (auto rule = rules.begin(); rule != rules.end(); ++rule) {
        const QStringList inner = path + QStringList{rule.key()};
        if (rule->isObject())
            addRules(table, inner, rule->toObject(), found);
        else if (rule->isDouble())
            found.push_back({table, inner, rule->toInteger()});
    }
}

} // namespace

std::vector<FieldCharacter> fieldCharacters()
{
    std::vector<FieldCharacter> characters;
    for (const QJsonValue character : cases()["characters"].toArray())
        characters.push_back({.text = character["text"].toString(),
                              .bytes = character["bytes"].toInteger(),
                              .fits = character["fits"].toBool(true)});
    return characters;
}

std::vector<std::pair<QString, qsizetype>> measuredTexts()
{
    std::vector<std::pair<QString, qsizetype>> texts;
    for (const QJsonValue text : cases()["texts"].toArray())
        texts.emplace_back(text["text"].toString(), text["bytes"].toInteger());
    return texts;
}

// Four bytes into ten goes twice, and two x fill the rest. `character.bytes` must not be 0, since
// it divides.
QString textOfBytes(const FieldCharacter& character, qsizetype bytes)
{
    return character.text.repeated(bytes / character.bytes) + QString(bytes % character.bytes, 'x');
}

std::vector<TextRule> textRules()
{
    const QJsonObject tables = resourceObject(":/platform/fields.json");
    std::vector<TextRule> rules;
    for (const QString& table : tables.keys())
        addRules(table, {}, tables[table].toObject(), rules);
    return rules;
}

QJsonObject placedAt(const QStringList& path, const QString& text)
{
    // Built from the inside out: [a, b] gives {"b": text}, then {"a": {"b": text}}. An empty path
    // gives an empty object.
    QJsonValue value = text;
    for (const QString& name : path | std::views::reverse)
        value = QJsonObject{{name, value}};
    return value.toObject();
}
