// vCard import: any bytes give entries without failing; entries only when the text holds a card;
// and the cards the export writes of those entries, in either version, read back as the same
// entries with nothing left over for the notes.

#include "fuzz/FuzzEnvironment.h"
#include "list/VcardReader.h"
#include "list/VcardWriter.h"

namespace corvana::fuzz {
namespace {

const VcardLabels kLabels{u"Phone",    u"E-Mail",    u"Address", u"Website",
                          u"Department", u"Job title", u"Role",  u"Birthday",
                          u"Nickname", u"Name",      u"Note"};

}  // namespace

// Input: the vCard file's content.
int CheckVcardImport(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const VcardImport imported = ReadVcards(bytes, kLabels);
    FUZZ_EXPECT(imported.foundCard || imported.records.empty(), "entries without a card");
    FUZZ_EXPECT(imported.cardsWithExtras <= static_cast<int>(imported.records.size()),
                "more cards with extras than cards");
    for (VcardVersion version : {VcardVersion::V4, VcardVersion::V3}) {
        std::string written;
        for (const auto& record : imported.records)
            AppendVcard(written, record, version);
        const VcardImport again = ReadVcards(written, kLabels);
        FUZZ_EXPECT(again.records == imported.records, "the written cards read back otherwise");
        FUZZ_EXPECT(again.cardsWithExtras == 0, "written cards gave extras");
        FUZZ_EXPECT(!again.cardWithoutEnd, "a written card lacks its end");
    }
    return 0;
}

}  // namespace corvana::fuzz
