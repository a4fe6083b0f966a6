/*
 * Tests ReadVcards, which turns the bytes of a vCard file into address entries, one for each card.
 * Check runs one case: it reads the bytes with fixed labels and compares each record through
 * Describe, so a failure lists the non-empty columns. It also checks the count of cards with
 * extras and whether a card lacked END. Cases cover line ends and folding, escapes, 2.1
 * quoted-printable and charsets, which property fills a column with the rest moved to the notes,
 * broken input, and a round trip through the writer in versions 4 and 3.
 */
#include "list/VcardReader.h"

#include <gtest/gtest.h>

#include "list/VcardWriter.h"
#include "platform/Text.h"

namespace corvana {
namespace {

const VcardLabels kLabels{u"Phone",      u"E-Mail",    u"Address", u"Website",
                          u"Department", u"Job title", u"Role",    u"Birthday",
                          u"Nickname",   u"Name",      u"Note"};

using Fields = std::vector<std::pair<int, std::u16string>>;

// Columns not named stay empty, and a later pair for the same column overwrites an earlier one.
AddressTexts Entry(const Fields& fields) {
    AddressTexts texts;
    for (const auto& [column, text] : fields)
        texts[column] = text;
    return texts;
}

// Puts all fields on one line so the expected and actual texts print side by side.
std::string Describe(const AddressTexts& texts) {
    std::string out;
    for (int i = 0; i < kTextFieldCount; ++i) {
        if (!texts[i].empty())
            out += ToUtf8(kColumnNames[i]) + "=[" + ToUtf8(texts[i]) + "] ";
    }
    return out;
}

struct CardCase {
    const char* name;
    std::string bytes;
    std::vector<Fields> expected;  // one for each card
    // Most cases put nothing labelled into the notes and close every card, so these default to
    // none and false.
    int cardsWithExtras = 0;
    bool cardWithoutEnd = false;
};

void Check(const CardCase& c) {
    const VcardImport imported = ReadVcards(c.bytes, kLabels);
    // Every case holds a BEGIN:VCARD, so foundCard must be set.
    EXPECT_TRUE(imported.foundCard) << c.name;
    ASSERT_EQ(imported.records.size(), c.expected.size()) << c.name;
    for (size_t i = 0; i < c.expected.size(); ++i) {
        EXPECT_EQ(Describe(imported.records[i]), Describe(Entry(c.expected[i])))
            << c.name << ", card " << i;
    }
    EXPECT_EQ(imported.cardsWithExtras, c.cardsWithExtras) << c.name;
    EXPECT_EQ(imported.cardWithoutEnd, c.cardWithoutEnd) << c.name;
}

TEST(VcardReader, LineEndsFoldingAndEscapes) {
    const CardCase cases[] = {
        {"CR LF, folded in the middle of a word and of a UTF-8 letter",
         "BEGIN:VCARD\r\nVERSION:3.0\r\nN:M\xC3\r\n \xBCller;Jo\r\n\thn;;;\r\nEND:VCARD\r\n",
         {{{column::FirstName, u"John"}, {column::LastName, u"M\u00FCller"}}}},
        {"LF only",
         "BEGIN:VCARD\nVERSION:4.0\nFN:Ada Lovelace\nN:Lovelace;Ada\nEND:VCARD\n",
         {{{column::FirstName, u"Ada"}, {column::LastName, u"Lovelace"}}}},
        {"CR only, no final line end",
         "BEGIN:VCARD\rVERSION:4.0\rN:Lovelace;Ada;;;\rNOTE:a\r  b\rEND:VCARD",
         {{{column::FirstName, u"Ada"},
           {column::LastName, u"Lovelace"},
           {column::MoreInfo, u"a b"}}}},
        {"escapes of 3.0 and 4.0",
         "BEGIN:VCARD\r\nVERSION:4.0\r\nN:Smith\\; Jones;Al\\,Bo;;;\r\n"
         "NOTE:one\\ntwo\\Nthree \\\\ \\, \\; \\: \\x01\\x7F \\q \\x41\r\nEND:VCARD\r\n",
         {{{column::FirstName, u"Al,Bo"},
           {column::LastName, u"Smith; Jones"},
           {column::MoreInfo,
            std::u16string(u"one\r\ntwo\r\nthree \\ , ; : \u0001\u007F \\q \\x41")}}}},
        {"lower-case names and parameters, blank lines between cards",
         "begin:vcard\r\n\r\nversion:3.0\r\nn:Doe;Jane\r\ntel;type=cell:123\r\nend:vcard\r\n\r\n",
         {{{column::FirstName, u"Jane"}, {column::LastName, u"Doe"}, {column::Mobile, u"123"}}}},
        {"UTF-8 byte order mark, and bytes that are no UTF-8 read as Windows-1252",
         "\xEF\xBB\xBF"
         "BEGIN:VCARD\r\nVERSION:3.0\r\nN:M\xFCller;\x80\r\nEND:VCARD\r\n",
         {{{column::FirstName, u"\u20AC"}, {column::LastName, u"M\u00FCller"}}}},
    };
    for (const auto& c : cases)
        Check(c);
}

// The version 2.1 cases cover quoted-printable, bare parameters and skipped base64 data.
TEST(VcardReader, Version21QuotedPrintableAndCharsets) {
    const CardCase cases[] = {
        {"quoted-printable UTF-8 with a soft line break and an encoded line break",
         "BEGIN:VCARD\r\nVERSION:2.1\r\n"
         "N;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:M=C3=BCller;J=C3=BC=\r\nrgen;;;\r\n"
         "NOTE;ENCODING=QUOTED-PRINTABLE:first=0D=0Asecond=0Athird =3D 3\r\n"
         "END:VCARD\r\n",
         {{{column::FirstName, u"J\u00FCrgen"},
           {column::LastName, u"M\u00FCller"},
           {column::MoreInfo, u"first\r\nsecond\r\nthird = 3"}}}},
        {"bare parameters and ISO-8859-1",
         "BEGIN:VCARD\r\nVERSION:2.1\r\nN;CHARSET=ISO-8859-1;QUOTED-PRINTABLE:Gro=DF;Ren=E9\r\n"
         "TEL;WORK;VOICE:111\r\nTEL;HOME;VOICE;PREF:222\r\nTEL;CELL:333\r\nTEL;FAX:444\r\n"
         "EMAIL;INTERNET:a@b.c\r\nEND:VCARD\r\n",
         {{{column::FirstName, u"Ren\u00E9"},
           {column::LastName, u"Gro\u00DF"},
           {column::Phone, u"222"},
           {column::Fax, u"444"},
           {column::Mobile, u"333"},
           {column::EMail, u"a@b.c"},
           {column::MoreInfo, u"Phone (work): 111"}}},
         1},
        {"2.1 keeps a backslash that escapes nothing and knows no \\n",
         "BEGIN:VCARD\r\nVERSION:2.1\r\nN:C:\\temp\\;x;;;\r\nNOTE:a\\nb\r\nEND:VCARD\r\n",
         {{{column::LastName, u"C:\\temp;x"}, {column::MoreInfo, u"a\\nb"}}}},
        {"a base64 photo over several lines is skipped",
         "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Doe;Jane\r\nPHOTO;ENCODING=BASE64;JPEG:/9j/4AAQ\r\n"
         "  SkZJRgABAQ\r\nAAAQABAAD\r\n\r\nTEL;CELL:1\r\nEND:VCARD\r\n",
         {{{column::FirstName, u"Jane"}, {column::LastName, u"Doe"}, {column::Mobile, u"1"}}}},
    };
    for (const auto& c : cases)
        Check(c);
}

// An X-ABLabel in the same group names a property's kind: Mobile sends item1 to Mobile, HomePage
// sends item3 to Website, and an unknown label such as Boat goes to the notes under that label.
// With an ORG, the work mail and address are preferred and the home ones go to the notes, with the
// further ORG components as a Department note joined by ", ". Without an ORG, a pref mail wins
// over both work and home.
TEST(VcardReader, ChoosesFieldsAndKeepsTheRestInTheNotes) {
    // The PREF=1 phone takes Phone, and a tel: uri value is kept as written. The middle name joins
    // the first name. FN differs from the name built from N, so it goes to the notes as Name. A PO
    // box fills Address2. UID and PHOTO are dropped, and other properties go in under their
    // labels. Only the first NOTE is unlabelled. FN alone splits into first and last name, a
    // single word becomes a last name, and an FN equal to ORG gives only the company.
    const CardCase cases[] = {
        {"grouped properties with their labels",
         "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Doe;John;;;\r\nFN:John Doe\r\n"
         "item1.TEL:555\r\nitem1.X-ABLabel:_$!<Mobile>!$_\r\n"
         "item2.TEL:777\r\nitem2.X-ABLabel:Boat\r\nTEL;TYPE=HOME:888\r\n"
         "item3.URL:http://a.example\r\nitem3.X-ABLabel:_$!<HomePage>!$_\r\nEND:VCARD\r\n",
         {{{column::FirstName, u"John"},
           {column::LastName, u"Doe"},
           {column::Phone, u"888"},
           {column::Mobile, u"555"},
           {column::Website, u"http://a.example"},
           {column::MoreInfo, u"Phone (Boat): 777"}}},
         1},
        {"a company entry prefers work, a private one home",
         "BEGIN:VCARD\r\nVERSION:3.0\r\nN:A;B\r\nORG:Acme;Sales;East\r\n"
         "EMAIL;TYPE=INTERNET,HOME:home@x\r\nEMAIL;TYPE=INTERNET,WORK:work@x\r\n"
         "ADR;TYPE=HOME:;;Home St 1;Hometown;;111;\r\nADR;TYPE=WORK:;;Work St 2;Worktown;;222;\r\n"
         "END:VCARD\r\n"
         "BEGIN:VCARD\r\nVERSION:3.0\r\nN:C;D\r\n"
         "EMAIL;TYPE=INTERNET,WORK:work@y\r\nEMAIL;TYPE=INTERNET,HOME:home@y\r\n"
         "EMAIL;TYPE=INTERNET,pref:pref@y\r\nEND:VCARD\r\n",
         {{{column::FirstName, u"B"},
           {column::LastName, u"A"},
           {column::Company, u"Acme"},
           {column::Address1, u"Work St 2"},
           {column::Town, u"Worktown"},
           {column::ZIP, u"222"},
           {column::EMail, u"work@x"},
           {column::MoreInfo,
            u"Department: Sales, East\r\nE-Mail (home): home@x\r\n"
            u"Address (home): Home St 1, 111, Hometown"}},
          {{column::FirstName, u"D"},
           {column::LastName, u"C"},
           {column::EMail, u"pref@y"},
           {column::MoreInfo, u"E-Mail (work): work@y\r\nE-Mail (home): home@y"}}},
         2},
        {"4.0 PREF parameter, a pager, a post office box, other properties",
         "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Dr. Ann Bee\r\nN:Bee;Ann;Cee;Dr.;\r\n"
         "TEL;VALUE=uri;TYPE=voice:tel:+1-1\r\nTEL;VALUE=uri;PREF=1;TYPE=\"voice,work\":tel:+1-"
         "2\r\n"
         "TEL;TYPE=pager:99\r\nADR:PO Box 5;;;Town;;;\r\nTITLE:Boss\r\nBDAY:19800102\r\n"
         "X-SKYPE:ann.bee\r\nUID:urn:uuid:1\r\nPHOTO:data:image/png;base64,AAAA\r\n"
         "NOTE:first note\r\nNOTE:second note\r\nEND:VCARD\r\n",
         {{{column::FirstName, u"Ann Cee"},
           {column::LastName, u"Bee"},
           {column::Address2, u"PO Box 5"},
           {column::Town, u"Town"},
           {column::Phone, u"tel:+1-2"},
           {column::MoreInfo,
            u"first note\r\nName: Dr. Ann Bee\r\nPhone: tel:+1-1\r\nPhone (pager): 99\r\n"
            u"Job title: Boss\r\nBirthday: 19800102\r\nX-SKYPE: ann.bee\r\nNote: second note"}}},
         1},
        {"FN without N, N without FN, FN naming only the company",
         "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Mary Ann Smith\r\nEND:VCARD\r\n"
         "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Cher\r\nEND:VCARD\r\n"
         "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Smith;Mary;;;\r\nEND:VCARD\r\n"
         "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Acme Corp\r\nORG:Acme Corp\r\nEND:VCARD\r\n",
         {{{column::FirstName, u"Mary Ann"}, {column::LastName, u"Smith"}},
          {{column::LastName, u"Cher"}},
          {{column::FirstName, u"Mary"}, {column::LastName, u"Smith"}},
          {{column::Company, u"Acme Corp"}}}},
    };
    for (const auto& c : cases)
        Check(c);
}

// A card without END sets cardWithoutEnd, whether the input ends inside it or the next BEGIN cuts
// it off, and what it had is kept. Text outside cards is skipped.
TEST(VcardReader, EmptyCardsMissingEndsAndTextThatIsNoVcard) {
    const CardCase cases[] = {
        {"an empty card is an empty entry",
         "BEGIN:VCARD\r\nEND:VCARD\r\nBEGIN:VCARD\r\nVERSION:4.0\r\nEND:VCARD\r\n",
         {{}, {}}},
        {"the last card without END keeps what it has",
         "BEGIN:VCARD\r\nVERSION:3.0\r\nN:A;B\r\nEND:VCARD\r\nBEGIN:VCARD\r\nVERSION:3.0\r\nN:C;"
         "D\r\n"
         "TEL:1",
         {{{column::FirstName, u"B"}, {column::LastName, u"A"}},
          {{column::FirstName, u"D"}, {column::LastName, u"C"}, {column::Phone, u"1"}}},
         0,
         true},
        {"a card cut off by the next one",
         "BEGIN:VCARD\r\nN:A;B\r\nBEGIN:VCARD\r\nN:C;D\r\nEND:VCARD\r\n",
         {{{column::FirstName, u"B"}, {column::LastName, u"A"}},
          {{column::FirstName, u"D"}, {column::LastName, u"C"}}},
         0,
         true},
        {"text around the cards is ignored",
         "Contacts exported today\r\nBEGIN:VCARD\r\nN:A;B\r\nEND:VCARD\r\ntrailing words\r\n",
         {{{column::FirstName, u"B"}, {column::LastName, u"A"}}}},
    };
    for (const auto& c : cases)
        Check(c);

    // Empty input, CSV text, binary bytes with NULs and an END before any BEGIN all give foundCard
    // false and no records.
    for (const std::string& notVcard :
         {std::string(), std::string("0;FirstName;LastName\r\n1;Ada;Lovelace\r\n"),
          std::string("\x89PNG\r\n\x1A\n\0\0", 10), std::string("END:VCARD\r\nN:A;B\r\n")}) {
        const VcardImport imported = ReadVcards(notVcard, kLabels);
        EXPECT_FALSE(imported.foundCard);
        EXPECT_TRUE(imported.records.empty());
    }
}

TEST(VcardReader, GivesBackEveryFieldTheWriterWroteInBothVersions) {
    // Every Windows-1252 byte 0x01..0xFF as the store widens it, the separators and line
    // breaks of every kind, in every field.
    std::string allBytes;
    for (int byte = 1; byte <= 0xFF; ++byte)
        allBytes += static_cast<char>(byte);
    const std::u16string every = WidenCp1252(allBytes);
    std::vector<AddressTexts> entries;
    // Each field is tested once alone with every byte. Then, because entry keeps that value, it is
    // tested again with the next field holding separators and every line-end form that needs
    // escaping.
    for (int field = 0; field < kTextFieldCount; ++field) {
        AddressTexts entry;
        entry[field] = every;
        entries.push_back(entry);
        entry[(field + 1) % kTextFieldCount] = u" ;,\\ \r\n\r\r\n\n x ";
        entries.push_back(entry);
    }
    // An empty entry, a lone company or mail, spaces at the ends of names, a first name equal to
    // the company, and Address2 with a company holding a semicolon must also read back exactly.
    // This holds although the reader derives names from FN and ORG.
    entries.push_back(AddressTexts{});
    entries.push_back(Entry({{column::Company, u"Only, Company"}}));
    entries.push_back(Entry({{column::EMail, u"only@mail"}}));
    entries.push_back(Entry({{column::FirstName, u"Two  Spaces "}, {column::LastName, u" x"}}));
    entries.push_back(Entry({{column::FirstName, u"Ann"}, {column::Company, u"Ann"}}));
    entries.push_back(Entry({{column::Address2, u"ext"}, {column::Company, u"c;d"}}));
    for (VcardVersion version : {VcardVersion::V4, VcardVersion::V3}) {
        std::string file;
        for (const auto& entry : entries)
            AppendVcard(file, entry, version);
        const VcardImport imported = ReadVcards(file, kLabels);
        ASSERT_EQ(imported.records.size(), entries.size());
        // Round-tripped cards put nothing labelled into the notes, so no card counts as having
        // extras.
        EXPECT_EQ(imported.cardsWithExtras, 0);
        EXPECT_FALSE(imported.cardWithoutEnd);
        for (size_t i = 0; i < entries.size(); ++i)
            EXPECT_EQ(imported.records[i], entries[i]) << "entry " << i;
    }
}

}  // namespace
}  // namespace corvana
