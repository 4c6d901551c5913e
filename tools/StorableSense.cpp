/*
 * Rewrites senses so that they can be stored, and cuts long ones to a length. Making a sense
 * storable takes two passes: references to two written forms are first reduced to the second form,
 * then each unit that does not survive encoding alone is replaced, dropped or kept. Shortening is
 * separate and knows nothing of the encoding. Lengths and positions are in UTF-16 units
 * throughout.
 */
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
// The table is indexed by unit - 0xC0, so it needs 192 entries. The sv suffix keeps the embedded
// zeros, which would otherwise end the text at the first one.
static_assert(kPlainLetters.size() == 0x17F - 0xC0 + 1);

// The plain form of a superscript digit or sign, 0 for any other unit.
char16_t SuperscriptOf(char16_t unit) {
    switch (unit) {
    case u'\u00B9': return u'1';
    case u'\u00B2': return u'2';
    case u'\u00B3': return u'3';
    case u'\u207A': return u'+';
    case u'\u207B': return u'-';
    // U+2074 is 4 past U+2070 and so gives '4'. U+2071 to U+2073 are left out because 1, 2 and 3
    // have their superscripts at the code points above.
    default: return unit == 0x2070 || (unit >= 0x2074 && unit <= 0x2079) ? static_cast<char16_t>(u'0' + (unit - 0x2070)) : 0;
    }
}

// Surrogates count, so that ideographs outside the basic plane stay inside a run; each such
// character adds two to the run's length.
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
        // No ideograph starts here, so one unit is copied. This also moves past a bar that was not
        // part of a matching pair.
        if (runEnd == at) {
            out += sense[at++];
            continue;
        }
        if (runEnd < sense.size() && sense[runEnd] == u'|') {
            const std::size_t otherEnd = IdeographRunEnd(sense, runEnd + 1);
            // For 個|个[ge4], at is 0, runEnd 1 and otherEnd 3: both runs have length 1, so 个 is
            // kept and copying resumes at the bracket. Runs of different lengths are not taken for
            // two forms of one word.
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
    // This comes before any rewriting, so a storable sense keeps both forms of its references.
    if (SurvivesEncoding(sense, offset))
        return sense;
    const std::u16string text = WithoutTraditionalForms(sense);
    std::u16string out;
    out.reserve(text.size());
    bool inSuperscript = false;
    for (const char16_t unit : text) {
        const char16_t raised = SuperscriptOf(unit);
        const bool superscript = raised != 0;
        if (SurvivesEncoding(std::u16string_view(&unit, 1), offset)) {
            out += unit;
        } else if (unit >= 0xC0 && unit <= 0x17F && kPlainLetters[unit - 0xC0]) {
            out += kPlainLetters[unit - 0xC0];
        } else if (superscript) {
            // Only the first superscript of a run gets the caret: in 10⁻¹³ the minus writes "^-"
            // and the digits follow bare, giving 10^-13.
            if (!inSuperscript)
                out += u'^';
            out += raised;
        } else if (unit >= 0x300 && unit <= 0x36F) {
            // a combining mark: the letter it sits on stays
        } else {
            out += unit;
        }
        // A unit that is not a superscript ends the run, so a later superscript gets its own
        // caret.
        inSuperscript = superscript;
    }
    return out;
}

std::u16string ShortenedSense(const std::u16string& sense, std::size_t maxUnits) {
    if (sense.size() <= maxUnits)
        return sense;
    constexpr std::u16string_view kMark = u"…";
    // The mark's own unit is set aside first, so the result never exceeds maxUnits.
    const std::u16string_view room = std::u16string_view(sense).substr(0, maxUnits - kMark.size());
    std::size_t cut = std::u16string_view::npos;
    for (const std::u16string_view separator : {u"; ", u", "}) {
        const std::size_t at = room.rfind(separator);
        // The later of the two separators wins. With maxUnits 11, "a, b; cd, ef" leaves the room
        // "a, b; cd, ", where ", " at 8 beats "; " at 4 and gives "a, b; cd…". A separator at 0 is
        // passed over, as nothing would remain before the mark.
        if (at != std::u16string_view::npos && at > 0 && (cut == std::u16string_view::npos || at > cut))
            cut = at;
    }
    if (cut == std::u16string_view::npos)
        cut = room.rfind(u' ');
    // With no usable break the whole room is kept, less a final high surrogate whose other half
    // was cut off.
    if (cut == std::u16string_view::npos || cut == 0)
        cut = IsHighSurrogate(room.back()) ? room.size() - 1 : room.size();
    return std::u16string(room.substr(0, cut)) + std::u16string(kMark);
}

}  // namespace torvane::tool
