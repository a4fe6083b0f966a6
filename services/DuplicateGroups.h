#pragma once
// Groups of entries that are likely the same person. Two entries belong together when they share
// a key: the same name (case, accents and the order of the words of first and last name do not
// count), the same e-mail address (case and surrounding blanks do not count) or the same phone
// number (phone or mobile, in any writing of it, see PhoneKey). A group is everything connected
// through shared keys, so A and C are one group when A shares a name with B and B a phone with C.
// Empty fields never match.
//
// The keys are made from the bytes the address book stores (Windows-1252), so checking a whole
// book never widens a text.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/TextRows.h"

namespace corvana {

// Why the entries of a group were put together (bits; a group may have several).
enum DuplicateReason : uint8_t {
    kSameName = 1u << 0,
    kSameEMail = 1u << 1,
    kSamePhone = 1u << 2,
};

struct DuplicateGroup {
    std::vector<int32_t> rows;  // row indices of the rows given, ordered by entry number
    uint8_t reasons = 0;        // DuplicateReason bits of the keys that joined them
};

// The name key of an entry: the words of first and last name, each lower-cased and without
// accents ("Müller" -> "muller", "ß" -> "ss", "Œ" -> "oe"), sorted and joined by one blank.
// Anything but letters and digits separates words. Empty when the two fields hold fewer than two
// words: one word alone ("Müller") names too many people to count as the same person.
std::string NameKey(std::string_view firstName, std::string_view lastName);

// The e-mail address without the blanks around it, lower-cased; empty for an empty field.
std::string EMailKey(std::string_view email);

// The phone number as its national digits, so that "+49 30 1234", "0049 (0)30 1234",
// "030/1234" and "030-12.34" are one number:
//  - blanks, dashes, dots, slashes and brackets (and every other non-digit) are dropped;
//  - a number written internationally (a leading "+" or "00") loses that prefix and its country
//    code (one to three digits, told apart by the ITU's table of codes);
//  - then leading zeros (the trunk prefix, also a "(0)" after the country code) are dropped.
// So the country is not compared: the same national number in two countries counts as one,
// which in one person's address book is rare. Empty when fewer than five digits remain (an
// extension or a fragment names no line of its own).
std::string PhoneKey(std::string_view phone);

// The groups of two or more rows among rows (rows of the sixteen columns of the table, as the
// executor's SelectRows gives them; the entry number is column 15). Groups come ordered by their
// lowest entry number.
std::vector<DuplicateGroup> FindDuplicateGroups(const ui::TextRows& rows);
// The same, telling step now and then how far it got (done of total units); nothing when step
// returned false (it then stopped).
using GroupingStep = std::function<bool(uint64_t done, uint64_t total)>;
std::optional<std::vector<DuplicateGroup>> FindDuplicateGroups(const ui::TextRows& rows,
                                                               const GroupingStep& step);

// How many rows whose entry number is firstNewId or above share a group with a row numbered
// below it: after an import, the imported entries that look like duplicates of entries the book
// already held.
size_t CountDuplicatesOfExisting(const ui::TextRows& rows,
                                 const std::vector<DuplicateGroup>& groups, int32_t firstNewId);

// The entry number in column 15 of a row.
int32_t RowEntryId(const ui::TextRows& rows, int row);

}  // namespace corvana
