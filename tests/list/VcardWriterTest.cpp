/*
 * Checks how entries become vCard text: how values are escaped, how content lines are folded at 75
 * octets, and how whole cards look in versions 4.0 and 3.0. Texts go in as UTF-16 and come out as
 * UTF-8, so non-ASCII letters appear as their UTF-8 octets in the expected strings. Escaping and
 * folding are tested on their own first. The later tests go through AppendVcard, which builds a
 * card from an AddressTexts entry and appends it to a string.
 */
#include "list/VcardWriter.h"

#include <gtest/gtest.h>

#include "platform/Text.h"

namespace corvana {
namespace {

// Builds an entry with only the listed columns set; if a column is named twice, its last text
// wins.
AddressTexts Entry(std::initializer_list<std::pair<int, std::u16string>> fields) {
    AddressTexts texts;
    for (const auto& [column, text] : fields)
        texts[column] = text;
    return texts;
}

TEST(VcardEscaped, EscapesWhatAContentLineCannotCarry) {
    // With separators false, semicolons pass through unescaped while commas and backslashes are
    // still escaped; tabs stay as they are, and non-ASCII text, including a C1 control, becomes
    // plain UTF-8.
    struct Case {
        std::u16string text;
        bool separators;
        std::string expected;
    } cases[] = {
        {u"plain text", true, "plain text"},
        {u"a,b;c\\d", true, "a\\,b\\;c\\\\d"},
        {u"a,b;c\\d", false, "a\\,b;c\\\\d"},
        {u"line one\r\nline two", true, "line one\\nline two"},
        // Breaks that are not CR LF, and other control characters, keep their exact code.
        {u"lone\rcr lone\nlf", true, "lone\\x0Dcr lone\\x0Alf"},
        {u"\r\r\n\n", true, "\\x0D\\n\\x0A"},
        {std::u16string(u"a\u0001b\u001Fc\u007Fd\te"), true, "a\\x01b\\x1Fc\\x7Fd\te"},
        {u"J\u00FCrgen \u20AC \u0081", true, "J\xC3\xBCrgen \xE2\x82\xAC \xC2\x81"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VcardEscaped(c.text, c.separators), c.expected) << ToUtf8(c.text);
}

TEST(VcardFolding, FoldsAt75OctetsAndNeverInsideACharacter) {
    struct Case {
        const char* name;
        std::string line;
        std::string expected;
    } cases[] = {
        {"short", "NOTE:abc", "NOTE:abc\r\n"},
        {"exactly 75", std::string(75, 'a'), std::string(75, 'a') + "\r\n"},
        {"76 ASCII", std::string(76, 'a'), std::string(75, 'a') + "\r\n a\r\n"},
        {"continuations hold 74", std::string(75 + 74 + 1, 'a'),
         std::string(75, 'a') + "\r\n " + std::string(74, 'a') + "\r\n a\r\n"},
        // A two-octet letter that would straddle octet 75 moves to the next line whole.
        {"two octets at the edge", std::string(74, 'a') + "\xC3\xBC" + "b",
         std::string(74, 'a') + "\r\n \xC3\xBC" + "b\r\n"},
        {"three octets at the edge", std::string(73, 'a') + "\xE2\x82\xAC" + "b",
         std::string(73, 'a') + "\r\n \xE2\x82\xAC" + "b\r\n"},
        {"ends on the edge", std::string(73, 'a') + "\xC3\xBC",
         std::string(73, 'a') + "\xC3\xBC\r\n"},
    };
    // Continuation lines begin with a space, so they carry 74 octets each: 150 letters fold as 75,
    // then space plus 74, then space plus 1, each line ending in CR LF.
    for (const auto& c : cases) {
        std::string out;
        AppendFoldedLine(out, c.line);
        EXPECT_EQ(out, c.expected) << c.name;
    }
}

TEST(VcardFolding, EveryLineOfALongNoteOfUmlautsStaysWithinTheLimitAndWholeCharacters) {
    std::u16string note(300, u'\u00FC');
    std::string card;
    AppendVcard(card, Entry({{column::MoreInfo, note}}), VcardVersion::V4);
    // The card ends with CR LF, so each find hits a line end, and start lands exactly on
    // card.size() after the last line.
    for (size_t start = 0; start < card.size();) {
        const size_t end = card.find("\r\n", start);
        const std::string line = card.substr(start, end - start);
        EXPECT_LE(line.size(), 75U);
        ASSERT_FALSE(line.empty());
        // No line starts inside a character (a continuation line after its space).
        const size_t first = line[0] == ' ' ? 1 : 0;
        // A UTF-8 continuation octet has 10 as its top two bits, so masking with 0xC0 and getting
        // 0x80 would mean a line begins mid-character.
        EXPECT_NE(static_cast<unsigned char>(line[first]) & 0xC0, 0x80);
        start = end + 2;
    }
    std::string unfolded = card;
    // Removing each CR LF plus space undoes the folding, giving back the single NOTE line of 600
    // umlaut octets.
    for (size_t fold; (fold = unfolded.find("\r\n ")) != std::string::npos;)
        unfolded.erase(fold, 3);
    EXPECT_NE(unfolded.find("NOTE:" + ToUtf8(note)), std::string::npos);
}

TEST(VcardCard, WritesEachFieldAsItsPropertyInBothVersions) {
    const AddressTexts entry = Entry({{column::FirstName, u"J\u00FCrgen"},
                                      {column::LastName, u"M\u00FCller"},
                                      {column::Company, u"M\u00FCller & Sons; Ltd"},
                                      {column::Address1, u"Main Street 1"},
                                      {column::Address2, u"Building B"},
                                      {column::Town, u"Berlin"},
                                      {column::ZIP, u"10115"},
                                      {column::StateProvince, u"BE"},
                                      {column::Country, u"Germany"},
                                      {column::Phone, u"+49 30 1234"},
                                      {column::Fax, u"+49 30 1235"},
                                      {column::Mobile, u"+49 170 1"},
                                      {column::EMail, u"j@example.com"},
                                      {column::Website, u"https://example.com/a,b;c"},
                                      {column::MoreInfo, u"first\r\nsecond"}});
    // FN joins first and last name, and N is last;first followed by three empty parts. ADR puts
    // Address2 in the second slot and Address1 in the third. ORG escapes its semicolon while URL
    // escapes only the comma, and version 4.0 types phones with VALUE=text and a lowercase TYPE.
    std::string v4;
    AppendVcard(v4, entry, VcardVersion::V4);
    EXPECT_EQ(v4,
              "BEGIN:VCARD\r\n"
              "VERSION:4.0\r\n"
              "FN:J\xC3\xBCrgen M\xC3\xBCller\r\n"
              "N:M\xC3\xBCller;J\xC3\xBCrgen;;;\r\n"
              "ORG:M\xC3\xBCller & Sons\\; Ltd\r\n"
              "ADR:;Building B;Main Street 1;Berlin;BE;10115;Germany\r\n"
              "TEL;VALUE=text;TYPE=voice:+49 30 1234\r\n"
              "TEL;VALUE=text;TYPE=fax:+49 30 1235\r\n"
              "TEL;VALUE=text;TYPE=cell:+49 170 1\r\n"
              "EMAIL:j@example.com\r\n"
              "URL:https://example.com/a\\,b;c\r\n"
              "NOTE:first\\nsecond\r\n"
              "END:VCARD\r\n");
    // Version 3.0 differs in its VERSION line, in uppercase phone TYPE values without VALUE, and
    // in TYPE=INTERNET on EMAIL.
    std::string v3;
    AppendVcard(v3, entry, VcardVersion::V3);
    EXPECT_EQ(v3,
              "BEGIN:VCARD\r\n"
              "VERSION:3.0\r\n"
              "FN:J\xC3\xBCrgen M\xC3\xBCller\r\n"
              "N:M\xC3\xBCller;J\xC3\xBCrgen;;;\r\n"
              "ORG:M\xC3\xBCller & Sons\\; Ltd\r\n"
              "ADR:;Building B;Main Street 1;Berlin;BE;10115;Germany\r\n"
              "TEL;TYPE=VOICE:+49 30 1234\r\n"
              "TEL;TYPE=FAX:+49 30 1235\r\n"
              "TEL;TYPE=CELL:+49 170 1\r\n"
              "EMAIL;TYPE=INTERNET:j@example.com\r\n"
              "URL:https://example.com/a\\,b;c\r\n"
              "NOTE:first\\nsecond\r\n"
              "END:VCARD\r\n");
}

TEST(VcardCard, EmptyFieldsWriteNothingButFnAndNAreAlwaysThere) {
    struct Case {
        const char* name;
        AddressTexts entry;
        std::string expectedBody;  // between VERSION and END
    } cases[] = {
        {"empty entry", Entry({}), "FN:\r\nN:;;;;\r\n"},
        {"first name only", Entry({{column::FirstName, u"Ada"}}), "FN:Ada\r\nN:;Ada;;;\r\n"},
        {"last name only", Entry({{column::LastName, u"Lovelace"}}),
         "FN:Lovelace\r\nN:Lovelace;;;;\r\n"},
        {"company gives the name",
         Entry({{column::Company, u"ACME, Inc."}, {column::EMail, u"a@b.c"}}),
         "FN:ACME\\, Inc.\r\nN:;;;;\r\nORG:ACME\\, Inc.\r\nEMAIL:a@b.c\r\n"},
        {"e-mail gives the name", Entry({{column::EMail, u"a@b.c"}}),
         "FN:a@b.c\r\nN:;;;;\r\nEMAIL:a@b.c\r\n"},
        {"town alone makes an address", Entry({{column::Town, u"Paris"}}),
         "FN:\r\nN:;;;;\r\nADR:;;;Paris;;;\r\n"},
    };
    // FN comes from a name when one is set, from the company when company and e-mail are both set,
    // from the e-mail alone otherwise, and stays empty with nothing set. N always keeps its five
    // parts, and a town alone still writes ADR.
    for (const auto& c : cases) {
        std::string card;
        AppendVcard(card, c.entry, VcardVersion::V4);
        EXPECT_EQ(card, "BEGIN:VCARD\r\nVERSION:4.0\r\n" + c.expectedBody + "END:VCARD\r\n")
            << c.name;
    }
}

}  // namespace
}  // namespace corvana
