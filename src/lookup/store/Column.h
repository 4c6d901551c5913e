#pragma once

#include <string_view>

namespace torvane {

// The two searched columns of table main. The column of a query is always one of these
// fixed names, never text from input.
enum class Column { Cn, En };

constexpr std::string_view ColumnName(Column column) { return column == Column::Cn ? "cn" : "en"; }
constexpr Column OtherColumn(Column column) { return column == Column::Cn ? Column::En : Column::Cn; }

}  // namespace torvane
