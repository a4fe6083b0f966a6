#pragma once
// Entries from vCard files of versions 2.1, 3.0 and 4.0, as phones, web mail and mail programs
// write them. Every card becomes one entry; what a card holds beyond the fields of an entry is
// added to its notes as "label: value" lines.

#include <string>
#include <string_view>
#include <vector>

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
};

VcardImport ReadVcards(std::string_view bytes, const VcardLabels& labels);

}  // namespace corvana
