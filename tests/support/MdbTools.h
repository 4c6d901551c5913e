#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace torvane::testing {

// True when the tests run in CI (CI=true), where a missing fixture or oracle is a failure.
bool InCi();

// A table as mdbtools' mdb-export prints it: the header, then one row a line, each a
// list of fields (UTF-8, binary fields left out). mdb-export prints a NULL and an empty
// text alike, as an empty field. nullopt when mdb-export cannot be run.
struct Exported {
    std::vector<std::string> header;
    std::vector<std::vector<std::string>> rows;
};
std::optional<Exported> MdbExport(const std::filesystem::path& file, const std::string& table);

}  // namespace torvane::testing

// Skips the test outside CI and fails it in CI when `present` is false.
#define TORVANE_REQUIRE_OR_SKIP(present, what)                            \
    do {                                                                  \
        if (!(present)) {                                                 \
            if (::torvane::testing::InCi())                               \
                FAIL() << what << " (CI needs it)";                       \
            else                                                          \
                GTEST_SKIP() << what;                                     \
        }                                                                 \
    } while (false)

// The same for mdb-export, except in a Windows build, where it never runs (mdbtools is
// a program of Linux, whose build of the same tests compares with it): skipped there.
#ifdef _WIN32
#define TORVANE_REQUIRE_MDB_EXPORT_OR_SKIP(present)                                          \
    do {                                                                                     \
        if (!(present))                                                                      \
            GTEST_SKIP() << "mdb-export is compared with in the Linux build, not on Windows"; \
    } while (false)
#else
#define TORVANE_REQUIRE_MDB_EXPORT_OR_SKIP(present) TORVANE_REQUIRE_OR_SKIP(present, "mdb-export (mdbtools) cannot be run")
#endif
