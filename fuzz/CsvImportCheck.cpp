// CSV import: the entry lines of any file, their normalising and their fields. A header first
// line is dropped; afterwards every line has exactly fifteen ";" and is the original line cut
// before its sixteenth ";" or padded with ";"; its fifteen fields are the pieces after the first.

#include <algorithm>

#include "fuzz/FuzzEnvironment.h"
#include "list/Export.h"
#include "list/Import.h"
#include "services/PowerClass.h"

namespace corvana::fuzz {
namespace {

constexpr size_t kSemicolons = 15;

size_t Semicolons(std::u16string_view line) {
    return static_cast<size_t>(std::count(line.begin(), line.end(), u';'));
}

// The line brought to fifteen ";": padded, or cut before the sixteenth.
std::u16string ModelNormalised(std::u16string line) {
    size_t seen = 0;
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] == u';' && ++seen == kSemicolons + 1) {
            line.resize(i);
            return line;
        }
    }
    line.append(kSemicolons - seen, u';');
    return line;
}

std::vector<std::u16string> ModelEntryLines(std::string_view bytes) {
    std::vector<std::u16string> lines = ModelLines(bytes);
    if (!lines.empty() && lines.front() == kCsvHeader)
        lines.erase(lines.begin());
    if (lines.empty())
        lines.emplace_back();
    return lines;
}

void CheckFields(const std::u16string& line) {
    const AddressTexts fields = CsvFields(line);
    std::u16string rebuilt = line.substr(0, line.find(u';'));
    for (const auto& field : fields) {
        FUZZ_EXPECT(field.find(u';') == std::u16string::npos, "a field holds a ';'");
        rebuilt += u';' + field;
    }
    FUZZ_EXPECT(rebuilt == line, "the fields do not make up the line");
}

}  // namespace

// Input: the CSV file's content.
int CheckCsvImport(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::vector<std::u16string> lines = CsvEntryLines(bytes);
    const std::vector<std::u16string> original = ModelEntryLines(bytes);
    FUZZ_EXPECT(lines == original, "wrong entry lines");

    const bool changed = NormaliseCsvLines(lines);
    FUZZ_EXPECT(lines.size() == original.size(), "normalising changed the number of lines");
    bool anyDifferent = false;
    for (size_t i = 0; i < lines.size(); ++i) {
        FUZZ_EXPECT(Semicolons(lines[i]) == kSemicolons, "a line without fifteen ';'");
        FUZZ_EXPECT(PowerClass::CountSemicolons(lines[i]) == static_cast<int32_t>(kSemicolons),
                    "CountSemicolons miscounts");
        FUZZ_EXPECT(lines[i] == ModelNormalised(original[i]), "a line normalised wrongly");
        anyDifferent = anyDifferent || lines[i] != original[i];
        CheckFields(lines[i]);
    }
    FUZZ_EXPECT(changed == anyDifferent, "NormaliseCsvLines misreports a change");
    FUZZ_EXPECT(!NormaliseCsvLines(lines), "normalising again changed something");
    return 0;
}

}  // namespace corvana::fuzz
