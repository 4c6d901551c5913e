// Speed of the lookup on the default dictionary: the whole lookup for a set of keywords,
// each stage alone, and beside them their references (the literal exchange procedure,
// per-character conversion, and a plain in-memory scan of the encoded column).
//
//   torvane_bench [--app-dir DIR] [--soak] [benchmark flags]
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <random>

#include "lookup/codec/Codec.h"
#include "lookup/store/DictionaryStore.h"
#include "lookup/store/StoredRow.h"
#include "ExchangeSortOracle.h"
#include "LiteralReference.h"
#include "lookup/Lookup.h"
#include "lookup/codec/ShiftOffset.h"
#include "lookup/store/StoredTextMatch.h"
#include "lookup/codec/Utf.h"

namespace torvane::bench {
namespace {

// Set by main before anything is measured. The caches below are filled from the dictionary under
// this folder and are not keyed by it, so it must not change afterwards.
std::filesystem::path gAppDir;

// A search text together with the label that the reports print for it.
struct Keyword {
    const char* name;
    std::u16string text;
};

// A position in this list serves as the benchmark argument, the cache key in Matches and the "/k"
// part of the names PrintSummary looks up.
const std::vector<Keyword>& Keywords() {
    static const std::vector<Keyword> keywords = {
        {"bearing", u"bearing"}, {"gear", u"gear"}, {"hydraulic cylinder", u"hydraulic cylinder"},
        {"轴承", u"轴承"},       {"机", u"机"},     {"er", u"er"},
        {"in", u"in"},
    };
    return keywords;
}

// The stored rows a keyword matches, read once.
const std::vector<StoredRow>& Matches(std::size_t k) {
    static std::map<std::size_t, std::vector<StoredRow>> cache;
    // The entry is created even for a keyword without matches, so an empty result is cached too.
    // References into a std::map stay valid when other keywords are added later, which lets
    // callers hold on to the returned vector.
    auto [it, fresh] = cache.try_emplace(k);
    if (fresh) {
        const std::u16string_view keyword = TrimKeyword(Keywords()[k].text);
        const Column column = SearchedColumn(keyword);
        DictionaryStore store = DictionaryStore::Open(DictionaryPath(gAppDir));
        for (auto cursor = store.FindEntries(column, EncodeText(keyword, ShiftOffset)); !cursor->Eof(); cursor->MoveNext())
            it->second.push_back({cursor->FieldValue(Column::Cn), cursor->FieldValue(Column::En)});
    }
    return it->second;
}

// The unsorted list a lookup of keyword k builds.
ResultList UnsortedList(std::size_t k) {
    ResultList list;
    const std::u16string_view keyword = TrimKeyword(Keywords()[k].text);
    const Column column = SearchedColumn(keyword);
    // The score is the length of the searched column's text relative to the keyword: "gearbox"
    // found by "gear" scores 7 / 4 = 1.75, and an exact match scores 1.0.
    const double divisor = static_cast<double>(keyword.size());
    for (const StoredRow& row : Matches(k)) {
        const auto& searched = row.Text(column);
        const auto& other = row.Text(OtherColumn(column));
        // A null in the searched column counts as empty text and scores 0.
        std::u16string text = searched ? DecodeText(*searched, ShiftOffset) : std::u16string();
        const double score = static_cast<double>(text.size()) / divisor;
        // Added only after the score is taken, so neither the colon nor the other column's text
        // affects it.
        text += u':';
        if (other)
            text += DecodeText(*other, ShiftOffset);
        list.Add(std::move(text), score);
    }
    return list;
}

// Every stored value of one column, loaded: what a plain scan would walk.
const std::vector<std::u16string>& EncodedColumn(Column column) {
    // One entry per column, filled on first use. Null values are left out, so positions in the
    // vector do not correspond to row numbers.
    static std::map<Column, std::vector<std::u16string>> cache;
    auto [it, fresh] = cache.try_emplace(column);
    if (fresh) {
        DictionaryStore store = DictionaryStore::Open(DictionaryPath(gAppDir));
        for (auto cursor = store.AllEntries(); !cursor->Eof(); cursor->MoveNext())
            if (auto value = cursor->FieldValue(column))
                it->second.push_back(std::move(*value));
    }
    return it->second;
}

// Times the complete lookup for the keyword whose index is the benchmark argument. The list is
// created inside the loop so that every pass starts empty, and the match count reported is that of
// the last pass.
void WholeLookup(benchmark::State& state) {
    const Keyword& keyword = Keywords()[static_cast<std::size_t>(state.range(0))];
    std::size_t matches = 0;
    for (auto _ : state) {
        ResultList list;
        benchmark::DoNotOptimize(RunLocalLookup(keyword.text, DefaultPageTemplates(), gAppDir, list));
        matches = list.EntryCount();
    }
    state.SetLabel(keyword.name);
    state.counters["matches"] = static_cast<double>(matches);
}

// Times opening the dictionary, finding the rows and reading both columns. Trimming and encoding
// the keyword happen once, outside the timed loop.
void StoreQuery(benchmark::State& state) {
    const Keyword& keyword = Keywords()[static_cast<std::size_t>(state.range(0))];
    const std::u16string_view trimmed = TrimKeyword(keyword.text);
    const Column column = SearchedColumn(trimmed);
    const std::u16string encoded = EncodeText(trimmed, ShiftOffset);
    std::u16string values;  // read as the lookup reads them, into one reused buffer
    for (auto _ : state) {
        DictionaryStore store = DictionaryStore::Open(DictionaryPath(gAppDir));
        std::size_t rows = 0;
        for (auto cursor = store.FindEntries(column, encoded); !cursor->Eof(); cursor->MoveNext()) {
            // Clearing keeps the buffer's capacity, so once it has grown to fit the longest row,
            // later rows add no allocation cost to the measurement.
            values.clear();
            cursor->AppendFieldValue(column, values);
            cursor->AppendFieldValue(OtherColumn(column), values);
            benchmark::DoNotOptimize(values.data());
            ++rows;
        }
        benchmark::DoNotOptimize(rows);
    }
    state.SetLabel(keyword.name);
}

// Gives the lower bound that the query time is divided by in the summary. The column is loaded and
// the matcher built before timing starts, so the loop walks memory only and touches no file.
void FloorScan(benchmark::State& state) {
    const Keyword& keyword = Keywords()[static_cast<std::size_t>(state.range(0))];
    const std::u16string_view trimmed = TrimKeyword(keyword.text);
    const std::vector<std::u16string>& values = EncodedColumn(SearchedColumn(trimmed));
    const StoredTextMatch16 holds(EncodeText(trimmed, ShiftOffset));
    for (auto _ : state) {
        std::size_t hits = 0;
        for (const auto& value : values)
            hits += holds(value);
        // Makes the count observable; without it the optimizer could drop the whole scan.
        benchmark::DoNotOptimize(hits);
    }
    state.SetLabel(keyword.name);
}

// The decoder is a template argument, so the table-driven codec and the converter reference run
// through the same loop over the same rows.
template <std::u16string (*Decode)(std::u16string_view, std::int16_t)>
void DecodeMatches(benchmark::State& state) {
    const Keyword& keyword = Keywords()[static_cast<std::size_t>(state.range(0))];
    // Fetched before the timed loop, because the first call for a keyword reads the dictionary.
    const std::vector<StoredRow>& matches = Matches(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state)
        for (const StoredRow& row : matches) {
            if (row.cn)
                benchmark::DoNotOptimize(Decode(*row.cn, ShiftOffset));
            if (row.en)
                benchmark::DoNotOptimize(Decode(*row.en, ShiftOffset));
        }
    state.SetLabel(keyword.name);
}

// Gives DecodeText the exact function type that the template parameter of DecodeMatches requires.
std::u16string TableDecode(std::u16string_view text, std::int16_t offset) { return DecodeText(text, offset); }

// Times the sort alone through SetIterationTime, which counts only because RegisterAll registers
// this benchmark with UseManualTime.
void SortStage(benchmark::State& state) {
    const Keyword& keyword = Keywords()[static_cast<std::size_t>(state.range(0))];
    const ResultList unsorted = UnsortedList(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        // A fresh copy for each pass; otherwise every pass after the first would sort a list
        // already in order. The copy is made before the clock starts.
        ResultList list = unsorted;
        const auto start = std::chrono::steady_clock::now();
        SortResults(list);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    state.SetLabel(keyword.name);
}

// Times writing the page from a list that is built and sorted once beforehand, so neither step
// enters the figure.
void WritePageStage(benchmark::State& state) {
    const Keyword& keyword = Keywords()[static_cast<std::size_t>(state.range(0))];
    ResultList list = UnsortedList(static_cast<std::size_t>(state.range(0)));
    SortResults(list);
    for (auto _ : state)
        benchmark::DoNotOptimize(WriteResultPage(list, DefaultPageTemplates(), gAppDir));
    state.SetLabel(keyword.name);
}

// 32,767 entries with 40 distinct scores, in a fixed random order.
ResultList FortyScoreList() {
    // The fixed seed makes each call return the same list, so SortResults32767 and
    // ExchangeSort32767 sort identical input.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> pick(1, 40);
    ResultList list;
    for (int k = 0; k < 32767; ++k)
        list.Add(u"entry", pick(random) / 2.0);
    return list;
}

void SortResults32767(benchmark::State& state) {
    const ResultList unsorted = FortyScoreList();
    for (auto _ : state) {
        ResultList list = unsorted;
        const auto start = std::chrono::steady_clock::now();
        SortResults(list);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
}

// Runs the reference sort on the texts and scores directly, timed in the same way as
// SortResults32767 so that the two can be divided.
void ExchangeSort32767(benchmark::State& state) {
    const ResultList unsorted = FortyScoreList();
    for (auto _ : state) {
        ResultList list = unsorted;
        const auto start = std::chrono::steady_clock::now();
        testing::ExchangeSort(list.EntryTexts, list.EntryScores);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
}

// The names given here are the keys PrintSummary searches for, so a renamed benchmark must be
// renamed there as well or its column shows -1.
void RegisterAll() {
    const auto keywords = static_cast<int>(Keywords().size());
    // Registers one run per keyword, named for example "StoreQuery/3" for the fourth, and reports
    // it in milliseconds.
    auto perKeyword = [keywords](benchmark::internal::Benchmark* b) {
        for (int k = 0; k < keywords; ++k)
            b->Arg(k);
        b->Unit(benchmark::kMillisecond);
    };
    perKeyword(benchmark::RegisterBenchmark("WholeLookup", WholeLookup));
    perKeyword(benchmark::RegisterBenchmark("StoreQuery", StoreQuery));
    perKeyword(benchmark::RegisterBenchmark("FloorScan", FloorScan));
    perKeyword(benchmark::RegisterBenchmark("Decode", DecodeMatches<&TableDecode>));
    perKeyword(benchmark::RegisterBenchmark("DecodeByConverter", DecodeMatches<&DecodeByConverter>));
    perKeyword(benchmark::RegisterBenchmark("SortResults", SortStage)->UseManualTime());
    perKeyword(benchmark::RegisterBenchmark("WriteResultPage", WritePageStage));
    benchmark::RegisterBenchmark("SortResults32767", SortResults32767)->UseManualTime()->Unit(benchmark::kMillisecond);
    // Fixed at one iteration, so the framework does not repeat this slow sort to reach its minimum
    // running time.
    benchmark::RegisterBenchmark("ExchangeSort32767", ExchangeSort32767)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
}

// Keeps the median (or the only) real time of every run, in milliseconds.
class CollectingReporter : public benchmark::ConsoleReporter {
public:
    // Keyed by NameOf, for example "Decode/2", and read by PrintSummary after all the runs.
    std::map<std::string, double> milliseconds;

    void ReportRuns(const std::vector<Run>& runs) override {
        // The base class still prints the usual console table; the code below only collects.
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            // With repetitions, the first single run is stored and the median then overwrites it.
            // Without them no median arrives and the single run stays.
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (median || run.run_type == Run::RT_Iteration) {
                // The adjusted time is expressed in the run's own unit, so it is scaled here: 2500
                // microseconds become 2.5.
                const double ms = run.GetAdjustedRealTime() * ToMilliseconds(run.time_unit);
                const std::string name = NameOf(run);
                if (median || !milliseconds.count(name))
                    milliseconds[name] = ms;
            }
        }
    }

private:
    // "Name/argument", without what the full name adds for manual time or a fixed
    // iteration count.
    static std::string NameOf(const Run& run) {
        const auto& name = run.run_name;
        // Benchmarks registered without an argument, such as SortResults32767, are stored under
        // the bare function name.
        return name.args.empty() ? name.function_name : name.function_name + "/" + name.args;
    }

    static double ToMilliseconds(benchmark::TimeUnit unit) {
        switch (unit) {
        case benchmark::kNanosecond: return 1e-6;
        case benchmark::kMicrosecond: return 1e-3;
        case benchmark::kMillisecond: return 1.0;
        case benchmark::kSecond: return 1e3;
        }
        return 1.0;
    }
};

// Prints one row per keyword, with "x floor" as query time over plain scan time and "x faster" as
// converter time over table time.
void PrintSummary(const std::map<std::string, double>& ms) {
    // A benchmark that did not run, for instance because a filter excluded it, reads as -1. The
    // ratios test their divisor for being positive, so a missing or zero one prints 0 instead of
    // dividing.
    auto get = [&ms](const std::string& name) { auto it = ms.find(name); return it == ms.end() ? -1.0 : it->second; };
    std::printf("\n%-20s %12s %12s %10s %12s %10s %12s\n", "keyword", "lookup ms", "query ms", "x floor", "decode ms", "x faster", "page ms");
    for (std::size_t k = 0; k < Keywords().size(); ++k) {
        const std::string arg = "/" + std::to_string(k);
        const double query = get("StoreQuery" + arg), floor = get("FloorScan" + arg);
        const double decode = get("Decode" + arg), slow = get("DecodeByConverter" + arg);
        std::printf("%-20s %12.3f %12.3f %10.2f %12.3f %10.1f %12.3f\n", Keywords()[k].name, get("WholeLookup" + arg), query,
                    floor > 0 ? query / floor : 0.0, decode, decode > 0 ? slow / decode : 0.0, get("WriteResultPage" + arg));
    }
    const double fast = get("SortResults32767"), literal = get("ExchangeSort32767");
    // The closing comparison appears only when both sorts have been measured.
    if (fast > 0 && literal > 0)
        std::printf("\nSortResults, 32,767 entries, 40 scores: %.3f ms; exchange procedure %.1f ms; %.0f times faster\n", fast, literal,
                    literal / fast);
}

// The high-water mark of resident memory, which Linux reports in kilobytes. It never falls during
// the life of the process.
long MaxRssKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

long ResidentKilobytes() {
    long pages = 0, resident = 0;
    // The first two numbers in statm are the total and the resident size, both in pages. With
    // 4096-byte pages, each one counts as 4 kilobytes.
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// The descriptor that the directory walk itself holds open is counted too. That happens on every
// call, so it cancels out when two counts are compared.
std::size_t OpenFiles() {
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
        ++count;
    return count;
}

// Peak memory of one lookup of "in", measured before anything else has grown the process.
void MeasureLookupMemory() {
    RunLocalLookup(u"ab", DefaultPageTemplates(), gAppDir);  // code tables and first open, as an idle window has them
    const long idle = MaxRssKilobytes();
    ResultList list;
    RunLocalLookup(u"in", DefaultPageTemplates(), gAppDir, list);
    // Since the mark cannot fall, the difference shows only what this lookup needed beyond the
    // peak already reached by the warm-up.
    const long peak = MaxRssKilobytes();
    std::printf("memory: a lookup of \"in\" (%zu matches) peaks %.1f MB above the idle process (%.1f MB)\n", list.EntryCount(),
                (peak - idle) / 1024.0, idle / 1024.0);
}

// Repeats lookups in one process to show whether memory or open files grow. The result becomes the
// exit code: 0 if the number of open files is unchanged, 1 otherwise. Memory is printed but not
// judged.
int Soak() {
    const std::size_t filesBefore = OpenFiles();
    const char16_t* mix[] = {u"bearing", u"gear", u"hydraulic cylinder", u"轴承", u"机", u"er", u"in", u"zzqxj", u"无此词条"};
    long afterWarmUp = 0;
    const auto start = std::chrono::steady_clock::now();
    // Counting from 1 makes the warm-up sample fall after exactly 1,000 lookups. The remainder
    // cycles through the whole mix, starting at its second entry.
    for (int i = 1; i <= 10000; ++i) {
        RunLocalLookup(mix[i % std::size(mix)], DefaultPageTemplates(), gAppDir);
        if (i == 1000)
            afterWarmUp = ResidentKilobytes();
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const long atEnd = ResidentKilobytes();
    const std::size_t filesAfter = OpenFiles();
    std::printf("soak: 10,000 lookups in %.1f s; resident memory %.1f MB after 1,000, %.1f MB after 10,000; open files %zu before, %zu after\n",
                seconds, afterWarmUp / 1024.0, atEnd / 1024.0, filesBefore, filesAfter);
    return filesAfter == filesBefore ? 0 : 1;
}

}  // namespace
}  // namespace torvane::bench

// Takes out its own two options, checks for the dictionary, then either soaks or benchmarks.
// Everything else on the command line is passed on to the benchmark library.
int main(int argc, char** argv) {
    using namespace torvane::bench;
    std::vector<char*> args;
    bool soak = false;
    // By default the dictionary is sought beside the executable, wherever the program was started
    // from.
    gAppDir = std::filesystem::canonical("/proc/self/exe").parent_path();
    // Starts at 0 because Initialize expects the program name first. An "--app-dir" at the very
    // end has no value to take and is passed on like an unknown flag.
    for (int i = 0; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--soak")
            soak = true;
        else if (arg == "--app-dir" && i + 1 < argc)
            gAppDir = argv[++i];
        else
            args.push_back(argv[i]);
    }
    // Stops with exit code 2 before any store is opened.
    if (!std::filesystem::exists(torvane::DictionaryPath(gAppDir))) {
        std::fprintf(stderr, "no dictionary at %s: run the set-up first\n", torvane::DictionaryPath(gAppDir).string().c_str());
        return 2;
    }
    if (soak)
        return Soak();

    // Has to come before the benchmarks: once they have raised the high-water mark, a single
    // lookup would no longer show in it.
    MeasureLookupMemory();
    int count = static_cast<int>(args.size());
    // Removes the flags it recognises and lowers the count accordingly.
    benchmark::Initialize(&count, args.data());
    RegisterAll();
    CollectingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    PrintSummary(reporter.milliseconds);
    benchmark::Shutdown();
    return 0;
}
