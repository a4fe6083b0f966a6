// Search filter: LoadSearchFilter on any text, and BuildSearchFilter -> LoadSearchFilter for any
// field texts. Loading takes every field from its own clause of the filter, and what a field
// holds comes back unchanged through another build and load; field texts come back as the
// 8-bit settings file keeps them (narrowed to Windows-1252, U+0000 dropped).

#include <algorithm>

#include "fuzz/FuzzEnvironment.h"
#include "platform/Text.h"
#include "store/CSearchAddEditTab.h"
#include "store/SqlText.h"

namespace corvana::fuzz {
namespace {

using Page = CSearchAddEditTab;

void ClearFields(Page& page) {
    for (int id : Page::kFieldIds)
        page.Item(id).SetText(u"");
}

void SetFields(Page& page, const AddressTexts& texts) {
    for (int i = 0; i < kTextFieldCount; ++i)
        page.Item(Page::kFieldIds[i]).SetText(texts[i]);
}

AddressTexts Loaded(Page& page, std::u16string_view filter) {
    ClearFields(page);
    page.LoadSearchFilter(filter);
    return page.FieldTexts();
}

// A filter as the settings file gives it back: one byte per character.
std::u16string Through8Bit(std::u16string_view text) {
    return WidenCp1252(NarrowCp1252(text));
}

// What a field text becomes in a built filter and back: U+0000 dropped, the rest narrowed to
// Windows-1252.
std::u16string Kept(std::u16string_view text) {
    std::u16string withoutNul(text);
    std::erase(withoutNul, u'\0');
    return WidenCp1252(NarrowCp1252(withoutNul));
}

void CheckLoadedFromAnyText(Page& page, std::string_view bytes) {
    const std::u16string filter = WidenLatin1(bytes);
    const AddressTexts fields = Loaded(page, filter);
    for (int i = 0; i < kTextFieldCount; ++i) {
        if (fields[i].empty() || fields[i].find(u'\0') != std::u16string::npos)
            continue;
        const std::u16string clause =
            std::u16string(kColumnNames[i]) + u" LIKE '" + SqlQuoted(fields[i]);
        FUZZ_EXPECT(filter.find(clause) != std::u16string::npos,
                    "a field holds a text that is not in the filter");
    }
    // The loaded fields survive another build and load.
    SetFields(page, fields);
    page.BuildSearchFilter();
    const AddressTexts again = Loaded(page, Through8Bit(page.m_searchFilter));
    for (int i = 0; i < kTextFieldCount; ++i)
        FUZZ_EXPECT(again[i] == Kept(fields[i]), "loaded fields changed in a round trip");
}

void CheckRoundTrip(Page& page, FuzzInput& input, bool wide) {
    AddressTexts texts;
    for (auto& text : texts) {
        const std::string_view chunk = input.Chunk();
        text = wide ? Utf16Units(chunk) : WidenLatin1(chunk);
    }
    SetFields(page, texts);
    page.BuildSearchFilter();
    const std::u16string filter = page.m_searchFilter;
    const bool anyText =
        std::any_of(texts.begin(), texts.end(), [](auto& t) { return !t.empty(); });
    FUZZ_EXPECT(filter.empty() != anyText, "the filter does not match the filled fields");
    FUZZ_EXPECT(!filter.ends_with(u" AND "), "the filter ends with a join");
    const AddressTexts fields = Loaded(page, Through8Bit(filter));
    for (int i = 0; i < kTextFieldCount; ++i)
        FUZZ_EXPECT(fields[i] == Kept(texts[i]), "a field text did not come back");
}

}  // namespace

// Input: a mode byte, then either a filter text (mode bit 0 clear) or fifteen field chunks
// (bit 0 set; bit 1: the chunks are UTF-16 instead of 8-bit text).
int CheckSearchFilter(const uint8_t* data, size_t size) {
    FuzzInput input(data, size);
    const uint8_t mode = input.Byte();
    Page& page = FuzzEnvironment::Current().SearchPage();
    if ((mode & 1) == 0) {
        CheckLoadedFromAnyText(page, input.Rest());
    } else {
        CheckRoundTrip(page, input, (mode & 2) != 0);
    }
    return 0;
}

}  // namespace corvana::fuzz
