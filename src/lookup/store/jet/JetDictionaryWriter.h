#pragma once

#include <filesystem>
#include <vector>

#include "lookup/store/DictionaryWriter.h"

namespace torvane {

// Writes a Jet 4 (Access 2000) database with 4,096-byte pages holding one table, main
// (cn Text(255), en Text(255)), with the given stored texts unchanged and in order: the
// form in which dictionaries of older editions were kept. The file carries a minimal
// catalog (MSysObjects with the rows for itself and main), which our reader and mdbtools
// read; the layout is in the comments of the .cpp. The target is replaced whole (FileReplacement;
// never one of the inputs). Throws FileError: a value over 255 UTF-16 units or holding
// U+0000 is refused with its row named, never cut short. The file is laid out at Commit,
// when all rows are known (the table definition counts them).
class JetDictionaryWriter : public DictionaryWriter {
public:
    // The most UTF-16 units a Text(255) column holds: what no stored text may exceed.
    static constexpr std::size_t kMaxTextUnits = 255;

    explicit JetDictionaryWriter(std::filesystem::path target, std::vector<std::filesystem::path> inputs = {});
    void Add(const StoredRow& row) override { rows_.push_back(row); }
    void Commit() override { Write(target_, rows_, inputs_); }

    // The whole file at once.
    static void Write(const std::filesystem::path& target, const std::vector<StoredRow>& rows,
                      const std::vector<std::filesystem::path>& inputs = {});

private:
    std::filesystem::path target_;
    std::vector<std::filesystem::path> inputs_;
    std::vector<StoredRow> rows_;
};

}  // namespace torvane
