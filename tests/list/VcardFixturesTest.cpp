// Cards as phones, web mail and mail programs write them (tests/vcard/fixtures) import with the
// right fields.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "list/VcardReader.h"
#include "platform/Text.h"

namespace corvana {
namespace {

// Label texts that prefix the lines the reader adds to MoreInfo for properties without a column of
// their own, as the expected Department:, Birthday: and Phone (work): lines show.
const VcardLabels kLabels{u"Phone",      u"E-Mail",    u"Address", u"Website",
                          u"Department", u"Job title", u"Role",    u"Birthday",
                          u"Nickname",   u"Name",      u"Note"};

std::string Fixture(const char* name) {
    // CORVANA_VCARD_FIXTURES names the fixture folder. The file is read as raw bytes, so the
    // reader sees its line ends and encodings unchanged. A file that cannot be opened gives an
    // empty string, and the count check then fails.
    std::ifstream file(std::filesystem::path(CORVANA_VCARD_FIXTURES) / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

using Fields = std::vector<std::pair<int, std::u16string>>;

// Lists only non-empty fields, one per line with the column name, so a failed comparison shows
// which fields differ.
std::string Describe(const AddressTexts& texts) {
    std::string out;
    for (int i = 0; i < kTextFieldCount; ++i) {
        if (!texts[i].empty())
            out += ToUtf8(kColumnNames[i]) + "=[" + ToUtf8(texts[i]) + "]\n";
    }
    return out;
}

// Builds the expected entry from pairs and leaves unlisted columns empty, then describes it the
// same way as the imported record.
std::string Describe(const Fields& fields) {
    AddressTexts texts;
    for (const auto& [column, text] : fields)
        texts[column] = text;
    return Describe(texts);
}

// cards holds the expected fields of each card in file order. cardsWithExtras counts the cards
// whose MoreInfo received labelled lines for properties that have no column. In the reader tests,
// plain NOTE text alone does not count.
TEST(VcardFixtures, ImportWithTheRightFields) {
    const struct Case {
        const char* file;
        std::vector<Fields> cards;
        int cardsWithExtras;
    } cases[] = {
        {"phone-2.1.vcf",
         {{{column::FirstName, u"Ay\u015Fe"},
           {column::LastName, u"\u00D6zt\u00FCrk"},
           {column::Address1, u"\u0130stiklal Caddesi 12"},
           {column::Town, u"\u0130stanbul"},
           {column::ZIP, u"34430"},
           {column::Country, u"T\u00FCrkiye"},
           {column::Phone, u"+90 212 555 00 00"},
           {column::Mobile, u"+90 555 123 45 67"},
           {column::EMail, u"ayse@example.com"},
           {column::MoreInfo,
            u"Met at the conference\r\nLikes tea\r\nPhone (work): +90 212 444 00 00"}},
          {{column::FirstName, u"John"},
           {column::LastName, u"Doe"},
           {column::Fax, u"+1 555 0101"},
           {column::Mobile, u"+1 555 0100"},
           {column::EMail, u"john@example.org"}}},
         1},
        {"phone-3.0-groups.vcf",
         {{{column::FirstName, u"Johnny"},
           {column::LastName, u"Appleseed"},
           {column::Company, u"Orchard Ltd"},
           {column::Address1, u"1 Orchard Way"},
           {column::Town, u"Cambridge"},
           {column::StateProvince, u"Cambs"},
           {column::ZIP, u"CB1 1AA"},
           {column::Country, u"United Kingdom"},
           {column::Phone, u"+44 20 7946 0000"},
           {column::Mobile, u"+44 7700 900123"},
           {column::EMail, u"johnny@orchard.example"},
           {column::Website, u"https://orchard.example"},
           {column::MoreInfo,
            u"Department: Research\r\nPhone (Reception): +44 20 7946 0999\r\n"
            u"E-Mail (home): johnny@home.example\r\n"
            u"Address (home): 22 Pippin Lane, CB7 4AA, Ely, United Kingdom\r\n"
            u"Job title: Head of Apples\r\nBirthday: 1970-03-04"}}},
         1},
        {"webmail-3.0.vcf",
         {{{column::FirstName, u"Mar\u00EDa"},
           {column::LastName, u"Garc\u00EDa"},
           {column::Address1, u"Calle Mayor 1, 2\u00BA"},
           {column::Town, u"Madrid"},
           {column::ZIP, u"28013"},
           {column::Country, u"Espa\u00F1a"},
           {column::Mobile, u"+34 600 000 000"},
           {column::EMail, u"maria@mail.example"},
           {column::MoreInfo,
            u"Prefers e-mail, not calls\r\nBirthday in May\r\n"
            u"E-Mail: maria.work@corp.example\r\n"
            u"Address (work): Paseo de la Castellana 100, Planta 3, 28046, Madrid, Madrid, "
            u"Espa\u00F1a\r\nCATEGORIES: Friends,Madrid"}},
          {{column::Company, u"Example Hosting"},
           {column::EMail, u"support@hosting.example"},
           {column::MoreInfo, u"Name: Support Desk"}}},
         2},
        {"mail-4.0.vcf",
         {{{column::FirstName, u"Ada King"},
           {column::LastName, u"Lovelace"},
           {column::Address1, u"12 St James\u2019s Square"},
           {column::Town, u"London"},
           {column::ZIP, u"SW1Y 4JH"},
           {column::Country, u"United Kingdom"},
           {column::Phone, u"+44 20 0000 0001"},
           {column::Fax, u"+44 20 0000 0003"},
           {column::Mobile, u"+44 7700 000002"},
           {column::EMail, u"ada@analytical.example"},
           {column::Website, u"https://ada.example"},
           {column::MoreInfo,
            u"Notes on the Analytical Engine; see \\\\archive\\notes\r\nName: Ada Lovelace\r\n"
            u"E-Mail (work): countess@lovelace.example"}}},
         1},
        {"outlook-2.1.vcf",
         {{{column::FirstName, u"Hans"},
           {column::LastName, u"M\u00FCller"},
           {column::Company, u"Gr\u00FCn & Partner GmbH"},
           {column::Address1, u"Stra\u00DFe des 17. Juni 1"},
           {column::Town, u"M\u00FCnchen"},
           {column::StateProvince, u"Bayern"},
           {column::ZIP, u"80331"},
           {column::Country, u"Deutschland"},
           {column::Phone, u"+49 89 123456"},
           {column::Fax, u"+49 89 123457"},
           {column::Mobile, u"+49 171 2345678"},
           {column::EMail, u"hans.mueller@gruen-partner.example"},
           {column::Website, u"http://www.gruen-partner.example"},
           {column::MoreInfo, u"Department: Vertrieb"}}},
         1},
    };
    for (const auto& c : cases) {
        const VcardImport imported = ReadVcards(Fixture(c.file), kLabels);
        // ASSERT ends the whole test at a wrong card count, before records is indexed by the
        // expected count.
        ASSERT_EQ(imported.records.size(), c.cards.size()) << c.file;
        for (size_t i = 0; i < c.cards.size(); ++i)
            EXPECT_EQ(Describe(imported.records[i]), Describe(c.cards[i])) << c.file << " " << i;
        EXPECT_EQ(imported.cardsWithExtras, c.cardsWithExtras) << c.file;
        // Every fixture closes each card with END:VCARD, so no card may be reported as cut off.
        EXPECT_FALSE(imported.cardWithoutEnd) << c.file;
    }
}

}  // namespace
}  // namespace corvana
