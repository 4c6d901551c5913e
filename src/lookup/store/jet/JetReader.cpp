/*
 * Finds a table by name in the catalog and hands out its rows with values decoded as text or
 * integers. FindTable reads the catalog through the same ReadDefinition and ForEachRow that serve
 * ordinary tables, and the page it returns is what a caller passes to ReadDefinition next. All
 * reads share one JetPages, so one open file serves the whole reader.
 */
#include "lookup/store/jet/JetReader.h"

#include "lookup/store/jet/JetDamage.h"
#include "lookup/store/jet/JetRow.h"
#include "lookup/store/jet/JetTableScan.h"
#include "lookup/store/jet/JetText.h"

namespace torvane {
namespace {

// The catalog's type of a table; the high bits of the type are flags.
constexpr std::int64_t kTableObject = 1;

}  // namespace

JetReader::JetReader(const std::filesystem::path& path) : pages_(path) {}

std::optional<std::u16string> JetReader::Row::Text(const JetColumn& column) const {
    const std::optional<JetBytes> value = JetRowValue(format_, bytes_, column);
    if (!value)
        return std::nullopt;
    return JetText(*value, format_.jet4);
}

std::optional<std::int64_t> JetReader::Row::Integer(const JetColumn& column) const {
    const std::optional<JetBytes> value = JetRowValue(format_, bytes_, column);
    if (!value)
        return std::nullopt;
    // The signed cast extends the sign, so bytes FF FF give -1 and not 65535.
    if (column.type == kJetInt16 && value->size() == 2)
        return static_cast<std::int16_t>(value->U16(0, "an integer"));
    if (column.type == kJetInt32 && value->size() == 4)
        return static_cast<std::int32_t>(value->U32(0, "an integer"));
    // Also reached when the column is of another type, whatever its size.
    throw JetDamage("an integer column holds " + std::to_string(value->size()) + " bytes");
}

void JetReader::ForEachRow(const JetTableDefinition& table, const std::function<void(const Row&)>& visit) {
    JetTableScan scan(pages_, table);
    // Row only refers to the format and the bytes, so visit must take what it needs during the
    // call and not keep the Row.
    scan.ForEachRow([&](const JetBytes& bytes) { visit(Row(pages_.Format(), bytes)); });
}

std::optional<std::uint32_t> JetReader::FindTable(std::u16string_view name) {
    const JetTableDefinition catalog = ReadDefinition(kJetCatalogPage);
    const JetColumn* id = catalog.Find(u"Id");
    const JetColumn* objectName = catalog.Find(u"Name");
    const JetColumn* type = catalog.Find(u"Type");
    if (!id || !objectName || !type)
        throw JetDamage("the catalog lacks its column Id, Name or Type");
    // Checked once up front, so a catalog with wrongly typed columns fails even if it has no rows.
    auto integer = [](const JetColumn& column) { return column.fixed && (column.type == kJetInt16 || column.type == kJetInt32); };
    if (!integer(*id) || !integer(*type) || objectName->type != kJetText || objectName->fixed)
        throw JetDamage("the catalog's columns Id, Name and Type are not of their types");
    std::optional<std::uint32_t> found;
    ForEachRow(catalog, [&](const Row& row) {
        // The first match wins. The visitor cannot stop the scan, so later rows are still visited
        // and skipped here.
        if (found)
            return;
        const std::optional<std::int64_t> objectType = row.Integer(*type);
        // The mask drops the flag bits: 0x80000001 becomes 1 and counts as a table. A NULL type is
        // passed over, not treated as damage.
        if (!objectType || (*objectType & 0x7F) != kTableObject)
            return;
        const std::optional<std::u16string> rowName = row.Text(*objectName);
        if (!rowName || !JetNamesEqual(*rowName, name))
            return;
        const std::optional<std::int64_t> page = row.Integer(*id);
        if (!page)
            throw JetDamage("the catalog gives table no definition page");
        // Only the low 24 bits of Id name the page: 0x0F000004 gives page 4.
        found = static_cast<std::uint32_t>(*page & 0x00FFFFFF);
    });
    return found;
}

}  // namespace torvane
