#include "StorableSense.h"

#include <string_view>

#include "lookup/codec/Codec.h"
#include "lookup/codec/Utf.h"

namespace torvane::tool {
namespace {

using namespace std::string_view_literals;

// The plain letters of U+00C0..U+017F, '\0' where a character has none (×, ÷, Æ, ß …).
constexpr std::u16string_view kPlainLetters =
    u"AAAAAA\0CEEEEIIII\0NOOOOO\0OUUUUY\0\0aaaaaa\0ceeeeiiii\0nooooo\0ouuuuy\0y"
    u"AaAaAaCcCcCcCcDdDdEeEeEeEeEeGgGgGgGgHhHhIiIiIiIiIi\0\0JjKk\0LlLlLlLlLlNnNnNn\0\0\0OoOoOo\0\0RrRrRrSsSsSsSsTtTtTt"
    u"UuUuUuUuUuUuWwYyYZzZzZz\0"sv;
static_assert(kPlainLetters.size() == 0x17F - 0xC0 + 1);

bool IsIdeographUnit(char16_t unit) {
    return (unit >= 0x3400 && unit <= 0x9FFF) || (unit >= 0xF900 && unit <= 0xFAFF) || IsSurrogate(unit);
}

std::size_t IdeographRunEnd(std::u16string_view text, std::size_t from) {
    while (from < text.size() && IsIdeographUnit(text[from]))
        ++from;
    return from;
}

// "A|B" with A and B runs of ideographs of one length becomes B.
std::u16string WithoutTraditionalForms(std::u16string_view sense) {
    std::u16string out;
    std::size_t at = 0;
    while (at < sense.size()) {
        const std::size_t runEnd = IdeographRunEnd(sense, at);
        if (runEnd == at) {
            out += sense[at++];
            continue;
        }
        if (runEnd < sense.size() && sense[runEnd] == u'|') {
            const std::size_t otherEnd = IdeographRunEnd(sense, runEnd + 1);
            if (otherEnd - (runEnd + 1) == runEnd - at) {
                out.append(sense.substr(runEnd + 1, otherEnd - runEnd - 1));
                at = otherEnd;
                continue;
            }
        }
        out.append(sense.substr(at, runEnd - at));
        at = runEnd;
    }
    return out;
}

}  // namespace

std::u16string StorableSense(const std::u16string& sense, std::int16_t offset) {
    if (SurvivesEncoding(sense, offset))
        return sense;
    std::u16string text = WithoutTraditionalForms(sense);
    for (char16_t& unit : text) {
        if (unit < 0xC0 || unit > 0x17F || SurvivesEncoding(std::u16string_view(&unit, 1), offset))
            continue;
        if (const char16_t plain = kPlainLetters[unit - 0xC0])
            unit = plain;
    }
    return text;
}

}  // namespace torvane::tool
