#pragma once
// Entries from vCard files of versions 2.1, 3.0 and 4.0, as phones, web mail and mail programs
// write them. Every card becomes one entry; what a card holds beyond the fields of an entry is
// added to its notes as "label: value" lines.

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "list/VcardContentLines.h"
#include "store/AddressRecord.h"

namespace corvana {

// The words of the "label: value" lines, in the user's language.
struct VcardLabels {
    std::u16string phone;
    std::u16string email;
    std::u16string address;
    std::u16string website;
    std::u16string department;
    std::u16string jobTitle;
    std::u16string role;
    std::u16string birthday;
    std::u16string nickname;
    std::u16string name;
    std::u16string note;
};

struct VcardImport {
    std::vector<AddressTexts> records;  // one for each card, in file order
    int cardsWithExtras = 0;            // cards whose notes got "label: value" lines
    bool foundCard = false;             // the text holds a BEGIN:VCARD line
    bool cardWithoutEnd = false;        // a card lacks END:VCARD (the text or the next card began)
    bool stopped = false;               // step asked to stop: the records are incomplete
};

// step (when given) hears done of total units of the reading now and then and stops it by
// returning false.
VcardImport ReadVcards(std::string_view bytes, const VcardLabels& labels,
                       const std::function<bool(size_t done, size_t total)>& step = {});

// The first card of the text as one replica of a synchronised book reads it: the fields alone,
// without "label: value" lines (what the fields cannot hold stays in the card kept with the
// entry), and where each field came from, so that a change can be written back in its place.
struct CardFields {
    AddressTexts fields;
    std::string uid;                          // the UID property's value, or empty
    std::vector<VcardProperty> properties;    // the card's properties in order
    std::vector<std::string> lines;           // the logical line of each property
    std::array<int, kTextFieldCount> source;  // index into properties, or -1 for none
};
CardFields ReadCardFields(std::string_view card);

}  // namespace corvana
