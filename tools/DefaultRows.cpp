#include "DefaultRows.h"

#include <algorithm>
#include <stdexcept>
#include <unordered_set>

#include "CedictReader.h"
#include "Command.h"
#include "TsvReader.h"
#include "Utf.h"

namespace torvane::tool {
namespace {

constexpr std::size_t kMaxTextLength = 255;

// Pairs already taken, as "cn\tab en" keys.
class PairSet {
public:
    bool Insert(const std::u16string& cn, const std::u16string& en) { return keys_.insert(cn + u'\t' + en).second; }

private:
    std::unordered_set<std::u16string> keys_;
};

std::vector<std::filesystem::path> GlossaryFiles(const std::filesystem::path& dir) {
    if (!std::filesystem::is_directory(dir))
        throw std::runtime_error(PathToUtf8(dir) + ": not a folder of glossary files");
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        if (entry.is_regular_file() && entry.path().extension() == ".tsv")
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace

void DefaultRowsReport::Print(std::ostream& out) const {
    out << "glossary: " << glossaryFiles << " files, " << glossaryPairs << " pairs, " << glossaryDuplicates
        << " duplicates left out\n";
    out << "CC-CEDICT: " << cedictHeadwords << " headwords, " << cedictSenses << " senses; left out: " << variantNotes
        << " variant notes, " << crossReferences << " cross-references, " << classifierNotes
        << " classifier notes, " << surnames << " bare surnames, " << cedictDuplicates
        << " pairs already taken; " << tooLong << " texts over 255 characters\n";
}

std::vector<ClearPair> CollectDefaultRows(const std::optional<std::filesystem::path>& glossaryDir,
                                          const std::optional<std::filesystem::path>& cedictAllJs, DefaultRowsReport& report) {
    std::vector<ClearPair> rows;
    PairSet taken;
    if (glossaryDir) {
        for (const auto& file : GlossaryFiles(*glossaryDir)) {
            ++report.glossaryFiles;
            TsvReader reader(file);
            while (auto pair = reader.Next()) {
                ++report.glossaryPairs;
                if (pair->cn.size() > kMaxTextLength || pair->en.size() > kMaxTextLength) {
                    ++report.tooLong;
                    continue;
                }
                if (!taken.Insert(pair->cn, pair->en)) {
                    ++report.glossaryDuplicates;
                    continue;
                }
                rows.push_back({std::move(pair->cn), std::move(pair->en), true});
            }
        }
    }
    if (cedictAllJs) {
        const CedictCounts counts = ReadCedict(*cedictAllJs, [&](const std::string& simplified, const std::string& sense) {
            switch (ClassifySense(sense)) {
            case SenseVerdict::VariantNote: ++report.variantNotes; return;
            case SenseVerdict::CrossReference: ++report.crossReferences; return;
            case SenseVerdict::ClassifierNote: ++report.classifierNotes; return;
            case SenseVerdict::Surname: ++report.surnames; return;
            case SenseVerdict::Term: break;
            }
            std::u16string cn = FromUtf8(simplified), en = FromUtf8(sense);
            if (cn.size() > kMaxTextLength || en.size() > kMaxTextLength) {
                ++report.tooLong;
                return;
            }
            if (!taken.Insert(cn, en)) {
                ++report.cedictDuplicates;
                return;
            }
            rows.push_back({std::move(cn), std::move(en), false});
        });
        report.cedictHeadwords = counts.headwords;
        report.cedictSenses = counts.senses;
    }
    return rows;
}

}  // namespace torvane::tool
