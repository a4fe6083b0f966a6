/*
 * Tests writing edited table fields back into a vCard. StoredFieldsOfCard reads the fields the
 * table stores, MergeIntoCard writes a changed set back into the card's text, and NewCardText
 * builds the card for a new entry. The merge must rewrite only the changed properties in their
 * place and keep lines that no column maps to, such as UID, PHOTO, BDAY and X- properties with
 * quoted parameters. The result must read back to the same fields. kCard holds two phones,
 * addresses and mails of different kinds, so each case shows which one a column maps to.
 */
#include "list/SyncCard.h"

#include <gtest/gtest.h>

#include "list/VcardReader.h"
#include "platform/Text.h"

namespace corvana {
namespace {

const std::string kCard =
    "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:u1\r\nFN:Dr. Ada Lovelace\r\n"
    "N:Lovelace;Ada;;Dr.;\r\nORG:ACME;Research\r\nPHOTO;ENCODING=b;TYPE=JPEG:QUJD\r\n"
    "BDAY:1815-12-10\r\nTEL;TYPE=WORK,VOICE:111\r\nTEL;TYPE=HOME:222\r\nTEL;TYPE=CELL:333\r\n"
    "item1.ADR;TYPE=WORK:;;1 Work St;London;;N1;UK\r\nitem1.X-ABLABEL:Office\r\n"
    "ADR;TYPE=HOME:;;2 Home St;Oxford;;OX1;UK\r\nEMAIL;TYPE=WORK:ada@work.example\r\n"
    "EMAIL;TYPE=HOME:ada@home.example\r\nNOTE:first note\r\nNOTE:second note\r\n"
    "X-SOCIAL;X-P=\"a:b\":kept\r\nEND:VCARD\r\n";

// Cases compare against the merged card's logical lines from VcardLogicalLines rather than its raw
// text lines.
std::vector<std::string> Lines(const std::string& card) {
    return VcardLogicalLines(card);
}

TEST(SyncCard, AnUnchangedEntryLeavesTheCardAsItIs) {
    // Merging the card's own fields back must give the card byte for byte, with its CR LF line
    // ends and property order.
    EXPECT_EQ(MergeIntoCard(kCard, StoredFieldsOfCard(kCard)), kCard);
}

TEST(SyncCard, OnlyTheChangedFieldsAreRewrittenInTheirPlace) {
    // In the cases below, a new first name rebuilds FN from N, and the prefix is dropped from FN.
    // Company replaces only the first ORG component. The town goes to the grouped work address,
    // whose group name comes back upper-cased while its label line stays. Phone maps to the work
    // voice number and Mobile to the cell number, which an empty value removes. Fax adds a new
    // line. MoreInfo replaces only the first NOTE, escaping the comma and writing CR LF as \n.
    struct Case {
        const char* name;
        int field;
        std::string value;
        std::vector<std::string> present;  // logical lines the merged card holds
        std::vector<std::string> absent;   // and lines it no longer holds
    } cases[] = {
        {"first name",
         column::FirstName,
         "Augusta",
         {"N:Lovelace;Augusta;;Dr.;", "FN:Augusta Lovelace"},
         {"FN:Dr. Ada Lovelace"}},
        {"company keeps the department",
         column::Company,
         "Babbage & Co",
         {"ORG:Babbage & Co;Research"},
         {}},
        {"town of the chosen address",
         column::Town,
         "Leeds",
         {"ITEM1.ADR;TYPE=WORK:;;1 Work St;Leeds;;N1;UK",
          "ADR;TYPE=HOME:;;2 Home St;Oxford;;OX1;UK", "item1.X-ABLABEL:Office"},
         {}},
        {"phone of the chosen kind",
         column::Phone,
         "999",
         {"TEL;TYPE=WORK,VOICE:999", "TEL;TYPE=HOME:222"},
         {"TEL;TYPE=WORK,VOICE:111"}},
        {"mobile emptied", column::Mobile, "", {"TEL;TYPE=HOME:222"}, {"TEL;TYPE=CELL:333"}},
        {"fax added", column::Fax, "444", {"TEL;TYPE=FAX:444"}, {}},
        {"e-mail",
         column::EMail,
         "a@b.example",
         {"EMAIL;TYPE=WORK:a@b.example", "EMAIL;TYPE=HOME:ada@home.example"},
         {}},
        {"website added, semicolons kept",
         column::Website,
         "http://x.example/a;b",
         {"URL:http://x.example/a;b"},
         {}},
        {"notes with a line break and a comma",
         column::MoreInfo,
         "one, two\r\nthree",
         {"NOTE:one\\, two\\nthree", "NOTE:second note"},
         {"NOTE:first note"}},
    };
    for (const auto& c : cases) {
        StoredTexts texts = StoredFieldsOfCard(kCard);
        texts[c.field] = c.value;
        const std::string merged = MergeIntoCard(kCard, texts);
        const auto lines = Lines(merged);
        for (const auto& line : c.present)
            EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end())
                << c.name << ": " << line << "\n"
                << merged;
        for (const auto& line : c.absent)
            EXPECT_EQ(std::find(lines.begin(), lines.end(), line), lines.end())
                << c.name << ": " << line;
        for (const char* kept : {"UID:u1", "PHOTO;ENCODING=b;TYPE=JPEG:QUJD", "BDAY:1815-12-10",
                                 "X-SOCIAL;X-P=\"a:b\":kept"})
            EXPECT_NE(std::find(lines.begin(), lines.end(), kept), lines.end())
                << c.name << ": " << kept;
        // The merged card must read back to exactly the texts that were merged into it.
        EXPECT_EQ(StoredFieldsOfCard(merged), texts) << c.name;
    }
}

TEST(SyncCard, AFieldTheTableCannotHoldKeepsTheCardsTextWhileUnchanged) {
    // The name holds letters that the single-byte stored texts cannot hold. The name is not
    // changed, so its N line must survive as it was.
    const std::string card =
        "BEGIN:VCARD\r\nVERSION:4.0\r\nUID:z\r\nFN:\xE7\x8E\x8B \xE5\xB0\x8F\r\n"
        "N:\xE5\xB0\x8F;\xE7\x8E\x8B;;;\r\nEND:VCARD\r\n";
    StoredTexts texts = StoredFieldsOfCard(card);
    texts[column::Town] = "K\xF6ln";
    const std::string merged = MergeIntoCard(card, texts);
    EXPECT_NE(merged.find("N:\xE5\xB0\x8F;\xE7\x8E\x8B;;;"), std::string::npos) << merged;
    // The stored town has one byte per letter. The card gets that letter as a two-byte UTF-8
    // sequence, in the locality component of a new ADR with no parameters.
    EXPECT_NE(merged.find("ADR:;;;K\xC3\xB6ln;;;"), std::string::npos) << merged;
}

TEST(SyncCard, ANewCardReadsBackAsTheEntryWithItsUid) {
    StoredTexts texts;
    texts[column::FirstName] = "J\xFCrgen";
    texts[column::LastName] = "M\xFCller";
    texts[column::Address1] = "Hauptstr. 1";
    texts[column::Address2] = "Hinterhaus";
    texts[column::ZIP] = "10115";
    texts[column::MoreInfo] = "a;b\r\nc";
    const std::string uid = NewCardUid();
    // 36 characters is the length of a UUID in text form, and each call gives a fresh one.
    EXPECT_EQ(uid.size(), 36u);
    EXPECT_NE(uid, NewCardUid());
    const std::string card = NewCardText(texts, uid);
    EXPECT_EQ(ReadCardFields(card).uid, uid);
    // A new card round-trips every text, including the second address line, a semicolon and CR LF
    // in the notes.
    EXPECT_EQ(StoredFieldsOfCard(card), texts);
}

}  // namespace
}  // namespace corvana
