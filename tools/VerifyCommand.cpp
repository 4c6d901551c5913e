// torvane-dict verify DICT
#include <iostream>
#include <vector>

#include "lookup/codec/Codec.h"
#include "Command.h"
#include "lookup/store/DictionaryStore.h"
#include "EnglishLikeness.h"
#include "lookup/codec/ShiftOffset.h"

namespace torvane::tool {
namespace {

// A stored value is sound when its clear text encodes back to exactly it.
bool DecodesSoundly(const std::u16string& stored) {
    const std::u16string clear = DecodeText(stored, ShiftOffset);
    // Both tests are needed: the first refuses text containing the replacement character, the
    // second a value that decodes to readable text but is not what encoding that text yields.
    return clear.find(kReplacementCharacter) == std::u16string::npos && EncodeText(clear, ShiftOffset) == stored;
}

// For a file that records no offset: which offsets turn its en column into English, so
// a user learns whether the file suits this build. True when it does.
bool ReportReadableOffsets(const std::vector<std::u16string>& enValues) {
    std::cout << "offsets that decode en as English:";
    bool any = false;
    // Tries 65 offsets, zero included. Several may qualify, and each is listed.
    for (int offset = -32; offset <= 32; ++offset)
        if (MeasureEnglish(enValues, static_cast<std::int16_t>(offset)).English()) {
            std::cout << " " << offset << (offset == ShiftOffset ? " (this build)" : "");
            any = true;
        }
    std::cout << (any ? "" : " none") << "\n";
    // Measured apart from the list because the verdict depends on this offset alone; the others
    // are only information.
    const EnglishLikeness here = MeasureEnglish(enValues, ShiftOffset);
    // The casts cut off the fraction, so a share of 0.987 prints as 98%.
    std::cout << "with this build's offset " << ShiftOffset << ": " << static_cast<int>(here.printable * 100)
              << "% of en values printable ASCII, " << static_cast<int>(here.vowels * 100) << "% vowels among letters"
              << (here.English() ? "" : " -- the file does not suit this build") << "\n";
    return here.English();
}

}  // namespace

int RunVerify(Arguments args) {
    const std::filesystem::path path = PathFromUtf8(TakeSinglePositional(args, "dictionary"));
    DictionaryStore store = DictionaryStore::Open(path);

    // nullCn, nullEn and damaged count values, not rows: a row with both texts damaged adds two to
    // damaged.
    std::size_t rows = 0, nullCn = 0, nullEn = 0, damaged = 0;
    std::vector<std::u16string> enValues;
    for (auto cursor = store.AllEntries(); !cursor->Eof(); cursor->MoveNext()) {
        ++rows;
        for (const Column column : {Column::Cn, Column::En}) {
            const auto value = cursor->FieldValue(column);
            // The en texts are held in memory only when no offset is recorded, since only
            // ReportReadableOffsets uses them and it needs them all at once.
            if (value && column == Column::En && !store.RecordedOffset())
                enValues.push_back(*value);
            // NULL is counted for the summary but is not damage and does not affect the verdict.
            if (!value)
                ++(column == Column::Cn ? nullCn : nullEn);
            else if (!DecodesSoundly(*value)) {
                // The count goes on after the tenth message, so the summary shows the full total
                // while the output stays short.
                if (++damaged <= 10)
                    std::cout << "row " << rows << ": the " << ColumnName(column) << " value does not decode to text that encodes back\n";
            }
        }
    }

    std::cout << "file:    " << PathToUtf8(path) << "\n"
              << "format:  " << store.FormatName() << "\n"
              << "offset:  ";
    if (const auto offset = store.RecordedOffset())
        std::cout << *offset << " (recorded)\n";
    else
        std::cout << "none recorded; read with this build's " << ShiftOffset << "\n";
    std::cout << "rows:    " << rows << "\n"
              << "NULL:    " << nullCn << " in cn, " << nullEn << " in en\n"
              << "damaged: " << damaged << " values that do not decode to text that encodes back\n";
    bool sound = damaged == 0;
    // The call stands left of && so that its report is printed even when damaged values have
    // already settled the verdict.
    if (!store.RecordedOffset())
        sound = ReportReadableOffsets(enValues) && sound;
    const std::vector<std::string> findings = store.Findings();
    for (const std::string& finding : findings)
        std::cout << "finding: " << finding << "\n";
    // A single finding makes the file not sound, even if all its values decode.
    sound = sound && findings.empty();
    std::cout << (sound ? "sound\n" : "NOT sound\n");
    // The exit code carries the same verdict as the last printed line, so a script need not read
    // the text.
    return sound ? kExitOk : kExitError;
}

}  // namespace torvane::tool
