/*
 * Loads two text columns of one Access table into memory and answers queries from there. The
 * constructor runs Read, which finds the table, checks both columns and appends their texts to one
 * shared pool; each row keeps only places in that pool. A query goes through Select, which views
 * each row's texts in the pool, asks a predicate and copies the accepted rows into a cursor.
 * Nothing changes the pool or the rows after construction, so queries do not touch the file again.
 */
#include "lookup/store/jet/JetDictionary.h"

#include "lookup/store/jet/JetDamage.h"
#include "lookup/store/jet/JetReader.h"
#include "lookup/FileError.h"
#include "lookup/store/StoredTextMatch.h"
#include "lookup/codec/Utf.h"

namespace torvane {
namespace {

// Owns its rows, so it depends on neither the dictionary nor its pool. The position stops at the
// row count: further MoveNext calls do nothing, and FieldValue then gives nullopt, just as it does
// for a NULL, so callers need Eof to tell the two apart.
class StoredRowCursor : public EntryCursor {
public:
    explicit StoredRowCursor(std::vector<StoredRow> rows) : rows_(std::move(rows)) {}
    bool Eof() const override { return at_ >= rows_.size(); }
    std::optional<std::u16string> FieldValue(Column column) const override {
        if (Eof())
            return std::nullopt;
        return rows_[at_].Text(column);
    }
    void MoveNext() override {
        if (!Eof())
            ++at_;
    }

private:
    std::vector<StoredRow> rows_;
    std::size_t at_ = 0;
};

}  // namespace

JetDictionary::JetDictionary(const std::filesystem::path& path, DictionaryFormat format, JetLayout layout)
    : path_(path), format_(format) {
    try {
        // JetDamage carries only a reason, so the path is added here, where it is known.
        Read(layout);
    } catch (const JetDamage& e) {
        throw FileError(FileErrorCode::NotADictionary, path_, std::string("damaged Access database: ") + e.what());
    }
}

JetDictionary::~JetDictionary() = default;

void JetDictionary::Read(const JetLayout& layout) {
    // Throws on every call; the dereferences of page and column after a failed check rely on that.
    auto fail = [this](FileErrorCode code, const std::string& reason) { throw FileError(code, path_, reason); };
    JetReader reader(path_);
    const std::optional<std::uint32_t> page = reader.FindTable(FromUtf8(layout.table));
    if (!page)
        fail(FileErrorCode::NoMainTable, "the database has no table '" + layout.table + "'");
    const JetTableDefinition table = reader.ReadDefinition(*page);
    auto textColumn = [&](const std::string& name) {
        const JetColumn* column = table.Find(FromUtf8(name));
        if (!column)
            fail(FileErrorCode::NoColumn, "table '" + layout.table + "' has no column '" + name + "'");
        // The type alone is not enough: a Text column with the fixed flag set is refused too.
        if (column->type != kJetText || column->fixed)
            fail(FileErrorCode::NotADictionary,
                 "column '" + name + "' of table '" + layout.table + "' is not a Text column");
        // Returned by value, so cn and en are copies that do not point into table.
        return *column;
    };
    const JetColumn cn = textColumn(layout.cn), en = textColumn(layout.en);
    // Places are stored as offsets, not views, because appending may reallocate the pool. Texts of
    // 3 and 5 units get start 0, size 3 and start 3, size 5. An empty text gets size 0, while a
    // NULL keeps kNull, so the two stay distinct.
    auto keep = [this](const std::optional<std::u16string>& text) {
        Value value;
        if (text) {
            value.start = pool_.size();
            value.size = static_cast<std::uint32_t>(text->size());
            pool_ += *text;
        }
        return value;
    };
    reader.ForEachRow(table, [&](const JetReader::Row& row) { rows_.push_back({keep(row.Text(cn)), keep(row.Text(en))}); });
}

std::string JetDictionary::FormatName() const {
    return format_ == DictionaryFormat::Jet3 ? "Access database (Jet 3)" : "Access database (Jet 4)";
}

std::optional<std::u16string_view> JetDictionary::View(const Value& value) const {
    // This test must come first: kNull is a marker, not a length, and substr would take it as a
    // request for the rest of the pool.
    if (value.size == Value::kNull)
        return std::nullopt;
    return std::u16string_view(pool_).substr(value.start, value.size);
}

std::vector<StoredRow> JetDictionary::Select(
    const std::function<bool(std::optional<std::u16string_view>, std::optional<std::u16string_view>)>& keep) const {
    std::vector<StoredRow> kept;
    auto copy = [](std::optional<std::u16string_view> text) {
        return text ? std::optional<std::u16string>(std::u16string(*text)) : std::nullopt;
    };
    for (const PooledRow& row : rows_) {
        const auto cn = View(row.cn), en = View(row.en);
        if (keep(cn, en))
            kept.push_back({copy(cn), copy(en)});
    }
    return kept;
}

std::unique_ptr<EntryCursor> JetDictionary::FindEntries(Column column, std::u16string_view encodedKeyword) {
    // Built once for the whole query. The lambda may capture it by reference because Select
    // finishes before this function returns.
    const StoredTextMatch16 match(encodedKeyword);
    return std::make_unique<StoredRowCursor>(Select([&](auto cn, auto en) {
        const auto& text = column == Column::Cn ? cn : en;
        // A NULL in the searched column is rejected before it is dereferenced.
        return text && match(*text);
    }));
}

std::unique_ptr<EntryCursor> JetDictionary::AllEntries() {
    return std::make_unique<StoredRowCursor>(Select([](auto, auto) { return true; }));
}

}  // namespace torvane
