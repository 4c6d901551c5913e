#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace torvane::testing {

// The exchange procedure exactly as the ranking is defined: for every i, for every j,
// exchange slots i and j when score[i] < score[j]. n*n comparisons; the reference that
// SortResults must match, ties included.
template <typename Texts>
void ExchangeSort(Texts& texts, std::vector<double>& scores) {
    const std::size_t n = scores.size();
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = 0; j < n; ++j)
            if (scores[i] < scores[j]) {
                std::swap(texts[i], texts[j]);
                std::swap(scores[i], scores[j]);
            }
}

}  // namespace torvane::testing
