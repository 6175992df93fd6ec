/*
 * Holds the app's and the services' field checks to one set of cases. For each sample character
 * and each rule, texts one byte below, at and one byte above the limit must get the same verdict
 * from platform, from services and, for fields at the top level, from core.
 */
#include "core/fields.h"
#include "services/fields.h"
#include "tests/support/field_cases.h"

#include <gmock/gmock.h>

namespace {

// The app and the local services measure as the real backend's gate does, which tests/fields/gate.mjs checks
// against the same cases.
TEST(TextFields, TakeATextUpToTheirLimitAsTheBackendsCountItAndNoNullCharacter)
{
    const std::vector<TextRule> rules = textRules();
    // Without rules the loops below would pass having compared nothing.
    ASSERT_FALSE(rules.empty());
    for (const FieldCharacter& character : fieldCharacters()) {
        SCOPED_TRACE(QString("U+%1").arg(character.text.front().unicode(), 4, 16, QChar('0')).toStdString());
        EXPECT_EQ(platform::encodedSize(character.text), character.bytes);
        for (const auto& [table, path, most] : rules) {
            SCOPED_TRACE((table + ' ' + path.join('.')).toStdString());
            for (const qsizetype bytes : {most - 1, most, most + 1}) {
                const QString text = textOfBytes(character, bytes);
                const bool fits = character.fits && bytes <= most;
                // A text of another size would make the verdicts below meaningless, so the test
                // stops here.
                ASSERT_EQ(platform::encodedSize(text), bytes);
                EXPECT_EQ(platform::fitsText(text, most), fits) << bytes;
                EXPECT_EQ(services::fits(placedAt(path, text), services::fieldTable(table)), fits) << bytes;
                // core takes a single field name, so nested paths are left to the services' check.
                if (path.size() == 1) {
                    const platform::TextLimit limit = core::inputLimit(table, path.front());
                    EXPECT_EQ(core::fitsField(table, path.front(), text), fits) << bytes;
                    EXPECT_EQ(limit.measure(text) <= limit.most, fits) << bytes;
                }
            }
        }
    }
    for (const auto& [text, bytes] : measuredTexts())
        EXPECT_EQ(platform::encodedSize(text), bytes) << text.toStdString();
}

} // namespace
