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
// already replayed. A run's queue lies in a lane that it only ever moves along, so
// turning by t copies t indices past the back and moves the front on by t. The entries
// themselves move once, at the end, to their final slots.
#include "lookup/rank/ResultList.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstdint>
#include <cstring>
#include <numeric>

namespace torvane {
namespace {

// The rounds whose elements belong to runs already replayed, as a bit set with the
// count of set bits before each word, so how many of them come before a round is
// found in constant time. Marking a run recounts the words after its first round:
// n / 64 steps for each of the d runs.
class MarkedRounds {
public:
    void Reset(std::size_t rounds) {
        words_.assign(rounds / 64 + 1, 0);
        before_.assign(words_.size(), 0);
    }

    std::size_t CountBefore(std::size_t round) const {
        const std::uint64_t below = (std::uint64_t{1} << (round % 64)) - 1;
        return before_[round / 64] + BitCount(words_[round / 64] & below);
    }

    // rounds ascending and not empty.
    void Mark(const std::uint32_t* rounds, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i)
            words_[rounds[i] / 64] |= std::uint64_t{1} << (rounds[i] % 64);
        for (std::size_t w = rounds[0] / 64 + 1; w < before_.size(); ++w)
            before_[w] = before_[w - 1] + static_cast<std::uint32_t>(BitCount(words_[w - 1]));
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
};

// The distinct scores of a list, each numbered where it is first seen, with the number
// of elements that carry it. Lists hold few distinct scores (a score is a length over
// the keyword's length), so they are found through a small open-addressing table, not
// by sorting all n scores. The table is kept at most a quarter full: a collision costs
// a mispredicted branch on every element of the scores involved. Equal scores are one
// score: -0 counts as 0.
class DistinctScores {
public:
    std::vector<double> values;
    std::vector<std::size_t> counts;
    std::vector<std::uint32_t> idOf;  // for each element

    void Collect(const std::vector<double>& scores) {
        values.clear();
        idOf.resize(scores.size());
        table_.assign(1024, Slot{});
        std::uint32_t* const ids = idOf.data();
        for (std::size_t e = 0; e < scores.size(); ++e) {
            const double score = scores[e] + 0.0;
            Slot& slot = Find(BitsOf(score));
            ++slot.count;
            if (slot.id != kEmpty) {
                ids[e] = slot.id;
                continue;
            }
            ids[e] = slot.id = static_cast<std::uint32_t>(values.size());
            slot.bits = BitsOf(score);
            values.push_back(score);
            if (values.size() * 4 > table_.size())
                Grow();
        }
        counts.resize(values.size());
        for (const Slot& slot : table_)
            if (slot.id != kEmpty)
                counts[slot.id] = slot.count;
    }

private:
    static constexpr std::uint32_t kEmpty = UINT32_MAX;
    struct Slot {
        std::uint64_t bits = 0;
        std::uint32_t id = kEmpty;
        std::uint32_t count = 0;
    };

    static std::uint64_t BitsOf(double score) {
        std::uint64_t bits;
        std::memcpy(&bits, &score, sizeof bits);
        return bits;
    }

    // The table is a power of two and mostly empty.
    Slot& Find(std::uint64_t bits) {
        const std::size_t mask = table_.size() - 1;
        // Only the top bits of the product depend on every bit of the score (whose low
        // mantissa bits are mostly zero), so those pick the slot.
        std::size_t i = static_cast<std::size_t>((bits * 0x9E3779B97F4A7C15ull) >> (64 - std::countr_zero(table_.size())));
        while (table_[i].id != kEmpty && table_[i].bits != bits)
            i = (i + 1) & mask;
        return table_[i];
    }

    void Grow() {
        std::vector<Slot> old(table_.size() * 2);
        old.swap(table_);
        for (const Slot& slot : old)
            if (slot.id != kEmpty)
                Find(slot.bits) = slot;
    }

    std::vector<Slot> table_;
};

// Replays one run: its rounds (ascending), each appending the run's next element after
// turning the queue for the smaller elements inserted since the last append, and the
// final turn for all smallerInAll of them. Writes the run's final order to out as
// positions in rounds. Id holds a position in the run; a narrow one copies faster.
//
// The queue lies in a lane it only moves along: turning by t copies the first t
// positions past the back, in whole 128-byte pieces (what a piece copies beyond the
// t lands in the free part of the lane and is overwritten by later appends), and the
// front moves on by t. When the lane's end comes near, the queue moves back to its
// start: at most once in 2 * length turns, and at most length copies each time.
template <typename Id>
void ReplayRun(const std::uint32_t* rounds, std::size_t length, std::size_t smallerInAll, const MarkedRounds& marked,
               std::vector<Id>& lane, std::uint32_t* out) {
    constexpr std::size_t kPiece = 128 / sizeof(Id);
    struct Piece {
        Id positions[kPiece];
    };
    const std::size_t room = 4 * length + 2 * kPiece;
    if (lane.size() < room)
        lane.resize(room);
    Id* const queue = lane.data();
    std::size_t front = 0, size = 0, smallerSeen = 0;
    for (std::size_t k = 0; k < length; ++k) {
        const std::size_t smallerNow = marked.CountBefore(rounds[k]);
        std::size_t turns = smallerNow - smallerSeen;
        smallerSeen = smallerNow;
        if (turns >= size)  // only while the queue is short
            turns = size == 0 ? 0 : turns % size;
        if (front + size + turns + kPiece > room) {
            std::memmove(queue, queue + front, size * sizeof(Id));
            front = 0;
        }
        const Id* const from = queue + front;
        Id* const to = queue + front + size;
        if (size >= kPiece) {
            // Source and target pieces cannot overlap; a piece read after an earlier
            // one was written sees changed values only past the t it needs.
            std::size_t copied = 0;
            do {
                Piece piece;
                std::memcpy(&piece, from + copied, sizeof piece);
                std::memcpy(to + copied, &piece, sizeof piece);
                copied += kPiece;
            } while (copied < turns);
        } else {
            for (std::size_t i = 0; i < turns; ++i)
                to[i] = from[i];
        }
        front += turns;
        queue[front + size] = static_cast<Id>(k);
        ++size;
    }
    const std::size_t turns = (smallerInAll - smallerSeen) % length;
    std::copy(queue + front + turns, queue + front + length, out);
    std::copy(queue + front, queue + front + turns, out + (length - turns));
}

// Buffers kept from one sort to the next, so a lookup does not fault in fresh pages for
// them each time (the lookup runs on the window's one thread).
struct SortScratch {
    std::vector<std::uint32_t> inserted, byScore, roundsByRun, order, wideLane;
    std::vector<std::uint16_t> narrowLane;
    std::vector<std::size_t> runStart, next;
    DistinctScores distinct;
    MarkedRounds marked;
    std::vector<EntryTextSpan> texts;
    std::vector<double> scores;
};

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

    // Each run in turn; its entries take the slots after those of the smaller runs, in
    // the scratch arrays, which are then exchanged with the list's.
    std::vector<std::uint32_t>& order = scratch.order;  // of the run being replayed
    order.resize(n);
    scratch.marked.Reset(n);
    scratch.texts.resize(n);
    scratch.scores.resize(n);
    for (std::size_t run = 0; run < runCount; ++run) {
        const std::uint32_t* rounds = roundsByRun.data() + runStart[run];
        const std::size_t length = runStart[run + 1] - runStart[run];
        if (length <= UINT16_MAX + std::size_t{1})
            ReplayRun(rounds, length, runStart[run], scratch.marked, scratch.narrowLane, order.data());
        else
            ReplayRun(rounds, length, runStart[run], scratch.marked, scratch.wideLane, order.data());
        EntryTextSpan* const texts = scratch.texts.data() + runStart[run];
        double* const runScores = scratch.scores.data() + runStart[run];
        for (std::size_t k = 0; k < length; ++k) {
            const std::uint32_t entry = inserted[rounds[order[k]]];
            texts[k] = list.EntryTexts[entry];
            runScores[k] = scores[entry];
        }
        scratch.marked.Mark(rounds, length);
    }
    list.EntryTexts.swap(scratch.texts);
    list.EntryScores.swap(scratch.scores);
}

}  // namespace torvane
