/*
 * Judges whether a shift offset is the right one by decoding sample English values with it and
 * measuring how they look. StoredEnglish draws the still encoded sample from a store, and
 * MeasureEnglish turns it into two shares that EnglishLikeness::English() holds against its
 * limits.
 */
#include "EnglishLikeness.h"

#include <string_view>

#include "lookup/codec/Codec.h"
#include "lookup/store/DictionaryStore.h"

namespace torvane::tool {

EnglishLikeness MeasureEnglish(const std::vector<std::u16string>& values, std::int16_t offset) {
    std::size_t printable = 0, letters = 0, vowels = 0;
    for (const auto& value : values) {
        const std::u16string text = DecodeText(value, offset);
        bool ascii = true;
        for (char16_t c : text) {
            // One character outside printable ASCII disqualifies the whole value, while an empty
            // value counts as printable.
            ascii = ascii && c >= 0x20 && c <= 0x7E;
            if (c >= u'A' && c <= u'Z')
                c = static_cast<char16_t>(c + 32);
            if (c >= u'a' && c <= u'z') {
                ++letters;
                // "bearing" has 3 vowels among 7 letters, a share of about 0.43.
                vowels += std::u16string_view(u"aeiou").find(c) != std::u16string_view::npos;
            }
        }
        printable += ascii;
    }
    EnglishLikeness likeness;
    // Without values or letters the shares stay 0, so English() is false.
    if (!values.empty())
        likeness.printable = static_cast<double>(printable) / static_cast<double>(values.size());
    if (letters > 0)
        likeness.vowels = static_cast<double>(vowels) / static_cast<double>(letters);
    return likeness;
}


std::vector<std::u16string> StoredEnglish(DictionaryStore& store, std::size_t limit) {
    std::vector<std::u16string> values;
    // NULL values are skipped and do not count towards the limit.
    for (auto cursor = store.AllEntries(); !cursor->Eof() && values.size() < limit; cursor->MoveNext())
        if (auto value = cursor->FieldValue(Column::En))
            values.push_back(std::move(*value));
    return values;
}

}  // namespace torvane::tool
