#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace torvane {

// The result page shows at most this many entries (slots 0 to 50,000).
inline constexpr std::size_t kPageEntryCapacity = 50001;

// The matches of one lookup: slot k of EntryTexts and EntryScores describe the same
// entry, also after SortResults. Every match is kept, so the whole list is ordered even
// when it is longer than the page shows.
struct ResultList {
    std::vector<std::u16string> EntryTexts;
    std::vector<double> EntryScores;

    std::size_t EntryCount() const { return EntryTexts.size(); }
    void Add(std::u16string text, double score) {
        EntryTexts.push_back(std::move(text));
        EntryScores.push_back(score);
    }
};

// Orders the slots by ascending score, leaving exactly the order of the exchange
// procedure "for i, for j: if score[i] < score[j] exchange slots i and j" (ties
// included, for any length), in about n log d steps plus at most n * d index copies
// for d distinct scores.
void SortResults(ResultList& list);

}  // namespace torvane
