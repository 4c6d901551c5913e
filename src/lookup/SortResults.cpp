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
// order of their rounds) and rotations (one per smaller element inserted later). The
// runs do not affect one another, so each is replayed alone, smallest score first: a
// run turns by the number of smaller elements inserted since its last append, modulo
// its length, just before its next append, and once more at the end, when every
// smaller element is in. Those numbers come from a bit set of the rounds of the runs
// already replayed. A run's queue is a ring buffer, so turning by t moves
// min(t, length - t) indices and never allocates. The entries themselves move once, at
// the end, to their final slots.
#include "ResultList.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstdint>
#include <cstring>
#include <numeric>

namespace torvane {
namespace {

// One run as a queue of element indices in a ring buffer at least twice the run's
// length. The queue never fills more than half its ring, so a turn copies between two
// ranges that cannot overlap.
class RunQueue {
public:
    RunQueue(std::uint32_t* ring, std::size_t capacity) : ring_(ring), capacity_(capacity) {}

    void Append(std::uint32_t element, std::size_t smallerNow) {
        Turn(smallerNow);
        ring_[Wrap(head_ + size_)] = element;
        ++size_;
    }

    // The queue from front to back, once it has turned for every smaller element.
    void WriteOrder(std::uint32_t* out, std::size_t smallerInAll) const {
        const std::size_t turns = Turns(smallerInAll);
        CopyOut(Wrap(head_ + turns), out, size_ - turns);
        CopyOut(head_, out + (size_ - turns), turns);
    }

private:
    // Moves the front to the back once for every smaller element inserted since the
    // last append: the first `turns` elements are copied past the back, or, the shorter
    // way, the last size - turns elements before the front.
    void Turn(std::size_t smallerNow) {
        const std::size_t turns = Turns(smallerNow);
        smallerSeen_ = smallerNow;
        if (turns == 0)
            return;
        if (turns <= size_ - turns) {
            CopyWithin(head_, Wrap(head_ + size_), turns);
            head_ = Wrap(head_ + turns);
        } else {
            const std::size_t back = size_ - turns;
            const std::size_t newHead = Wrap(head_ + capacity_ - back);
            CopyWithin(Wrap(head_ + turns), newHead, back);
            head_ = newHead;
        }
    }

    // The turns since the last append, modulo the length. Mostly fewer than the length
    // already, and a division costs more than the test.
    std::size_t Turns(std::size_t smallerNow) const {
        const std::size_t turns = smallerNow - smallerSeen_;
        return turns < size_ ? turns : size_ == 0 ? 0 : turns % size_;
    }

    // Copies count elements from ring position from on, wrapping at the end, to out.
    void CopyOut(std::size_t from, std::uint32_t* out, std::size_t count) const {
        const std::size_t first = std::min(count, capacity_ - from);
        std::memcpy(out, ring_ + from, first * sizeof *out);
        std::memcpy(out + first, ring_, (count - first) * sizeof *out);
    }

    // Copies count elements between two ring ranges that do not overlap.
    void CopyWithin(std::size_t from, std::size_t to, std::size_t count) {
        if (from + count <= capacity_ && to + count <= capacity_)  // neither wraps: most turns
            return void(std::memcpy(ring_ + to, ring_ + from, count * sizeof *ring_));
        const std::size_t first = std::min(count, capacity_ - to);
        CopyOut(from, ring_ + to, first);
        CopyOut(Wrap(from + first), ring_, count - first);
    }

    // A position below twice the capacity, brought into the ring.
    std::size_t Wrap(std::size_t position) const { return position >= capacity_ ? position - capacity_ : position; }

    std::uint32_t* ring_;
    std::size_t capacity_;
    std::size_t head_ = 0;
    std::size_t size_ = 0;
    std::size_t smallerSeen_ = 0;
};

// The rounds whose elements belong to runs already replayed, as a bit set with the
// count of set bits before each word, so how many of them come before a round is
// found in constant time. Marking a run updates the counts of the words after its
// first round: n / 64 steps for each of the d runs.
class MarkedRounds {
public:
    void Reset(std::size_t rounds) {
        words_.assign(rounds / 64 + 1, 0);
        before_.assign(words_.size(), 0);
        added_.assign(words_.size() + 1, 0);
    }

    std::size_t CountBefore(std::size_t round) const {
        const std::uint64_t below = (std::uint64_t{1} << (round % 64)) - 1;
        return before_[round / 64] + BitCount(words_[round / 64] & below);
    }

    // rounds ascending and not empty. The count before each word grows by the marked
    // rounds in the words before it: a running sum, with no branch on the rounds.
    void Mark(const std::uint32_t* rounds, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) {
            words_[rounds[i] / 64] |= std::uint64_t{1} << (rounds[i] % 64);
            ++added_[rounds[i] / 64 + 1];
        }
        std::uint32_t running = 0;
        for (std::size_t w = rounds[0] / 64 + 1; w < before_.size(); ++w) {
            running += added_[w];
            added_[w] = 0;
            before_[w] += running;
        }
    }

private:
    // std::popcount becomes a library call where the target may lack the instruction;
    // this is the same count in a dozen inline operations.
    static std::size_t BitCount(std::uint64_t bits) {
        bits -= (bits >> 1) & 0x5555555555555555ull;
        bits = (bits & 0x3333333333333333ull) + ((bits >> 2) & 0x3333333333333333ull);
        bits = (bits + (bits >> 4)) & 0x0F0F0F0F0F0F0F0Full;
        return static_cast<std::size_t>((bits * 0x0101010101010101ull) >> 56);
    }

    std::vector<std::uint64_t> words_;
    std::vector<std::uint32_t> before_;
    std::vector<std::uint32_t> added_;  // by word + 1, between marks all 0
};

// The distinct scores of a list, each numbered where it is first seen, with the number
// of elements that carry it. Lists hold few distinct scores (a score is a length over
// the keyword's length), so they are found through a small open-addressing table, not
// by sorting all n scores. Equal scores are one score: -0 counts as 0.
struct DistinctScores {
    std::vector<double> values;
    std::vector<std::size_t> counts;
    std::vector<std::uint32_t> idOf;  // for each element

    void Collect(const std::vector<double>& scores) {
        values.clear();
        counts.clear();
        idOf.resize(scores.size());
        table_.assign(64, Slot{});
        std::uint32_t* const ids = idOf.data();
        for (std::size_t e = 0; e < scores.size(); ++e) {
            const double score = scores[e] + 0.0;
            Slot& slot = Find(score);
            if (slot.id != kEmpty) {
                ids[e] = slot.id;
                continue;
            }
            ids[e] = slot.id = static_cast<std::uint32_t>(values.size());
            slot.bits = BitsOf(score);
            values.push_back(score);
            if (values.size() * 2 > table_.size())
                Grow();
        }
        counts.assign(values.size(), 0);
        std::size_t* const count = counts.data();
        for (std::size_t e = 0; e < scores.size(); ++e)
            ++count[ids[e]];
    }

private:
    static constexpr std::uint32_t kEmpty = UINT32_MAX;
    struct Slot {
        std::uint64_t bits = 0;
        std::uint32_t id = kEmpty;
    };

    static std::uint64_t BitsOf(double score) {
        std::uint64_t bits;
        std::memcpy(&bits, &score, sizeof bits);
        return bits;
    }

    // The table is a power of two and at most half full.
    Slot& Find(double score) {
        const std::uint64_t bits = BitsOf(score);
        const std::size_t mask = table_.size() - 1;
        // Only the top bits of the product depend on every bit of the score (whose low
        // mantissa bits are mostly zero), so those pick the slot.
        std::size_t i = static_cast<std::size_t>((bits * 0x9E3779B97F4A7C15ull) >> (64 - std::countr_zero(table_.size())));
        while (table_[i].id != kEmpty && table_[i].bits != bits)
            i = (i + 1) & mask;
        return table_[i];
    }

    void Grow() {
        table_.assign(table_.size() * 2, Slot{});
        for (std::uint32_t id = 0; id < values.size(); ++id)
            Find(values[id]) = Slot{BitsOf(values[id]), id};
    }

    std::vector<Slot> table_;
};

// Buffers kept from one sort to the next, so a lookup does not fault in fresh pages for
// them each time (the lookup runs on the window's one thread).
struct SortScratch {
    std::vector<std::uint32_t> inserted, byScore, roundsByRun, order, ring;
    std::vector<std::size_t> runStart, next;
    DistinctScores distinct;
    MarkedRounds marked;
    std::vector<EntryTextSpan> texts;
    std::vector<double> scores;
};

// Gives slot i the entry of slot order[i], gathering both arrays into the scratch
// buffers and exchanging them with the list's.
void Permute(ResultList& list, const std::vector<std::uint32_t>& order, SortScratch& scratch) {
    const std::size_t n = order.size();
    scratch.texts.resize(n);
    scratch.scores.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        scratch.texts[i] = list.EntryTexts[order[i]];
        scratch.scores[i] = list.EntryScores[order[i]];
    }
    list.EntryTexts.swap(scratch.texts);
    list.EntryScores.swap(scratch.scores);
}

}  // namespace

void SortResults(ResultList& list) {
    const std::size_t n = list.EntryCount();
    if (n < 2)
        return;
    const std::vector<double>& scores = list.EntryScores;
    thread_local SortScratch scratch;

    // Round 0; after it, round i inserts the element in slot i.
    std::vector<std::uint32_t>& inserted = scratch.inserted;
    inserted.resize(n);
    std::iota(inserted.begin(), inserted.end(), std::uint32_t{0});
    std::uint32_t top = 0;  // what slot 0 holds during the round
    for (std::uint32_t j = 1; j < n; ++j)
        if (scores[top] < scores[j]) {
            inserted[j] = top;
            top = j;
        }
    inserted[0] = top;

    // Runs numbered in ascending order of score, and the rounds of each run, ascending.
    DistinctScores& distinct = scratch.distinct;
    distinct.Collect(scores);
    const std::size_t runCount = distinct.values.size();
    std::vector<std::uint32_t>& byScore = scratch.byScore;
    byScore.resize(runCount);
    std::iota(byScore.begin(), byScore.end(), std::uint32_t{0});
    std::sort(byScore.begin(), byScore.end(),
              [&](std::uint32_t a, std::uint32_t b) { return distinct.values[a] < distinct.values[b]; });
    std::vector<std::size_t>& runStart = scratch.runStart;  // by run
    std::vector<std::size_t>& next = scratch.next;          // by score id
    runStart.assign(runCount + 1, 0);
    next.resize(runCount);
    for (std::size_t run = 0; run < runCount; ++run) {
        next[byScore[run]] = runStart[run];
        runStart[run + 1] = runStart[run] + distinct.counts[byScore[run]];
    }
    std::vector<std::uint32_t>& roundsByRun = scratch.roundsByRun;
    roundsByRun.resize(n);
    {
        std::size_t* const nextOfId = next.data();
        const std::uint32_t* const idOf = distinct.idOf.data();
        std::uint32_t* const out = roundsByRun.data();
        for (std::uint32_t round = 0; round < n; ++round)
            out[nextOfId[idOf[inserted[round]]]++] = round;
    }

    // Each run in turn; its elements take the slots after those of the smaller runs.
    std::vector<std::uint32_t>& order = scratch.order;
    order.resize(n);
    scratch.marked.Reset(n);
    for (std::size_t run = 0; run < runCount; ++run) {
        const std::uint32_t* rounds = roundsByRun.data() + runStart[run];
        const std::size_t length = runStart[run + 1] - runStart[run];
        scratch.ring.resize(std::max(scratch.ring.size(), 2 * length));
        RunQueue queue(scratch.ring.data(), 2 * length);
        for (std::size_t k = 0; k < length; ++k)
            queue.Append(inserted[rounds[k]], scratch.marked.CountBefore(rounds[k]));
        queue.WriteOrder(order.data() + runStart[run], runStart[run]);
        scratch.marked.Mark(rounds, length);
    }
    Permute(list, order, scratch);
}

}  // namespace torvane
