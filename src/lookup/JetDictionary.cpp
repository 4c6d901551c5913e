#include "JetDictionary.h"

#include <cstdlib>
#include <mutex>

// mdbtools.h opens extern "C" before it includes glib.h, which C++ does not accept;
// glib first.
#include <glib.h>
#include <mdbtools.h>

#include "JetFileCheck.h"
#include "LookupError.h"
#include "StoredTextMatch.h"
#include "Utf.h"

namespace torvane {
namespace {

// Jet 3 files keep text in the code page of the system that wrote them; the Chinese
// dictionaries were written on code page 936. libmdb reads the setting when a file opens.
void UseCodePage936ForJet3() {
    static std::once_flag once;
    std::call_once(once, [] {
#ifdef _WIN32
        _putenv_s("MDB_JET3_CHARSET", "CP936");
#else
        setenv("MDB_JET3_CHARSET", "CP936", 0);
#endif
    });
}

class RecordCursor : public EntryCursor {
public:
    explicit RecordCursor(std::vector<JetDictionary::Record> records) : records_(std::move(records)) {}
    bool Eof() const override { return at_ >= records_.size(); }
    std::optional<std::u16string> FieldValue(Column column) const override {
        if (Eof())
            return std::nullopt;
        return column == Column::Cn ? records_[at_].cn : records_[at_].en;
    }
    void MoveNext() override {
        if (!Eof())
            ++at_;
    }

private:
    std::vector<JetDictionary::Record> records_;
    std::size_t at_ = 0;
};

struct MdbDeleter {
    void operator()(MdbHandle* mdb) const { mdb_close(mdb); }
    void operator()(MdbTableDef* table) const { mdb_free_tabledef(table); }
};

// The table definition page of the table, read from the catalog (MSysObjects, whose
// definition is always on page 2) by name, ignoring case as Jet does; 0 when there is no
// such table. The catalog is read here rather than by mdb_read_catalog, which would
// also parse every object's property block, and a damaged block makes that run away.
std::uint32_t FindTablePage(MdbHandle* mdb, const std::filesystem::path& path, const std::string& tableName) {
    MdbCatalogEntry catalog{};
    catalog.mdb = mdb;
    g_strlcpy(catalog.object_name, "MSysObjects", sizeof catalog.object_name);
    catalog.object_type = MDB_TABLE;
    catalog.table_pg = 2;
    std::unique_ptr<MdbTableDef, MdbDeleter> table(mdb_read_table(&catalog));
    if (!table || !mdb_read_columns(table.get()))
        throw LookupError(LookupErrorCode::NotADictionary, path, "the catalog of the Access database cannot be read");
    std::vector<char> id(mdb->bind_size), name(mdb->bind_size), type(mdb->bind_size);
    int idLength = 0, nameLength = 0, typeLength = 0;
    if (mdb_bind_column_by_name(table.get(), const_cast<gchar*>("Id"), id.data(), &idLength) < 0 ||
        mdb_bind_column_by_name(table.get(), const_cast<gchar*>("Name"), name.data(), &nameLength) < 0 ||
        mdb_bind_column_by_name(table.get(), const_cast<gchar*>("Type"), type.data(), &typeLength) < 0)
        throw LookupError(LookupErrorCode::NotADictionary, path, "the catalog of the Access database lacks Id, Name or Type");
    mdb_rewind_table(table.get());
    while (mdb_fetch_row(table.get())) {
        const long objectType = std::strtol(type.data(), nullptr, 10) & 0x7F;
        if (objectType == MDB_TABLE && g_ascii_strcasecmp(name.data(), tableName.c_str()) == 0)
            return static_cast<std::uint32_t>(std::strtoul(id.data(), nullptr, 10) & 0x00FFFFFF);
    }
    return 0;
}

}  // namespace

struct JetDictionary::OpenTable {
    std::unique_ptr<MdbHandle, MdbDeleter> mdb;
    MdbCatalogEntry entry{};  // the table reads through it as long as it lives
    std::unique_ptr<MdbTableDef, MdbDeleter> table;  // declared last: freed first
    int cnIndex = -1, enIndex = -1;
    std::vector<char> cnText, enText;
    int cnLength = 0, enLength = 0;
};

JetDictionary::JetDictionary(const std::filesystem::path& path, DictionaryFormat format, JetLayout layout)
    : path_(path), format_(format), open_(std::make_unique<OpenTable>()) {
    UseCodePage936ForJet3();
    const JetFileCheck check(path_);
    check.CheckFile();
    auto fail = [this](LookupErrorCode code, const std::string& reason) { throw LookupError(code, path_, reason); };

    OpenTable& open = *open_;
    open.mdb.reset(mdb_open(reinterpret_cast<const char*>(path_.u8string().c_str()), MDB_NOFLAGS));
    if (!open.mdb)
        fail(LookupErrorCode::NotADictionary, "libmdb cannot open the Access database");
    const std::uint32_t tablePage = FindTablePage(open.mdb.get(), path_, layout.table);
    if (tablePage == 0)
        fail(LookupErrorCode::NoMainTable, "the database has no table '" + layout.table + "'");
    check.CheckTableDefinition(tablePage);
    MdbCatalogEntry& entry = open.entry;
    entry.mdb = open.mdb.get();
    g_strlcpy(entry.object_name, layout.table.c_str(), sizeof entry.object_name);
    entry.object_type = MDB_TABLE;
    entry.table_pg = tablePage;
    open.table.reset(mdb_read_table(&entry));
    if (!open.table || !mdb_read_columns(open.table.get()))
        fail(LookupErrorCode::NotADictionary, "the definition of table '" + layout.table + "' cannot be read");

    for (unsigned int i = 0; i < open.table->num_cols; ++i) {
        const auto* column = static_cast<MdbColumn*>(g_ptr_array_index(open.table->columns, i));
        if (g_ascii_strcasecmp(column->name, layout.cn.c_str()) == 0)
            open.cnIndex = static_cast<int>(i);
        else if (g_ascii_strcasecmp(column->name, layout.en.c_str()) == 0)
            open.enIndex = static_cast<int>(i);
    }
    if (open.cnIndex < 0 || open.enIndex < 0)
        fail(LookupErrorCode::NoColumn,
             "table '" + layout.table + "' has no column '" + (open.cnIndex < 0 ? layout.cn : layout.en) + "'");

    open.cnText.resize(open.mdb->bind_size);
    open.enText.resize(open.mdb->bind_size);
    mdb_bind_column(open.table.get(), open.cnIndex + 1, open.cnText.data(), &open.cnLength);
    mdb_bind_column(open.table.get(), open.enIndex + 1, open.enText.data(), &open.enLength);
}

JetDictionary::~JetDictionary() = default;

std::string JetDictionary::FormatName() const {
    return format_ == DictionaryFormat::Jet3 ? "Access database (Jet 3)" : "Access database (Jet 4)";
}

std::vector<JetDictionary::Record> JetDictionary::Walk(const std::function<bool(const RawRecord&)>& keep) {
    OpenTable& open = *open_;
    MdbTableDef* table = open.table.get();
    mdb_rewind_table(table);
    std::vector<Record> kept;
    std::vector<MdbField> fields(table->num_cols);
    while (mdb_fetch_row(table)) {
        RawRecord raw{std::string_view(open.cnText.data(), static_cast<std::size_t>(std::max(open.cnLength, 0))),
                      std::string_view(open.enText.data(), static_cast<std::size_t>(std::max(open.enLength, 0)))};
        // Through binding a NULL and the empty text look the same; for an empty value
        // the row's null mask, read by cracking the row once more, tells them apart.
        int start = 0;
        size_t length = 0;
        if ((raw.cn.empty() || raw.en.empty()) &&
            mdb_find_row(open.mdb.get(), static_cast<int>(table->cur_row) - 1, &start, &length) == 0 &&
            mdb_crack_row(table, start & 0x1FFF, length, fields.data()) > 0) {
            for (const MdbField& field : fields) {
                if (field.colnum == open.cnIndex)
                    raw.cnNull = field.is_null;
                else if (field.colnum == open.enIndex)
                    raw.enNull = field.is_null;
            }
        }
        if (!keep(raw))
            continue;
        Record record;
        if (!raw.cnNull)
            record.cn = FromUtf8(raw.cn);
        if (!raw.enNull)
            record.en = FromUtf8(raw.en);
        kept.push_back(std::move(record));
    }
    return kept;
}

std::unique_ptr<EntryCursor> JetDictionary::FindEntries(Column column, std::u16string_view encodedKeyword) {
    const StoredTextMatch match(ToUtf8(encodedKeyword));
    return std::make_unique<RecordCursor>(Walk([&](const RawRecord& record) {
        const bool null = column == Column::Cn ? record.cnNull : record.enNull;
        return !null && match(column == Column::Cn ? record.cn : record.en);
    }));
}

std::unique_ptr<EntryCursor> JetDictionary::AllEntries() {
    return std::make_unique<RecordCursor>(Walk([](const RawRecord&) { return true; }));
}

}  // namespace torvane
