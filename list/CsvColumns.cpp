/*
 * Maps the header row of a CSV file to address fields. Each header cell is folded (lower case,
 * Latin-1 accents dropped, ß as "ss", spaces and punctuation removed) and looked up in a table
 * built once from kNames. If that fails, it is shortened by one qualifier word at a time, from
 * either end, and looked up again. A trailing "2" on a name that gives the first address line
 * makes it the second line. HeaderFields applies this to a whole row and decides whether the row
 * counts as a header at all, while IsOwnCsvHeader checks for this program's own header text
 * exactly.
 */
#include "list/CsvColumns.h"

#include <algorithm>
#include <array>
#include <unordered_map>

#include "list/Export.h"
#include "store/AddressRecord.h"

namespace corvana {
namespace {

// One row of the name table: a folded column name and the field index (a column:: constant) it
// stands for. All names are string literals, so the views that NameTable keeps from them stay
// valid for the program's run.
struct NameField {
    std::u16string_view name;  // folded (FoldName)
    int field;
};

// Folded names, field by field: this program's own column and header names, its list headings in
// its six languages, and the names of common exports (mail programs, web and desktop address
// books, spreadsheet templates), with their qualifiers ("home", "business", ...) stripped.
constexpr NameField kNames[] = {
    // First name.
    {u"firstname", column::FirstName},
    {u"first", column::FirstName},
    {u"givenname", column::FirstName},
    {u"forename", column::FirstName},
    {u"vorname", column::FirstName},
    {u"prenom", column::FirstName},
    {u"nombre", column::FirstName},
    {u"voornaam", column::FirstName},
    {u"nome", column::FirstName},
    {u"primeironome", column::FirstName},
    // Last name.
    {u"lastname", column::LastName},
    {u"last", column::LastName},
    {u"surname", column::LastName},
    {u"familyname", column::LastName},
    {u"nachname", column::LastName},
    {u"familienname", column::LastName},
    {u"zuname", column::LastName},
    {u"nom", column::LastName},
    {u"nomdefamille", column::LastName},
    {u"apellidos", column::LastName},
    {u"apellido", column::LastName},
    {u"achternaam", column::LastName},
    {u"sobrenome", column::LastName},
    // Company.
    {u"company", column::Company},
    {u"companyname", column::Company},
    {u"organisation", column::Company},
    {u"organization", column::Company},
    {u"organisationname", column::Company},
    {u"organizationname", column::Company},
    {u"organization1name", column::Company},
    {u"organisation1name", column::Company},
    {u"firma", column::Company},
    {u"unternehmen", column::Company},
    {u"organisationen", column::Company},
    {u"societe", column::Company},
    {u"entreprise", column::Company},
    {u"empresa", column::Company},
    {u"bedrijf", column::Company},
    // First address line.
    {u"address", column::Address1},
    {u"address1", column::Address1},
    {u"addressline1", column::Address1},
    {u"street", column::Address1},
    {u"streetaddress", column::Address1},
    {u"street1", column::Address1},
    {u"adresse", column::Address1},
    {u"adresse1", column::Address1},
    {u"adresszeile1", column::Address1},
    {u"strasse", column::Address1},
    {u"strassehausnummer", column::Address1},
    {u"anschrift", column::Address1},
    {u"adresseligne1", column::Address1},
    {u"rue", column::Address1},
    {u"direccion", column::Address1},
    {u"direccion1", column::Address1},
    {u"calle", column::Address1},
    {u"adres", column::Address1},
    {u"adresregel1", column::Address1},
    {u"straat", column::Address1},
    {u"endereco", column::Address1},
    {u"endereco1", column::Address1},
    {u"rua", column::Address1},
    // Second address line.
    {u"address2", column::Address2},
    {u"addressline2", column::Address2},
    {u"street2", column::Address2},
    {u"extendedaddress", column::Address2},
    {u"adresse2", column::Address2},
    {u"adresszeile2", column::Address2},
    {u"adresszusatz", column::Address2},
    {u"adresseligne2", column::Address2},
    {u"direccion2", column::Address2},
    {u"adresregel2", column::Address2},
    {u"endereco2", column::Address2},
    // Town.
    {u"town", column::Town},
    {u"city", column::Town},
    {u"locality", column::Town},
    {u"ort", column::Town},
    {u"stadt", column::Town},
    {u"wohnort", column::Town},
    {u"ville", column::Town},
    {u"localite", column::Town},
    {u"localidad", column::Town},
    {u"ciudad", column::Town},
    {u"plaats", column::Town},
    {u"woonplaats", column::Town},
    {u"stad", column::Town},
    {u"cidade", column::Town},
    // Postal code.
    {u"zip", column::ZIP},
    {u"zipcode", column::ZIP},
    {u"postalcode", column::ZIP},
    {u"postcode", column::ZIP},
    {u"plz", column::ZIP},
    {u"postleitzahl", column::ZIP},
    {u"codepostal", column::ZIP},
    {u"codigopostal", column::ZIP},
    {u"cep", column::ZIP},
    // State or province.
    {u"stateprovince", column::StateProvince},
    {u"state", column::StateProvince},
    {u"province", column::StateProvince},
    {u"region", column::StateProvince},
    {u"county", column::StateProvince},
    {u"bundesland", column::StateProvince},
    {u"bundeslandprovinz", column::StateProvince},
    {u"kanton", column::StateProvince},
    {u"etatprovince", column::StateProvince},
    {u"etat", column::StateProvince},
    {u"provinciaestado", column::StateProvince},
    {u"provincia", column::StateProvince},
    {u"provinciestaat", column::StateProvince},
    {u"provincie", column::StateProvince},
    {u"estadoprovincia", column::StateProvince},
    {u"estado", column::StateProvince},
    // Country.
    {u"country", column::Country},
    {u"countryregion", column::Country},
    {u"land", column::Country},
    {u"landregion", column::Country},
    {u"staat", column::Country},
    {u"pays", column::Country},
    {u"pais", column::Country},
    // Phone.
    {u"phone", column::Phone},
    {u"telephone", column::Phone},
    {u"phonenumber", column::Phone},
    {u"tel", column::Phone},
    {u"telefon", column::Phone},
    {u"telefonnummer", column::Phone},
    {u"telefono", column::Phone},
    {u"telefoon", column::Phone},
    {u"telefone", column::Phone},
    // Fax.
    {u"fax", column::Fax},
    {u"faxnumber", column::Fax},
    {u"telefax", column::Fax},
    {u"faxnummer", column::Fax},
    // Mobile.
    {u"mobile", column::Mobile},
    {u"mobilephone", column::Mobile},
    {u"mobilenumber", column::Mobile},
    {u"cell", column::Mobile},
    {u"cellphone", column::Mobile},
    {u"cellular", column::Mobile},
    {u"mobil", column::Mobile},
    {u"mobiltelefon", column::Mobile},
    {u"mobiltelnr", column::Mobile},
    {u"mobilnummer", column::Mobile},
    {u"handy", column::Mobile},
    {u"portable", column::Mobile},
    {u"telephoneportable", column::Mobile},
    {u"movil", column::Mobile},
    {u"mobiel", column::Mobile},
    {u"celular", column::Mobile},
    // E-mail.
    {u"email", column::EMail},
    {u"emailaddress", column::EMail},
    {u"mail", column::EMail},
    {u"emailadresse", column::EMail},
    {u"courriel", column::EMail},
    {u"correoelectronico", column::EMail},
    {u"correo", column::EMail},
    {u"emailadres", column::EMail},
    // Website.
    {u"website", column::Website},
    {u"web", column::Website},
    {u"webpage", column::Website},
    {u"url", column::Website},
    {u"homepage", column::Website},
    {u"webseite", column::Website},
    {u"internetseite", column::Website},
    {u"siteweb", column::Website},
    {u"sitioweb", column::Website},
    {u"paginaweb", column::Website},
    {u"site", column::Website},
    // Notes.
    {u"moreinfo", column::MoreInfo},
    {u"notes", column::MoreInfo},
    {u"note", column::MoreInfo},
    {u"comments", column::MoreInfo},
    {u"comment", column::MoreInfo},
    {u"remarks", column::MoreInfo},
    {u"notizen", column::MoreInfo},
    {u"notiz", column::MoreInfo},
    {u"bemerkungen", column::MoreInfo},
    {u"bemerkung", column::MoreInfo},
    {u"anmerkungen", column::MoreInfo},
    {u"remarques", column::MoreInfo},
    {u"notas", column::MoreInfo},
    {u"opmerkingen", column::MoreInfo},
    {u"notities", column::MoreInfo},
    {u"observacoes", column::MoreInfo},
};

// Words that say which of several addresses or numbers a column holds ("Home City", "Ort
// geschäftlich", "Address 1 - Street", "E-mail 1 - Value"); stripped from either end.
constexpr std::u16string_view kQualifiers[] = {
    u"home",    u"work",      u"business", u"private",  u"personal",   u"other",
    u"primary", u"secondary", u"main",     u"privat",   u"dienstlich", u"geschaftlich",
    u"primare", u"sekundare", u"weitere",  u"address1", u"value",      u"1",
};

// Lower case without accents, spaces and punctuation: "Straße geschäftlich" ->
// "strassegeschaftlich".
std::u16string FoldName(std::u16string_view name) {
    // Latin-1 letters U+00C0..U+00FF as plain letters; "" where the character is no letter.
    static constexpr std::u16string_view kLatin1 =
        u"aaaaaaaceeeeiiii"
        u"dnooooo_ouuuuyts"
        u"aaaaaaaceeeeiiii"
        u"dnooooo_ouuuuyty";
    // Each char16_t is looked at on its own, so characters beyond U+00FF and both halves of any
    // surrogate pair are dropped, as are spaces, hyphens and other punctuation; ß grows to two
    // letters, so the reserve is only a first size.
    std::u16string folded;
    folded.reserve(name.size());
    for (char16_t c : name) {
        // ASCII capitals are lowered by their fixed offset from 'a'; digits stay, so "Address 1"
        // folds to "address1".
        if (c >= u'A' && c <= u'Z') {
            folded += static_cast<char16_t>(c - u'A' + u'a');
        } else if ((c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9')) {
            folded += c;
        } else if (c == u'\u00DF') {
            folded += u"ss";
        } else if (c >= 0xC0 && c <= 0xFF && kLatin1[c - 0xC0] != u'_') {
            folded += kLatin1[c - 0xC0];
        }
    }
    return folded;
}

// Built on the first call and kept afterwards; C++ runs that first initialisation once even when
// several threads call at the same time. emplace keeps the first field when a name appears twice
// in kNames.
const std::unordered_map<std::u16string_view, int>& NameTable() {
    static const auto table = [] {
        std::unordered_map<std::u16string_view, int> names;
        for (const NameField& entry : kNames)
            names.emplace(entry.name, entry.field);
        return names;
    }();
    return table;
}

// Exact match of the whole folded name only; qualifiers are removed by FieldOfFolded before it
// calls here again.
std::optional<int> Lookup(std::u16string_view folded) {
    const auto& table = NameTable();
    const auto found = table.find(folded);
    if (found == table.end())
        return std::nullopt;
    return found->second;
}

// The name without one qualifier at its start or end, or nothing when it has none.
std::optional<std::u16string_view> StripQualifier(std::u16string_view name) {
    // Qualifiers are tried in kQualifiers order, and the first one found at either end is removed,
    // checking the start before the end. A qualifier as long as the name or longer is skipped, so
    // the result is never empty. Example: "email1value" loses "value" on this call and "1" on the
    // next.
    for (const std::u16string_view qualifier : kQualifiers) {
        if (name.size() <= qualifier.size())
            continue;
        if (name.starts_with(qualifier))
            return name.substr(qualifier.size());
        if (name.ends_with(qualifier))
            return name.substr(0, name.size() - qualifier.size());
    }
    return std::nullopt;
}

// Looks the name up as it is, then again after each stripped qualifier, until one matches or
// nothing more can be stripped. Example: "address1street" (from "Address 1 - Street") fails, loses
// "address1", and then matches "street", giving Address1.
std::optional<int> FieldOfFolded(std::u16string_view folded) {
    for (std::optional<std::u16string_view> name = folded; name; name = StripQualifier(*name)) {
        if (const auto field = Lookup(*name))
            return field;
    }
    return std::nullopt;
}

}  // namespace

std::optional<int> FieldOfColumnName(std::u16string_view name) {
    const std::u16string folded = FoldName(name);
    // A name made only of spaces, punctuation or characters outside Latin-1 folds to nothing and
    // maps to no field.
    if (folded.empty())
        return std::nullopt;
    if (const auto field = FieldOfFolded(folded))
        return field;
    // "Business Street 2", "Straße geschäftlich 2": the second line of an address.
    if (folded.ends_with(u'2') && FieldOfFolded(folded.substr(0, folded.size() - 1)) ==
                                      std::optional<int>(column::Address1)) {
        // Example: "Straße geschäftlich 2" folds to "strassegeschaftlich2", which neither lookup
        // nor stripping matches, because the "2" keeps the qualifier from the end. Without the "2"
        // it strips to "strasse", which is Address1, so the column becomes the second line. A
        // trailing "2" on any other field, as in "phone2", gives no field.
        return column::Address2;
    }
    return std::nullopt;
}

// True only for a row that has exactly kColumnCount cells and that, joined with ';', equals
// kCsvHeader character for character; a header differing in case, spacing or order fails here,
// though HeaderFields may still map it.
bool IsOwnCsvHeader(const std::vector<std::u16string>& record) {
    if (record.size() != static_cast<size_t>(kColumnCount))
        return false;
    std::u16string joined = record.front();
    for (size_t i = 1; i < record.size(); ++i)
        joined += u';' + record[i];
    return joined == kCsvHeader;
}

// One entry per cell, in the row's order: its field, or -1 when no lookup matches the name. Two
// cells may give the same field.
std::optional<std::vector<int>> HeaderFields(const std::vector<std::u16string>& record) {
    std::vector<int> fields;
    fields.reserve(record.size());
    int recognised = 0;
    for (const auto& name : record) {
        const auto field = FieldOfColumnName(name);
        fields.push_back(field.value_or(-1));
        recognised += field ? 1 : 0;
    }
    // The row counts as a header when at least two cells are recognised, or when it has a single
    // cell and that cell is recognised. Otherwise the result is nothing, even if one cell of a
    // longer row matched. Example: "Name;City;Tel" gives {-1, Town, Phone}, with two recognised.
    if (recognised >= 2 || (recognised == 1 && record.size() == 1))
        return fields;
    return std::nullopt;
}

}  // namespace corvana
