/*
 * Converts between a server's vCard text and the entry's stored Windows-1252 fields. Reading goes
 * through ReadCardFields and narrows each field. A new card is written by AppendVcard as version
 * 3.0, with a UID line inserted before its end. Merging reads the card again and compares the
 * narrowed fields with the wanted ones. Only when they differ does it hand both to CardEditor,
 * which keeps the card's lines by property index, rewrites or drops those of changed fields and
 * appends lines for fields the card lacked.
 */
#include "list/SyncCard.h"

#include <optional>
#include <random>
#include <vector>

#include "list/VcardReader.h"
#include "list/VcardWriter.h"
#include "platform/Text.h"

namespace corvana {
namespace {

// Each of the kTextFieldCount fields goes through the Windows-1252 narrowing, so comparing two
// results compares the texts as the table would store them.
StoredTexts Narrowed(const AddressTexts& fields) {
    StoredTexts stored;
    for (int i = 0; i < kTextFieldCount; ++i)
        stored[i] = NarrowCp1252(fields[i]);
    return stored;
}

AddressTexts Widened(const StoredTexts& stored) {
    AddressTexts fields;
    for (int i = 0; i < kTextFieldCount; ++i)
        fields[i] = WidenCp1252(stored[i]);
    return fields;
}

// No separator goes before the first part, and empty parts keep their place: {"a","","c"} with ';'
// gives "a;;c".
std::string Joined(const std::vector<std::string>& parts, char separator) {
    std::string out;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i > 0)
            out += separator;
        out += parts[i];
    }
    return out;
}

// Also true for an empty vector; used to drop a structured property whose every component ended up
// empty.
bool AllEmpty(const std::vector<std::string>& parts) {
    for (const auto& part : parts) {
        if (!part.empty())
            return false;
    }
    return true;
}

// The property's group, name and parameters as a content line starts with them. The value is
// written anew in UTF-8 without encoding, so ENCODING and CHARSET are left out.
std::string LinePrefix(const VcardProperty& property) {
    // Example: group "ITEM1", name "TEL" and a TYPE of "cell" give "ITEM1.TEL;TYPE=cell"; a value
    // holding ":" or ";" is put in double quotes so the head still parses.
    std::string prefix = property.group.empty() ? "" : property.group + ".";
    prefix += property.name;
    for (const auto& [name, value] : property.parameters) {
        if (name == "ENCODING" || name == "CHARSET")
            continue;
        const bool quoted = value.find_first_of(":;") != std::string::npos;
        prefix += ";" + name + "=" + (quoted ? "\"" + value + "\"" : value);
    }
    return prefix;
}

// Rewrites the lines of one card: each property line kept, replaced or dropped, new lines added.
class CardEditor {
public:
    // Put indexes m_lines with a property index, so this relies on read.lines holding one line per
    // entry of read.properties, in the same order. m_v4 is set from a VERSION value starting with
    // "4" and picks the parameter style of added TEL and EMAIL lines. The three references must
    // outlive the editor.
    CardEditor(const CardFields& read, const StoredTexts& old, const StoredTexts& wanted)
        : m_read(read), m_old(old), m_wanted(wanted), m_fields(Widened(wanted)) {
        for (const auto& line : read.lines)
            m_lines.emplace_back(line);
        for (const auto& property : read.properties) {
            if (property.name == "VERSION")
                m_v4 = property.value.starts_with("4");
        }
    }

    // Each edit step touches only fields whose narrowed text changed. Kept or rewritten lines are
    // then written in their old order, dropped ones (nullopt) are left out, and added lines follow
    // before the END line, each folded by AppendFoldedLine.
    std::string Edited() {
        EditNames();
        EditCompany();
        EditAddress();
        EditSingle(column::Phone, m_v4 ? "TEL;VALUE=text;TYPE=voice" : "TEL;TYPE=VOICE");
        EditSingle(column::Fax, m_v4 ? "TEL;VALUE=text;TYPE=fax" : "TEL;TYPE=FAX");
        EditSingle(column::Mobile, m_v4 ? "TEL;VALUE=text;TYPE=cell" : "TEL;TYPE=CELL");
        EditSingle(column::EMail, m_v4 ? "EMAIL" : "EMAIL;TYPE=INTERNET");
        EditSingle(column::Website, "URL");
        EditSingle(column::MoreInfo, "NOTE");
        std::string out = "BEGIN:VCARD\r\n";
        for (const auto& line : m_lines) {
            if (line)
                AppendFoldedLine(out, *line);
        }
        for (const auto& line : m_added)
            AppendFoldedLine(out, line);
        out += "END:VCARD\r\n";
        return out;
    }

private:
    // Compares stored forms, so card text that narrows to the same bytes counts as unchanged and
    // keeps the card's own characters.
    bool Changed(int field) const { return m_old[field] != m_wanted[field]; }

    // The website field is escaped with the second argument false; every other field uses true.
    std::string Escaped(int field) const {
        return VcardEscaped(m_fields[field], field != column::Website);
    }

    // Gives the first property with that name, or -1. Names are compared as ParseVcardProperty
    // upper-cased them.
    int IndexOf(std::string_view name) const {
        for (size_t i = 0; i < m_read.properties.size(); ++i) {
            if (m_read.properties[i].name == name)
                return static_cast<int>(i);
        }
        return -1;
    }

    // Sets the value of the property at index (or drops its line for an empty value), or adds a
    // line with the name given when the card has no such property.
    void Put(int index, std::string_view addedName, const std::string& value, bool empty) {
        // An existing line keeps its group and parameters through LinePrefix, and an empty value
        // turns it into nullopt so Edited leaves it out. With no such property and an empty value,
        // nothing is written.
        if (index >= 0) {
            m_lines[index] = empty ? std::nullopt
                                   : std::optional<std::string>(
                                         LinePrefix(m_read.properties[index]) + ":" + value);
        } else if (!empty) {
            m_added.push_back(std::string(addedName) + ":" + value);
        }
    }

    // Pads to at least count components and never shortens: a value "A;B" asked for 5 gives
    // {"A","B","","",""}, and any extra components the card had are kept.
    std::vector<std::string> Components(int index, size_t count) const {
        std::vector<std::string> parts;
        if (index >= 0)
            parts = SplitVcardComponents(m_read.properties[index].value);
        parts.resize(std::max(count, parts.size()));
        return parts;
    }

    // A change to either name rewrites N and FN together. FN is built by VcardFormattedName from
    // all wanted fields.
    void EditNames() {
        if (!Changed(column::FirstName) && !Changed(column::LastName))
            return;
        const int name = IndexOf("N");
        // family; given; additional; prefixes; suffixes
        std::vector<std::string> parts = Components(name, 5);
        if (Changed(column::LastName))
            parts[0] = Escaped(column::LastName);
        if (Changed(column::FirstName)) {
            parts[1] = Escaped(column::FirstName);
            // The card's old additional names are cleared so they are not kept beside the new
            // first name.
            parts[2].clear();
        }
        // N is always written here, even with both names empty, because empty is passed as false.
        Put(name, "N", Joined(parts, ';'), false);
        const std::u16string formatted = VcardFormattedName(m_fields);
        Put(IndexOf("FN"), "FN", VcardEscaped(formatted), false);
    }

    void EditCompany() {
        if (!Changed(column::Company))
            return;
        // read.source gives the index of the property the field was read from; a negative index
        // makes Put add a new ORG line.
        const int index = m_read.source[column::Company];
        std::vector<std::string> parts = Components(index, 1);
        parts[0] = Escaped(column::Company);
        // Only the first ORG component is replaced and further units stay; the line is dropped
        // only when every component ends up empty.
        Put(index, "ORG", Joined(parts, ';'), AllEmpty(parts));
    }

    void EditAddress() {
        // post office box; extended address; street; locality; region; postal code; country
        struct Part {
            int field;
            size_t component;
        };
        // Maps each field to its ADR component: Address1 to street (2), Address2 to extended
        // address (1), then locality, region, postal code and country.
        constexpr Part kParts[] = {{column::Address1, 2}, {column::Address2, 1},
                                   {column::Town, 3},     {column::StateProvince, 4},
                                   {column::ZIP, 5},      {column::Country, 6}};
        bool any = false;
        for (const Part& part : kParts)
            any = any || Changed(part.field);
        if (!any)
            return;
        // All address fields go into the property that Address1 was read from.
        const int index = m_read.source[column::Address1];
        std::vector<std::string> parts = Components(index, 7);
        for (const Part& part : kParts) {
            if (!Changed(part.field))
                continue;
            parts[part.component] = Escaped(part.field);
            // The second line was read as "extended address, post office box".
            if (part.field == column::Address2)
                parts[0].clear();
        }
        Put(index, "ADR", Joined(parts, ';'), AllEmpty(parts));
    }

    // A changed field replaces the value of the property it was read from, or adds a line named
    // addedName; an empty wanted value drops that line.
    void EditSingle(int field, std::string_view addedName) {
        if (Changed(field))
            Put(m_read.source[field], addedName, Escaped(field), m_fields[field].empty());
    }

    const CardFields& m_read;
    const StoredTexts& m_old;
    const StoredTexts& m_wanted;
    AddressTexts m_fields;
    std::vector<std::optional<std::string>> m_lines;
    std::vector<std::string> m_added;
    bool m_v4 = false;
};

}  // namespace

StoredTexts StoredFieldsOfCard(std::string_view card) {
    return Narrowed(ReadCardFields(card).fields);
}

std::string NewCardText(const StoredTexts& texts, std::string_view uid) {
    std::string card;
    // The text from AppendVcard ends with "END:VCARD\r\n", and the insert below relies on that to
    // find its place.
    AppendVcard(card, Widened(texts), VcardVersion::V3);
    constexpr std::string_view kEnd = "END:VCARD\r\n";
    // The UID line goes just before the end: "...FN:A\r\nEND:VCARD\r\n" becomes
    // "...FN:A\r\nUID:x\r\nEND:VCARD\r\n".
    card.insert(card.size() - kEnd.size(), "UID:" + std::string(uid) + "\r\n");
    return card;
}

std::string MergeIntoCard(std::string_view card, const StoredTexts& texts) {
    const CardFields read = ReadCardFields(card);
    const StoredTexts old = Narrowed(read.fields);
    // When every narrowed field already matches, the card is returned byte for byte.
    if (old == texts)
        return std::string(card);
    return CardEditor(read, old, texts).Edited();
}

std::string NewCardUid() {
    std::random_device random;
    unsigned char bytes[16];
    // Four 32-bit draws fill the sixteen bytes, with each word's low byte first.
    for (size_t i = 0; i < sizeof bytes; i += 4) {
        const uint32_t word = random();
        for (size_t j = 0; j < 4; ++j)
            bytes[i + j] = static_cast<unsigned char>(word >> (8 * j));
    }
    // Sets the UUID version nibble to 4 and the top variant bits to binary 10.
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40);
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);
    constexpr char kHex[] = "0123456789abcdef";
    std::string uid;
    for (size_t i = 0; i < sizeof bytes; ++i) {
        // Hyphens before bytes 4, 6, 8 and 10 give the 8-4-4-4-12 layout, 36 characters in all.
        if (i == 4 || i == 6 || i == 8 || i == 10)
            uid += '-';
        uid += kHex[bytes[i] >> 4];
        uid += kHex[bytes[i] & 0xF];
    }
    return uid;
}

}  // namespace corvana
