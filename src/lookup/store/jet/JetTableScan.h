#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "lookup/store/jet/JetPages.h"
#include "lookup/store/jet/JetTableDefinition.h"

namespace torvane {

// Walks the rows of one table as Jet keeps them: every data page its usage map names,
// in page order, then each page's rows in slot order. Deleted rows are skipped; a row
// moved elsewhere (its slot holds a row pointer) is read where it now lies. A page the
// map names that is no data page of this table, a row outside its page and a chain of
// moved rows that does not end are damage: JetDamage, never a silently shorter table.
class JetTableScan {
public:
    JetTableScan(JetPages& pages, const JetTableDefinition& table);

    // The data pages, in increasing order, as the usage map names them.
    const std::vector<std::uint32_t>& DataPages() const { return dataPages_; }

    // Calls visit with the bytes of every live row, in table order.
    void ForEachRow(const std::function<void(const JetBytes& row)>& visit);

private:
    JetPages& pages_;
    const JetTableDefinition& table_;
    std::vector<std::uint32_t> dataPages_;
    std::vector<std::uint8_t> page_, target_;
};

}  // namespace torvane
