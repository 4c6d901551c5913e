# The libraries of a cross-build, made from sources that scripts/windows-cross.sh fetched
# into the build folder, under the names that find_package gives them natively.
#   TORVANE_SQLITE_SOURCE_DIR  the SQLite amalgamation (sqlite3.c, sqlite3.h)
#   TORVANE_GTEST_SOURCE_DIR   GoogleTest's sources
#   TORVANE_JSON_INCLUDE_DIR   a folder holding nlohmann/ (header-only)

enable_language(C)
add_library(torvane_sqlite3 STATIC ${TORVANE_SQLITE_SOURCE_DIR}/sqlite3.c)
target_include_directories(torvane_sqlite3 SYSTEM PUBLIC ${TORVANE_SQLITE_SOURCE_DIR})
# FTS5 as in Debian's build; no extension loading, which the program never does.
target_compile_definitions(torvane_sqlite3 PRIVATE SQLITE_ENABLE_FTS5 SQLITE_OMIT_LOAD_EXTENSION SQLITE_THREADSAFE=1)
target_compile_options(torvane_sqlite3 PRIVATE -w)
add_library(SQLite::SQLite3 ALIAS torvane_sqlite3)

if(TORVANE_BUILD_TESTS)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  # GoogleTest's own build names its targets GTest::gtest and GTest::gtest_main.
  add_subdirectory(${TORVANE_GTEST_SOURCE_DIR} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
endif()

add_library(torvane_nlohmann_json INTERFACE)
target_include_directories(torvane_nlohmann_json SYSTEM INTERFACE ${TORVANE_JSON_INCLUDE_DIR})
add_library(nlohmann_json::nlohmann_json ALIAS torvane_nlohmann_json)
