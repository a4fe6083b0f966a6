/*
 * Checks how CSV column names are matched to the book's fields. FieldOfColumnName maps one name to
 * a field index or to nothing. HeaderFields applies it to a whole record to decide whether the
 * record is a header and which field each column fills. IsOwnCsvHeader accepts only the program's
 * own header, matched exactly, and the last test requires every translated list heading to map
 * back to its own field.
 */
#include "list/CsvColumns.h"

#include <gtest/gtest.h>

#include "list/Export.h"
#include "platform/Text.h"
#include "services/CTranslation.h"
#include "store/AddressRecord.h"
#include "support/ServicesPageHome.h"

namespace corvana {
namespace {

// Stands for no field, so FieldOfColumnName's optional result can be compared through value_or
// with the expected ints.
constexpr int kNone = -1;

// Only the first of a numbered group counts: "Phone 1 - Value" is Phone, but "Phone 2 - Value" is
// nothing. A generic word alone, such as "Home" or "Name", maps to nothing, while "Home Phone"
// maps to Phone.
TEST(CsvColumns, RecognisesTheNamesOfCommonExports) {
    struct Case {
        const char* source;
        std::u16string name;
        int field;
    } cases[] = {
        // Plain English and German names, any case, spaces and punctuation.
        {"English", u"First Name", column::FirstName},
        {"English", u"given name", column::FirstName},
        {"English", u"LAST NAME", column::LastName},
        {"English", u"Family Name", column::LastName},
        {"English", u"Surname", column::LastName},
        {"English", u"Company", column::Company},
        {"English", u"Organisation", column::Company},
        {"English", u"Organization", column::Company},
        {"English", u"Street", column::Address1},
        {"English", u"Address", column::Address1},
        {"English", u"City", column::Town},
        {"English", u"Postal Code", column::ZIP},
        {"English", u"Zip", column::ZIP},
        {"English", u"State", column::StateProvince},
        {"English", u"Country", column::Country},
        {"English", u"E-mail", column::EMail},
        {"English", u"e_mail", column::EMail},
        {"English", u"Phone", column::Phone},
        {"English", u"Mobile", column::Mobile},
        {"English", u"Website", column::Website},
        {"English", u"Notes", column::MoreInfo},
        {"German", u"Vorname", column::FirstName},
        {"German", u"Nachname", column::LastName},
        {"German", u"Firma", column::Company},
        {"German", u"Stra\u00DFe", column::Address1},
        {"German", u"Strasse", column::Address1},
        {"German", u"Ort", column::Town},
        {"German", u"PLZ", column::ZIP},
        {"German", u"Postleitzahl", column::ZIP},
        {"German", u"Bundesland", column::StateProvince},
        {"German", u"Land", column::Country},
        {"German", u"Telefon", column::Phone},
        {"German", u"Handy", column::Mobile},
        {"German", u"E-Mail-Adresse", column::EMail},
        {"German", u"Webseite", column::Website},
        {"German", u"Notizen", column::MoreInfo},
        // Outlook, English and German.
        {"Outlook", u"Business Street", column::Address1},
        {"Outlook", u"Business Street 2", column::Address2},
        {"Outlook", u"Business Postal Code", column::ZIP},
        {"Outlook", u"Business Country/Region", column::Country},
        {"Outlook", u"Home Phone", column::Phone},
        {"Outlook", u"Business Fax", column::Fax},
        {"Outlook", u"Mobile Phone", column::Mobile},
        {"Outlook", u"E-mail Address", column::EMail},
        {"Outlook", u"Web Page", column::Website},
        {"Outlook", u"Stra\u00DFe gesch\u00E4ftlich", column::Address1},
        {"Outlook", u"Stra\u00DFe gesch\u00E4ftlich 2", column::Address2},
        {"Outlook", u"Postleitzahl gesch\u00E4ftlich", column::ZIP},
        {"Outlook", u"Land/Region gesch\u00E4ftlich", column::Country},
        {"Outlook", u"Telefon privat", column::Phone},
        {"Outlook", u"Mobiltelefon", column::Mobile},
        // Thunderbird, English and German.
        {"Thunderbird", u"Primary Email", column::EMail},
        {"Thunderbird", u"Work Phone", column::Phone},
        {"Thunderbird", u"Fax Number", column::Fax},
        {"Thunderbird", u"Mobile Number", column::Mobile},
        {"Thunderbird", u"Home Address", column::Address1},
        {"Thunderbird", u"Home Address 2", column::Address2},
        {"Thunderbird", u"Home ZipCode", column::ZIP},
        {"Thunderbird", u"Work City", column::Town},
        {"Thunderbird", u"Web Page 1", column::Website},
        {"Thunderbird", u"Prim\u00E4re E-Mail-Adresse", column::EMail},
        {"Thunderbird", u"Tel. dienstlich", column::Phone},
        {"Thunderbird", u"Mobil-Tel.-Nr.", column::Mobile},
        {"Thunderbird", u"Privat: Adresse 2", column::Address2},
        {"Thunderbird", u"Privat: PLZ", column::ZIP},
        // Google Contacts.
        {"Google", u"Organization 1 - Name", column::Company},
        {"Google", u"Organization Name", column::Company},
        {"Google", u"E-mail 1 - Value", column::EMail},
        {"Google", u"Phone 1 - Value", column::Phone},
        {"Google", u"Address 1 - Street", column::Address1},
        {"Google", u"Address 1 - Extended Address", column::Address2},
        {"Google", u"Address 1 - City", column::Town},
        {"Google", u"Address 1 - Postal Code", column::ZIP},
        {"Google", u"Address 1 - Region", column::StateProvince},
        {"Google", u"Address 1 - Country", column::Country},
        {"Google", u"Website 1 - Value", column::Website},
        // The program's own header names.
        {"own header", u"eMail", column::EMail},
        {"own header", u"Web", column::Website},
        {"own header", u"MoreInfo", column::MoreInfo},
        {"own header", u"StateProvince", column::StateProvince},
        // Names that say nothing about a field of ours.
        {"none", u"Name", kNone},
        {"none", u"Display Name", kNone},
        {"none", u"Job Title", kNone},
        {"none", u"Birthday", kNone},
        {"none", u"Phone 2 - Value", kNone},
        {"none", u"", kNone},
        {"none", u" - ", kNone},
        {"none", u"Home", kNone},
    };
    // Each failure prints the source and the name, the name converted to UTF-8.
    for (const auto& c : cases) {
        EXPECT_EQ(FieldOfColumnName(c.name).value_or(kNone), c.field)
            << c.source << ": " << ToUtf8(c.name);
    }
}

// HeaderFields gives each column's field, with kNone for an unknown name, or nullopt when the
// record is not a header. A header needs two recognised names, or a single column whose name is
// recognised: {"Smith", "Phone"} has one of two and fails, and {""} is one column but unknown.
TEST(CsvColumns, AHeaderNeedsTwoRecognisedNamesOrOnlyOne) {
    struct Case {
        const char* name;
        std::vector<std::u16string> record;
        std::optional<std::vector<int>> expected;
    } cases[] = {
        {"two names and an unknown",
         {u"Vorname", u"Birthday", u"Ort"},
         std::vector<int>{column::FirstName, kNone, column::Town}},
        {"a single column", {u"E-Mail"}, std::vector<int>{column::EMail}},
        {"one recognised of two", {u"Smith", u"Phone"}, std::nullopt},
        {"a data line", {u"1", u"Ada", u"Lovelace", u"London"}, std::nullopt},
        {"an empty line", {u""}, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HeaderFields(c.record), c.expected) << c.name;
}

// Splits kCsvHeader on ';': the loop takes each piece before a separator, and the last piece is
// added after the loop. The header must match name for name and in count, so one altered name or
// an extra empty column is rejected.
TEST(CsvColumns, OwnHeaderOnlyExactly) {
    std::vector<std::u16string> own;
    std::u16string_view rest = kCsvHeader;
    for (size_t at = rest.find(u';'); at != std::u16string_view::npos; at = rest.find(u';')) {
        own.emplace_back(rest.substr(0, at));
        rest.remove_prefix(at + 1);
    }
    own.emplace_back(rest);
    EXPECT_TRUE(IsOwnCsvHeader(own));
    auto changed = own;
    changed[13] = u"EMail";
    EXPECT_FALSE(IsOwnCsvHeader(changed));
    auto longer = own;
    longer.emplace_back();
    EXPECT_FALSE(IsOwnCsvHeader(longer));
}

class CsvColumnHeadings : public testing::ServicesPageHome {};

// The spreadsheet export writes the list headings of the chosen language; each must lead back to
// its own field in every language of the delivered translation file.
TEST_F(CsvColumnHeadings, EveryLanguagesListHeadingsLeadToTheirFields) {
    // For each language setting the translation is reloaded, and the heading of field f is text 50
    // + 2 * f, e.g. 56 for field 3. Each heading must map back to exactly that field.
    for (const char16_t* language :
         {u"[1033]", u"[1031]", u"[1036]", u"[1034]", u"[1043]", u"[1046]"}) {
        SetSetting(u"Language", language);
        CTranslation translation;
        translation.LoadTranslation();
        for (int field = 0; field < kTextFieldCount; ++field) {
            const std::u16string heading = translation.GetText(50 + 2 * field);
            EXPECT_EQ(FieldOfColumnName(heading).value_or(kNone), field)
                << ToUtf8(language) << " " << ToUtf8(heading);
        }
    }
}

}  // namespace
}  // namespace corvana
