// torvane-dict convert FILE.mdb [--offset N] -o DICT
#include <charconv>
#include <iostream>

#include "lookup/codec/Codec.h"
#include "Command.h"
#include "lookup/store/DictionaryStore.h"
#include "lookup/store/DictionaryWriter.h"
#include "EnglishLikeness.h"
#include "lookup/codec/ShiftOffset.h"

namespace torvane::tool {
namespace {

std::optional<std::int16_t> TakeOffset(Arguments& args) {
    const std::string text = TakeOption(args, "--offset");
    if (text.empty())
        return std::nullopt;
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < -32768 || value > 32767)
        throw UsageError{"--offset takes a whole number, not " + text};
    return static_cast<std::int16_t>(value);
}

// A stored value moved from the offset it was made with to this build's.
std::optional<std::u16string> Reencoded(const std::optional<std::u16string>& stored, std::int16_t from, std::size_t row) {
    if (!stored || from == ShiftOffset)
        return stored;
    const std::u16string clear = DecodeText(*stored, from);
    if (!SurvivesEncoding(clear, ShiftOffset) || EncodeText(clear, from) != *stored)
        throw std::runtime_error("row " + std::to_string(row) + " does not decode with shift offset " + std::to_string(from) +
                                 " to text that this build's offset can store");
    return EncodeText(clear, ShiftOffset);
}

}  // namespace

// The stored texts of any dictionary the store reads (an Access file, say), in order,
// into our SQLite format, which records the offset they are stored with: always this
// build's, since the store opens no file recording another. A file that records none is
// taken to be made with this build's offset, but only when its English reads as English
// with it; --offset N names the offset it was made with, and its texts are stored anew.
int RunConvert(Arguments args) {
    const std::string output = TakeOption(args, "-o");
    if (output.empty())
        throw UsageError{"convert needs -o DICT"};
    const std::optional<std::int16_t> told = TakeOffset(args);
    const std::filesystem::path input = PathFromUtf8(TakeSinglePositional(args, "dictionary"));
    DictionaryStore store = DictionaryStore::Open(input);
    if (store.RecordedOffset() && told && *told != *store.RecordedOffset())
        throw std::runtime_error(PathToUtf8(input) + ": records shift offset " + std::to_string(*store.RecordedOffset()) +
                                 ", not the " + std::to_string(*told) + " given");
    if (!store.RecordedOffset() && !told && !MeasureEnglish(StoredEnglish(store), ShiftOffset).English())
        throw std::runtime_error(PathToUtf8(input) + ": its en column does not read as English with this build's shift offset " +
                                 std::to_string(ShiftOffset) + " (verify lists the offsets that do); give --offset N to convert it from another");
    const std::int16_t from = told.value_or(ShiftOffset);
    const std::unique_ptr<DictionaryWriter> writer = MakeDictionaryWriter(DictionaryFileFormat::Sqlite, PathFromUtf8(output), ShiftOffset, {input});
    std::size_t rows = 0;
    for (auto cursor = store.AllEntries(); !cursor->Eof(); cursor->MoveNext()) {
        ++rows;
        writer->Add({Reencoded(cursor->FieldValue(Column::Cn), from, rows), Reencoded(cursor->FieldValue(Column::En), from, rows)});
    }
    writer->Commit();
    std::cout << "converted " << rows << " rows of " << store.FormatName() << " to " << output << "\n";
    return kExitOk;
}

}  // namespace torvane::tool
