#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace torvane {

// The result page shows at most this many entries (slots 0 to 50,000).
inline constexpr std::size_t kPageEntryCapacity = 50001;

// Where the text of one slot lies in its list's TextPool.
struct EntryTextSpan {
    std::size_t Offset = 0;
    std::size_t Length = 0;
};

// The matches of one lookup: slot k of EntryTexts and EntryScores describe the same
// entry, also after SortResults. Every match is kept, so the whole list is ordered even
// when it is longer than the page shows. The texts lie back to back in one pool, in the
// order they were added; a slot names its text there, so ordering the list moves two
// small values per slot and never a text.
struct ResultList {
    std::vector<EntryTextSpan> EntryTexts;
    std::vector<double> EntryScores;
    std::u16string TextPool;

    std::size_t EntryCount() const { return EntryTexts.size(); }

    std::u16string_view EntryText(std::size_t slot) const {
        const EntryTextSpan span = EntryTexts[slot];
        return std::u16string_view(TextPool).substr(span.Offset, span.Length);
    }

    void Add(std::u16string_view text, double score) {
        EntryTexts.push_back({TextPool.size(), text.size()});
        EntryScores.push_back(score);
        TextPool += text;
    }
};

// Orders the slots by ascending score, leaving exactly the order of the exchange
// procedure "for i, for j: if score[i] < score[j] exchange slots i and j" (ties
// included, for any length). For n entries with d distinct scores it takes about
// n + n * d / 64 steps plus, for each score, as many index copies as there are entries
// of smaller scores (n * d / 2 in all when the scores are spread evenly), made in
// 128-byte pieces. Scores are numbers, never NaN, as a length over a length always is.
void SortResults(ResultList& list);

}  // namespace torvane
