// The exchange procedure, for i = 0..n-1 and j = 0..n-1 exchanging slots i and j when
// score[i] < score[j], is not stable and leaves ties in an order of its own. Its effect
// can be stated exactly and replayed in O(n log n):
//
// - Round i = 0 walks the whole list, pulling a running maximum into slot 0; each
//   displaced element lands where the larger one stood. This round is replayed as is.
// - From then on slots 0..i-1 are sorted and hold a largest score, so round i only
//   inserts the element x of slot i: x goes after every element of score <= x, and each
//   run of equal scores greater than x turns by one (its first element moves to its end),
//   because the element carried along the swaps is the first of each greater run. Slots
//   after i are never touched again.
//
// Each run of equal scores is thus a queue that receives appends (its elements, in the
// order of their rounds) and rotations (one per later-inserted smaller element).
// Rotations are applied lazily: a run records its start position in a cyclic list, and
// an append is an insertion before that start. The final cyclic list comes from the
// insertion ranks by the usual reverse placement over a Fenwick tree.
#include "ResultList.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <numeric>

namespace torvane {
namespace {

class FenwickTree {
public:
    explicit FenwickTree(std::size_t size) : tree_(size + 1, 0) {}

    void Add(std::size_t index, int delta) {
        for (std::size_t i = index + 1; i < tree_.size(); i += i & (~i + 1))
            tree_[i] += delta;
    }

    // Sum of the values at indices below index.
    long long PrefixSum(std::size_t index) const {
        long long sum = 0;
        for (std::size_t i = index; i > 0; i -= i & (~i + 1))
            sum += tree_[i];
        return sum;
    }

    // Index of the (rank+1)-th unit, all values being 0 or 1.
    std::size_t FindByRank(long long rank) const {
        std::size_t position = 0;
        for (std::size_t step = std::bit_floor(tree_.size() - 1); step > 0; step >>= 1) {
            const std::size_t next = position + step;
            if (next < tree_.size() && tree_[next] <= rank) {
                position = next;
                rank -= tree_[next];
            }
        }
        return position;
    }

private:
    std::vector<long long> tree_;
};

struct Run {
    std::vector<std::size_t> members;  // in order of arrival
    std::vector<std::size_t> ranks;    // insertion rank of each member in the cyclic list
    std::size_t start = 0;             // position of the queue's front in the cyclic list
    long long smallerSeen = 0;         // smaller elements inserted before the last arrival

    void Rotate(long long smallerNow) {
        const std::size_t size = members.size();
        if (size > 0)
            start = static_cast<std::size_t>((start + static_cast<std::size_t>((smallerNow - smallerSeen) % static_cast<long long>(size))) % size);
        smallerSeen = smallerNow;
    }

    void Append(std::size_t element) {
        ranks.push_back(start);
        members.push_back(element);
        start = (start + 1) % members.size();
    }

    // The queue from front to back.
    void AppendOrderTo(std::vector<std::size_t>& out) const {
        const std::size_t size = members.size();
        std::vector<std::size_t> cyclic(size);
        FenwickTree free(size);
        for (std::size_t i = 0; i < size; ++i)
            free.Add(i, 1);
        for (std::size_t k = size; k-- > 0;) {
            const std::size_t slot = free.FindByRank(static_cast<long long>(ranks[k]));
            cyclic[slot] = members[k];
            free.Add(slot, -1);
        }
        for (std::size_t i = 0; i < size; ++i)
            out.push_back(cyclic[(start + i) % size]);
    }
};

}  // namespace

void SortResults(ResultList& list) {
    const std::size_t n = list.EntryCount();
    if (n < 2)
        return;
    const std::vector<double>& scores = list.EntryScores;

    std::vector<std::size_t> slots(n);
    std::iota(slots.begin(), slots.end(), std::size_t{0});
    for (std::size_t j = 1; j < n; ++j)
        if (scores[slots[0]] < scores[slots[j]])
            std::swap(slots[0], slots[j]);

    std::vector<double> distinct(scores);
    std::sort(distinct.begin(), distinct.end());
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    auto runOf = [&](std::size_t element) {
        return static_cast<std::size_t>(std::lower_bound(distinct.begin(), distinct.end(), scores[element]) - distinct.begin());
    };

    std::vector<Run> runs(distinct.size());
    FenwickTree inserted(distinct.size());
    for (const std::size_t element : slots) {
        const std::size_t run = runOf(element);
        runs[run].Rotate(inserted.PrefixSum(run));
        runs[run].Append(element);
        inserted.Add(run, 1);
    }

    std::vector<std::size_t> order;
    order.reserve(n);
    for (std::size_t run = 0; run < runs.size(); ++run) {
        runs[run].Rotate(inserted.PrefixSum(run));
        runs[run].AppendOrderTo(order);
    }

    ResultList sorted;
    sorted.EntryTexts.reserve(n);
    sorted.EntryScores.reserve(n);
    for (const std::size_t element : order)
        sorted.Add(std::move(list.EntryTexts[element]), list.EntryScores[element]);
    list = std::move(sorted);
}

}  // namespace torvane
