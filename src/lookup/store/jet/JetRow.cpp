// A row, first byte to last: the column count; the fixed-length values at their
// offsets; the variable values back to back; then, read from the row's end backwards:
// the null mask (a bit a column, 1 for a value), the number of variable values, in Jet 3
// a jump table, one offset a variable value (the first value's nearest the end) and the
// end of the variable data. Jet 4 offsets and counts take two bytes. Jet 3 ones one
// byte, with the jump table adding 256 to every offset from the value it names on: its
// k-th entry (the one nearest the end first) is the first value at or past 256 * (k + 1).
#include "lookup/store/jet/JetRow.h"

#include "lookup/store/jet/JetDamage.h"

namespace torvane {
namespace {

std::size_t Field(const JetFormat& format, const JetBytes& row, std::size_t at, const char* what) {
    return format.rowFieldSize == 1 ? row.U8(at, what) : row.U16(at, what);
}

}  // namespace

std::optional<JetBytes> JetRowValue(const JetFormat& format, const JetBytes& row, const JetColumn& column) {
    const std::size_t field = format.rowFieldSize;
    const std::size_t columns = Field(format, row, 0, "the row's column count");
    if (column.number >= columns)
        return std::nullopt;
    const std::size_t maskSize = (columns + 7) / 8;
    if (row.size() < field + maskSize)
        throw JetDamage("a row is too short for its null mask");
    const std::size_t maskAt = row.size() - maskSize;
    if (!(row.U8(maskAt + column.number / 8, "the null mask") & (1u << (column.number % 8))))
        return std::nullopt;

    if (column.fixed)
        return row.Sub(field + column.fixedOffset, column.size, "a fixed-length value");

    if (maskAt < field)
        throw JetDamage("a row is too short for its count of variable values");
    const std::size_t countAt = maskAt - field;
    const std::size_t values = Field(format, row, countAt, "the count of variable values");
    if (column.varIndex >= values)
        return std::nullopt;
    const std::size_t jumps = format.jet4 ? 0 : (row.size() - 1) / 256;
    // offsets[i] for i < values, and offsets[values], the end of the data.
    const std::size_t tableSize = jumps + field * (values + 1);
    if (countAt < tableSize + field)
        throw JetDamage("a row is too short for its table of offsets");
    const std::size_t tableStart = countAt - tableSize;
    auto offset = [&](std::size_t index) {
        const std::size_t at = countAt - jumps - field * (index + 1);
        std::size_t value = Field(format, row, at, "a variable value's offset");
        for (std::size_t k = 0; k < jumps; ++k)
            if (row.U8(countAt - 1 - k, "the jump table") <= index)
                value += 256;
        return value;
    };
    const std::size_t start = offset(column.varIndex), end = offset(column.varIndex + 1);
    if (start < field || start > end || end > tableStart)
        throw JetDamage("a variable value lies outside its row (bytes " + std::to_string(start) + " to " +
                        std::to_string(end) + " of " + std::to_string(row.size()) + ")");
    return row.Sub(start, end - start, "a variable value");
}

}  // namespace torvane
