// The exchange procedure, for i = 0..n-1 and j = 0..n-1 exchanging slots i and j when
// score[i] < score[j], is not stable and leaves ties in an order of its own. Its effect
// can be stated exactly and replayed without the n * n comparisons:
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
// order of their rounds) and rotations (one per later-inserted smaller element). The
// rotations are counted, not done one by one: a run turns by the number of smaller
// elements inserted since its last append, modulo its length, just before its next
// append (and once at the end, where turning only decides where reading starts). Each
// run is a ring buffer of its final length, so turning by t moves min(t, length - t)
// indices and never allocates; a Fenwick tree over the runs counts smaller elements.
#include "ResultList.h"

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <bit>
#include <climits>
#include <cstring>

namespace torvane {
namespace {

// Counts, for each run, the elements inserted so far; PrefixSum(run) is how many of
// them have a smaller score than the run's.
class FenwickTree {
public:
    explicit FenwickTree(std::size_t size) : tree_(size + 1, 0) {}

    void Add(std::size_t index) {
        for (std::size_t i = index + 1; i < tree_.size(); i += i & (~i + 1))
            ++tree_[i];
    }

    std::size_t PrefixSum(std::size_t index) const {
        std::size_t sum = 0;
        for (std::size_t i = index; i > 0; i -= i & (~i + 1))
            sum += tree_[i];
        return sum;
    }

private:
    std::vector<std::size_t> tree_;
};

// One run as a queue of element indices in a ring buffer that holds the run's final
// length, lent from a pool shared by all runs.
class Run {
public:
    void Place(std::uint32_t* ring, std::size_t capacity) {
        ring_ = ring;
        capacity_ = capacity;
    }

    void Append(std::uint32_t element, std::size_t smallerNow) {
        Turn(smallerNow);
        ring_[Wrap(head_ + size_)] = element;
        ++size_;
    }

    // The queue from front to back, after its last turns.
    void AppendOrderTo(std::uint32_t* out, std::size_t smallerNow) const {
        std::size_t at = size_ == 0 ? 0 : Wrap(head_ + (smallerNow - smallerSeen_) % size_);
        for (std::size_t i = 0; i < size_; ++i, at = Wrap(at + 1))
            out[i] = ring_[at];
    }

private:
    // Moves the front to the back once for every smaller element inserted since the
    // last append; the ring has room, since the run is not yet complete.
    void Turn(std::size_t smallerNow) {
        const std::size_t turns = size_ == 0 ? 0 : (smallerNow - smallerSeen_) % size_;
        smallerSeen_ = smallerNow;
        // Locals, so the loops keep the ring's state in registers.
        std::uint32_t* const ring = ring_;
        const std::size_t capacity = capacity_, size = size_;
        std::size_t head = head_, tail = Wrap(head_ + size_);
        if (turns <= size - turns) {
            for (std::size_t i = 0; i < turns; ++i) {  // front to back
                ring[tail] = ring[head];
                head = head + 1 == capacity ? 0 : head + 1;
                tail = tail + 1 == capacity ? 0 : tail + 1;
            }
        } else {
            for (std::size_t i = turns; i < size; ++i) {  // back to front, the shorter way
                head = head == 0 ? capacity - 1 : head - 1;
                tail = tail == 0 ? capacity - 1 : tail - 1;
                ring[head] = ring[tail];
            }
        }
        head_ = head;
    }

    // An index below twice the capacity, brought into the ring.
    std::size_t Wrap(std::size_t index) const { return index >= capacity_ ? index - capacity_ : index; }

    std::uint32_t* ring_ = nullptr;
    std::size_t capacity_ = 0;
    std::size_t head_ = 0;
    std::size_t size_ = 0;
    std::size_t smallerSeen_ = 0;
};

// Index buffers kept from one sort to the next, so a lookup does not fault in fresh
// pages for them each time (the lookup runs on the window's one thread).
struct SortScratch {
    std::vector<std::uint32_t> slots, runOf, pool;
};

// The run of every element: the rank of its score among the distinct scores. Lists
// hold few distinct scores (a score is a length over the keyword's length), so they
// are found through a small open-addressing table, not by sorting all n scores.
void NumberRuns(const std::vector<double>& scores, std::vector<std::uint32_t>& runOf) {
    constexpr std::uint32_t kEmpty = UINT32_MAX;
    std::vector<double> distinct;
    std::vector<std::uint32_t> slot(64, kEmpty);  // power of two, at most half full
    auto bitsOf = [](double score) {
        std::uint64_t bits;
        std::memcpy(&bits, &score, sizeof bits);
        return bits;
    };
    auto find = [&](double score) -> std::uint32_t& {
        const std::uint64_t bits = bitsOf(score);
        // Only the top bits of the product depend on every bit of the score (whose low
        // mantissa bits are mostly zero), so those pick the slot.
        std::size_t i = static_cast<std::size_t>((bits * 0x9E3779B97F4A7C15ull) >> (64 - std::countr_zero(slot.size())));
        while (slot[i] != kEmpty && bitsOf(distinct[slot[i]]) != bits)
            i = (i + 1) & (slot.size() - 1);
        return slot[i];
    };
    runOf.resize(scores.size());
    for (std::size_t e = 0; e < scores.size(); ++e) {
        std::uint32_t& entry = find(scores[e]);
        if (entry == kEmpty) {
            entry = static_cast<std::uint32_t>(distinct.size());
            distinct.push_back(scores[e]);
            if (distinct.size() * 2 > slot.size()) {  // grow and rehash
                slot.assign(slot.size() * 2, kEmpty);
                for (std::uint32_t d = 0; d < distinct.size(); ++d)
                    find(distinct[d]) = d;
            }
        }
        runOf[e] = find(scores[e]);
    }
    // First-seen numbers to ranks in ascending order of score.
    std::vector<std::uint32_t> byScore(distinct.size());
    std::iota(byScore.begin(), byScore.end(), std::uint32_t{0});
    std::sort(byScore.begin(), byScore.end(), [&](std::uint32_t a, std::uint32_t b) { return distinct[a] < distinct[b]; });
    std::vector<std::uint32_t> rank(distinct.size());
    for (std::uint32_t r = 0; r < byScore.size(); ++r)
        rank[byScore[r]] = r;
    for (auto& run : runOf)
        run = rank[run];
}

// Reorders both arrays in place so that slot i receives the entry of slot order[i].
void Permute(ResultList& list, const std::vector<std::uint32_t>& order) {
    std::vector<bool> placed(order.size(), false);
    for (std::size_t start = 0; start < order.size(); ++start) {
        if (placed[start])
            continue;
        // Follow the cycle through start, moving each entry once.
        std::u16string text = std::move(list.EntryTexts[start]);
        const double score = list.EntryScores[start];
        std::size_t at = start;
        while (order[at] != start) {
            list.EntryTexts[at] = std::move(list.EntryTexts[order[at]]);
            list.EntryScores[at] = list.EntryScores[order[at]];
            placed[at] = true;
            at = order[at];
        }
        list.EntryTexts[at] = std::move(text);
        list.EntryScores[at] = score;
        placed[at] = true;
    }
}

}  // namespace

void SortResults(ResultList& list) {
    const std::size_t n = list.EntryCount();
    if (n < 2)
        return;
    const std::vector<double>& scores = list.EntryScores;
    thread_local SortScratch scratch;

    std::vector<std::uint32_t>& slots = scratch.slots;
    slots.resize(n);
    std::iota(slots.begin(), slots.end(), std::uint32_t{0});
    for (std::size_t j = 1; j < n; ++j)
        if (scores[slots[0]] < scores[slots[j]])
            std::swap(slots[0], slots[j]);

    // One run for each distinct score, numbered in ascending order of score, each with
    // a ring of its final length in the pool.
    std::vector<std::uint32_t>& runOf = scratch.runOf;
    NumberRuns(scores, runOf);
    const std::size_t runCount = *std::max_element(runOf.begin(), runOf.end()) + 1;
    std::vector<std::size_t> length(runCount, 0);
    for (const std::uint32_t run : runOf)
        ++length[run];
    scratch.pool.resize(n);
    std::vector<Run> runs(runCount);
    for (std::size_t run = 0, offset = 0; run < runCount; offset += length[run], ++run)
        runs[run].Place(scratch.pool.data() + offset, length[run]);

    FenwickTree inserted(runCount);
    for (const std::uint32_t element : slots) {
        const std::size_t run = runOf[element];
        runs[run].Append(element, inserted.PrefixSum(run));
        inserted.Add(run);
    }

    // The final order, runs in ascending order of score, written over slots.
    for (std::size_t run = 0, offset = 0; run < runCount; offset += length[run], ++run)
        runs[run].AppendOrderTo(slots.data() + offset, inserted.PrefixSum(run));
    Permute(list, slots);
}

}  // namespace torvane
