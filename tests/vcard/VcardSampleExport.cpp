// Writes a sample of entries as vCard 4.0 and 3.0 files beside a JSON file of the same entries,
// for a check of the files by an independent vCard parser (check_with_vobject.py).

#include <filesystem>
#include <fstream>
#include <iostream>
#include <vector>

#include "list/VcardWriter.h"
#include "platform/Text.h"

namespace corvana {
namespace {

std::string JsonString(std::u16string_view text) {
    std::string out = "\"";
    for (char16_t c : text) {
        char escaped[8];
        // Four hex digits hold any char16_t value, and the six characters plus the terminator fit
        // in the eight-byte buffer.
        std::snprintf(escaped, sizeof escaped, "\\u%04X", static_cast<unsigned>(c));
        out += escaped;
    }
    return out + "\"";
}

// Fills fields in order from index 0; the fields after the given texts keep their default.
AddressTexts Entry(std::initializer_list<std::u16string> texts) {
    AddressTexts entry;
    size_t i = 0;
    for (const auto& text : texts)
        entry[i++] = text;
    return entry;
}

std::vector<AddressTexts> SampleEntries() {
    std::string printable;
    for (int byte = 0x20; byte <= 0xFF; ++byte)
        printable += static_cast<char>(byte);
    // Every byte from 0x20 to 0xFF, widened by WidenCp1252, so one text carries the whole
    // printable range.
    const std::u16string every = WidenCp1252(printable);
    std::vector<AddressTexts> entries = {
        Entry({u"J\u00FCrgen", u"M\u00FCller", u"M\u00FCller; Sons, Ltd", u"Hauptstra\u00DFe 1",
               u"Hinterhaus", u"Berlin", u"10115", u"BE", u"Germany", u"+49 30 1234",
               u"+49 30 1235", u"+49 170 1", u"j@example.com", u"https://example.com/?a=1;b=2",
               u"line one\r\nline two; with, separators \\ and a tab\there"}),
        Entry(
            {u"", u"", u"Acme", u"", u"", u"", u"", u"", u"", u"", u"", u"", u"info@acme.example"}),
        Entry({}),
        Entry({u"", u"", u"", u"", u"", u"", u"", u"", u"", u"", u"", u"", u"only@mail.example"}),
        Entry({u"Fran\u00E7oise", u"", u"", u"", u"", u"Paris"}),
    };
    // Long texts of two- and three-octet letters fold at every position.
    for (int shift = 0; shift < 3; ++shift) {
        // Zero, one or two leading letters shift where each multi-octet letter falls against a
        // fold; the second field names the shift as a digit, "0" to "2".
        std::u16string note(static_cast<size_t>(shift), u'a');
        for (int i = 0; i < 60; ++i)
            note += u"\u00FC\u20AC";
        entries.push_back(
            Entry({u"Fold", std::u16string(1, static_cast<char16_t>(u'0' + shift)), u"", u"", u"",
                   u"", u"", u"", u"", u"", u"", u"", u"", u"", note}));
    }
    // One entry per text field, holding the whole range in that field alone.
    for (int field = 0; field < kTextFieldCount; ++field) {
        AddressTexts entry;
        entry[field] = every;
        entries.push_back(entry);
    }
    return entries;
}

}  // namespace
}  // namespace corvana

int main(int argc, char** argv) {
    using namespace corvana;
    if (argc != 2) {
        std::cerr << "usage: vcard_sample_export FOLDER\n";
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    const auto entries = SampleEntries();
    // Both files hold every entry in the same order; binary mode keeps the line ends exactly as
    // AppendVcard writes them.
    for (const auto& [name, version] :
         {std::pair{"v4.vcf", VcardVersion::V4}, std::pair{"v3.vcf", VcardVersion::V3}}) {
        std::string bytes;
        for (const auto& entry : entries)
            AppendVcard(bytes, entry, version);
        std::ofstream(folder / name, std::ios::binary) << bytes;
    }
    std::ofstream json(folder / "entries.json", std::ios::binary);
    json << "[\n";
    // One JSON array per entry, with all kTextFieldCount fields in field order, so entry i lines
    // up with the i-th vCard in each file.
    for (size_t i = 0; i < entries.size(); ++i) {
        json << " [";
        for (int field = 0; field < kTextFieldCount; ++field)
            json << (field ? ", " : "") << JsonString(entries[i][field]);
        json << (i + 1 < entries.size() ? "],\n" : "]\n");
    }
    json << "]\n";
    // Exit status 1 when the JSON stream has failed; 2 is the usage error above.
    return json.good() ? 0 : 1;
}
