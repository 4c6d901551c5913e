#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "lookup/store/jet/JetPages.h"
#include "lookup/store/jet/JetTableDefinition.h"

namespace torvane {

// Reads tables of an Access (Jet 3 or Jet 4) file on its own, without the Jet engine:
// the catalog (MSysObjects, defined on page 2) names each table's definition page. Only
// what a dictionary needs is read: the rows of one table and its Text values. Every
// failure is JetDamage; JetDictionary names the file.
class JetReader {
public:
    explicit JetReader(const std::filesystem::path& path);

    const JetFormat& Format() const { return pages_.Format(); }

    // The definition page of the table of that name (ASCII letters folded, as Jet
    // compares names), or nullopt when the catalog has no such table.
    std::optional<std::uint32_t> FindTable(std::u16string_view name);

    JetTableDefinition ReadDefinition(std::uint32_t page) { return JetTableDefinition::Read(pages_, page); }

    // One row as visit sees it: the value of a column, nullopt for a NULL.
    class Row {
    public:
        Row(const JetFormat& format, const JetBytes& bytes) : format_(format), bytes_(bytes) {}
        std::optional<std::u16string> Text(const JetColumn& column) const;
        std::optional<std::int64_t> Integer(const JetColumn& column) const;

    private:
        const JetFormat& format_;
        const JetBytes& bytes_;
    };

    // Every row of the table, in table order (see JetTableScan).
    void ForEachRow(const JetTableDefinition& table, const std::function<void(const Row&)>& visit);

private:
    JetPages pages_;
};

}  // namespace torvane
