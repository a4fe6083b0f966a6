#pragma once
// An entry as a card on a synchronised server, and back. A card the server sent is kept whole
// with its entry; an upload writes our fifteen fields into that card in the places they were read
// from, so everything the fields cannot hold (photos, birthdays, further addresses and numbers)
// survives the round trip.

#include <string>
#include <string_view>

#include "store/SyncTable.h"

namespace corvana {

// The entry's texts as the table stores them (Windows-1252; a character it cannot hold becomes
// the nearest it can, as everywhere else).
StoredTexts StoredFieldsOfCard(std::string_view card);

// A new card (vCard 3.0) for the entry, with the UID given.
std::string NewCardText(const StoredTexts& texts, std::string_view uid);

// The card with the entry's texts written into it: only the fields whose stored form differs from
// what the card gives are rewritten (a field the table could not hold as the card had it keeps the
// card's own text while unchanged); every other line stays as it was. The card unchanged when no
// field differs.
std::string MergeIntoCard(std::string_view card, const StoredTexts& texts);

// A fresh UID: a random version-4 UUID in lower-case hex.
std::string NewCardUid();

}  // namespace corvana
