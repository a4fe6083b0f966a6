/*
 * Turns vCard text into the address book's field sets. ReadVcards cuts the logical lines into
 * cards at BEGIN:VCARD and END:VCARD, while ReadCardFields keeps only the first card, with its raw
 * lines and the index of the property behind each field. For each card, a CardReader picks one
 * property per field, by preference and by whether the entry is a business. Every other property
 * it does not ignore becomes a "label (description): value" line. Those lines follow the first
 * NOTE in the notes unless the reader was told to keep them out.
 */
#include "list/VcardReader.h"

#include <array>
#include <map>
#include <optional>

#include "list/VcardContentLines.h"

namespace corvana {
namespace {

// Notes built here always separate their lines with CR LF, whatever line ends the file used.
constexpr std::u16string_view kLineBreak = u"\r\n";

// Properties that hold nothing a reader of the entry needs: the card's own bookkeeping, pictures
// and sounds, and labels that repeat what other properties hold.
constexpr std::string_view kIgnoredProperties[] = {"VERSION",
                                                   "PRODID",
                                                   "UID",
                                                   "REV",
                                                   "PHOTO",
                                                   "LOGO",
                                                   "SOUND",
                                                   "KEY",
                                                   "KIND",
                                                   "NAME",
                                                   "SOURCE",
                                                   "PROFILE",
                                                   "MAILER",
                                                   "LABEL",
                                                   "CLASS",
                                                   "AGENT",
                                                   "XML",
                                                   "SORT-STRING",
                                                   "CLIENTPIDMAP",
                                                   "X-ABLABEL",
                                                   "X-ABUID",
                                                   "X-ABSHOWAS",
                                                   "X-ABADR",
                                                   "X-MS-OL-DEFAULT-POSTAL-ADDRESS",
                                                   "X-MS-CARDPICTURE",
                                                   "X-MS-OL-DESIGN",
                                                   "X-MOZILLA-HTML",
                                                   "X-EVOLUTION-FILE-AS"};

bool IsIgnored(std::string_view name) {
    for (std::string_view ignored : kIgnoredProperties) {
        if (ignored == name)
            return true;
    }
    return false;
}

// Trailing spaces and tabs are dropped and only the line's lower-case ASCII letters are raised, so
// upperText must already be upper-case: "end:vcard \t" matches "END:VCARD", a leading space does
// not.
bool IsLine(std::string_view line, std::string_view upperText) {
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t'))
        line.remove_suffix(1);
    if (line.size() != upperText.size())
        return false;
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        const char upper = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
        if (upper != upperText[i])
            return false;
    }
    return true;
}

// Empty parts are skipped, so no separator is doubled or left at an end: {"", "Main St", "",
// "Berlin"} with ", " gives "Main St, Berlin".
std::u16string Joined(const std::vector<std::u16string>& parts, std::u16string_view separator) {
    std::u16string out;
    for (const auto& part : parts) {
        if (part.empty())
            continue;
        if (!out.empty())
            out += separator;
        out += part;
    }
    return out;
}

// A text on one line: its line breaks become ", ".
std::u16string OnOneLine(std::u16string_view text) {
    std::u16string out;
    out.reserve(text.size());
    // CR LF counts as one break, and a lone CR or LF as one each: "a\r\nb\nc" becomes "a, b, c",
    // and "a\n\nb" becomes "a, , b".
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != u'\r' && text[i] != u'\n') {
            out += text[i];
            continue;
        }
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        out += u", ";
    }
    return out;
}

std::u16string Ascii(std::string_view text) {
    return std::u16string(text.begin(), text.end());
}

// Apple's "_$!<Mobile>!$_" is "Mobile"; a label of its own is kept as written.
std::u16string GroupLabelText(std::u16string text) {
    if (text.starts_with(u"_$!<") && text.ends_with(u">!$_"))
        return text.substr(4, text.size() - 8);
    return text;
}

class CardReader {
public:
    // The reader keeps references to properties and labels and hands out pointers into the
    // properties vector, so both must outlive it and the vector must not change while it is used.
    CardReader(const std::vector<VcardProperty>& properties, const VcardLabels& labels,
               bool extrasIntoNotes = true)
        : m_properties(properties), m_labels(labels), m_extrasIntoNotes(extrasIntoNotes) {
        for (const auto& property : properties) {
            // A later VERSION overrides an earlier one; only a value starting "2.1" selects the
            // 2.1 escape rules.
            if (property.name == "VERSION")
                m_version21 = property.value.starts_with("2.1");
            // Labels are stored only for named groups, and a second X-ABLABEL for the same group
            // replaces the first. Each label is decoded with the version seen so far.
            if (property.name == "X-ABLABEL" && !property.group.empty())
                m_groupLabels[property.group] = GroupLabelText(Text(property));
        }
    }

    // The order matters. ReadCompany sets m_business before Best ranks phones, email, URL and
    // addresses. ReadName compares FN with the company and email already read. ComposeNotes runs
    // last because it consumes every extra line collected before it.
    AddressTexts Fields() {
        ReadCompany();
        ReadPhones();
        m_fields[column::EMail] = ChooseOne("EMAIL", m_labels.email, column::EMail);
        m_fields[column::Website] = ChooseOne("URL", m_labels.website, column::Website);
        ReadAddresses();
        ReadName();
        ReadOthers();
        ComposeNotes();
        return m_fields;
    }

    bool HadExtras() const { return !m_extras.empty(); }

    // The position in the card's properties of the property a field came from; -1 for none.
    int SourceOf(int field) const {
        const VcardProperty* source = m_source[field];
        // The pointer difference against the vector's data gives the index, valid because every
        // source pointer was taken from this same vector.
        return source ? static_cast<int>(source - m_properties.data()) : -1;
    }

private:
    std::u16string Text(const VcardProperty& property) const {
        return VcardText(property.value, property, m_version21);
    }

    // Pads with empty strings up to count so callers can index fixed positions: "Doe;John" with
    // count 5 gives {"Doe", "John", "", "", ""}; components beyond count are kept.
    std::vector<std::u16string> Components(const VcardProperty& property, size_t count) const {
        std::vector<std::u16string> components;
        for (const auto& component : SplitVcardComponents(property.value))
            components.push_back(VcardText(component, property, m_version21));
        components.resize(std::max(count, components.size()));
        return components;
    }

    const VcardProperty* First(std::string_view name) const {
        for (const auto& property : m_properties) {
            if (property.name == name)
                return &property;
        }
        return nullptr;
    }

    std::vector<const VcardProperty*> All(std::string_view name) const {
        std::vector<const VcardProperty*> found;
        for (const auto& property : m_properties) {
            if (property.name == name)
                found.push_back(&property);
        }
        return found;
    }

    // The group's own label, else the types that say something ("home", "work", "cell").
    std::u16string Description(const VcardProperty& property) const {
        const auto label = m_groupLabels.find(property.group);
        if (!property.group.empty() && label != m_groupLabels.end())
            return label->second;
        // Types that add nothing are dropped: TYPE=work,voice,pref gives "work".
        std::vector<std::u16string> types;
        for (const auto& type : property.Types()) {
            if (type != "pref" && type != "internet" && type != "voice" && type != "x400")
                types.push_back(Ascii(type));
        }
        return Joined(types, u", ");
    }

    // atFront: the line goes before the others (the name, read last, is shown first).
    void AddExtra(std::u16string_view label, const VcardProperty* described, std::u16string value,
                  bool atFront = false) {
        // An empty value adds no line at all, not even its label.
        if (value.empty())
            return;
        std::u16string line(label);
        const std::u16string description = described ? Description(*described) : u"";
        if (!description.empty())
            line += u" (" + description + u")";
        // Lines read like "Phone (work): +49 30 1234"; the parentheses appear only when there is a
        // description.
        m_extras.insert(atFront ? m_extras.begin() : m_extras.end(), line + u": " + value);
    }

    // The candidate a user would call "the" one: preferred first, then one of the kind the
    // entry is (work for an entry with a company, home otherwise), then the first written.
    const VcardProperty* Best(const std::vector<const VcardProperty*>& candidates) const {
        const VcardProperty* best = nullptr;
        int bestScore = -1;
        // A preferred candidate scores 4 and one of the entry's kind scores 1, so preference
        // outweighs kind: for a home entry, [home, work;pref] picks the second. Ties keep the
        // earlier candidate, and no candidates give null.
        for (const VcardProperty* candidate : candidates) {
            const int score = (candidate->Preferred() ? 4 : 0) +
                              (candidate->HasType(m_business ? "work" : "home") ? 1 : 0);
            if (score > bestScore) {
                best = candidate;
                bestScore = score;
            }
        }
        return best;
    }

    std::u16string ChooseOne(std::string_view name, std::u16string_view label, int field) {
        const auto candidates = All(name);
        const VcardProperty* chosen = Best(candidates);
        // Recorded even when null, so a field without a candidate reports no source.
        m_source[field] = chosen;
        for (const VcardProperty* other : candidates) {
            // Only the chosen value keeps its line breaks; the others are flattened for their note
            // lines.
            if (other != chosen)
                AddExtra(label, other, OnOneLine(Text(*other)));
        }
        return chosen ? Text(*chosen) : u"";
    }

    void ReadCompany() {
        const VcardProperty* organisation = First("ORG");
        if (!organisation)
            return;
        m_source[column::Company] = organisation;
        std::vector<std::u16string> components = Components(*organisation, 1);
        m_fields[column::Company] = components.front();
        // Only a non-empty first component makes the entry a business; without any ORG it stays
        // false.
        m_business = !components.front().empty();
        components.erase(components.begin());
        // The first ORG's remaining components become one department line: "Acme;Sales;EMEA" gives
        // the company "Acme" and the line "Sales, EMEA".
        AddExtra(m_labels.department, nullptr, Joined(components, u", "));
        for (const auto& property : m_properties) {
            if (property.name == "ORG" && &property != organisation)
                AddExtra(m_labels.department, nullptr, Joined(Components(property, 1), u", "));
        }
    }

    enum class PhoneKind { Voice, Fax, Cell, Other };

    PhoneKind KindOf(const VcardProperty& phone) const {
        // Fax is checked before cell, so a TEL typed both fax and cell counts as fax.
        if (phone.HasType("fax"))
            return PhoneKind::Fax;
        const auto label = m_groupLabels.find(phone.group);
        const std::u16string labelText =
            phone.group.empty() || label == m_groupLabels.end() ? u"" : label->second;
        // Cell, by type or by group label, wins over pager, video and textphone on the same
        // number.
        if (phone.HasType("cell") || labelText == u"Mobile" || labelText == u"mobile" ||
            labelText == u"iPhone") {
            return PhoneKind::Cell;
        }
        if (phone.HasType("pager") || phone.HasType("video") || phone.HasType("textphone"))
            return PhoneKind::Other;
        return PhoneKind::Voice;
    }

    void ReadPhones() {
        const auto phones = All("TEL");
        // Indexed by the PhoneKind value, so Voice, Fax and Cell must stay the first three
        // enumerators in this order, matching Phone, Fax and Mobile in kFieldOf.
        std::vector<const VcardProperty*> byKind[3];
        for (const VcardProperty* phone : phones) {
            const PhoneKind kind = KindOf(*phone);
            if (kind != PhoneKind::Other)
                byKind[static_cast<int>(kind)].push_back(phone);
        }
        const VcardProperty* chosen[3] = {Best(byKind[0]), Best(byKind[1]), Best(byKind[2])};
        constexpr int kFieldOf[3] = {column::Phone, column::Fax, column::Mobile};
        for (int kind = 0; kind < 3; ++kind) {
            m_source[kFieldOf[kind]] = chosen[kind];
            if (chosen[kind])
                m_fields[kFieldOf[kind]] = Text(*chosen[kind]);
        }
        for (const VcardProperty* phone : phones) {
            // Every number not chosen, each Other number included, becomes a note line.
            if (phone != chosen[0] && phone != chosen[1] && phone != chosen[2])
                AddExtra(m_labels.phone, phone, OnOneLine(Text(*phone)));
        }
    }

    void ReadAddresses() {
        const auto addresses = All("ADR");
        // Only the chosen address fills the six address fields; without ADR no address field or
        // source is set.
        const VcardProperty* chosen = Best(addresses);
        for (const VcardProperty* address : addresses) {
            // post office box; extended address; street; locality; region; postal code; country
            const std::vector<std::u16string> parts = Components(*address, 7);
            if (address != chosen) {
                // The note line orders the parts as box, street, extended, postal code, locality,
                // region and country: ";;Main St 1;Berlin;;10115;Germany" gives "Main St 1, 10115,
                // Berlin, Germany".
                AddExtra(m_labels.address, address,
                         OnOneLine(Joined(
                             {parts[0], parts[2], parts[1], parts[5], parts[3], parts[4], parts[6]},
                             u", ")));
                continue;
            }
            for (int field : {column::Address1, column::Address2, column::Town,
                              column::StateProvince, column::ZIP, column::Country}) {
                m_source[field] = address;
            }
            m_fields[column::Address1] = parts[2];
            m_fields[column::Address2] = Joined({parts[1], parts[0]}, u", ");
            m_fields[column::Town] = parts[3];
            m_fields[column::StateProvince] = parts[4];
            m_fields[column::ZIP] = parts[5];
            m_fields[column::Country] = parts[6];
        }
    }

    // The names from N; without N, from FN unless that names the company or the address.
    void ReadName() {
        const VcardProperty* formatted = First("FN");
        const std::u16string formattedText = formatted ? Text(*formatted) : u"";
        const VcardProperty* name = First("N");
        // Both name fields point at N, else at FN, even when the FN text is left out below.
        m_source[column::FirstName] = m_source[column::LastName] = name ? name : formatted;
        if (!name) {
            // An FN that only repeats the company or the email is not taken as a person's name.
            if (formattedText.empty() || formattedText == m_fields[column::Company] ||
                formattedText == m_fields[column::EMail]) {
                return;
            }
            // Splits at the last space: "Anna Maria Schmidt" gives "Anna Maria" and "Schmidt"; a
            // single word goes into the last name.
            const size_t space = formattedText.rfind(u' ');
            if (space == std::u16string::npos) {
                m_fields[column::LastName] = formattedText;
            } else {
                m_fields[column::FirstName] = formattedText.substr(0, space);
                m_fields[column::LastName] = formattedText.substr(space + 1);
            }
            return;
        }
        // family; given; additional; prefixes; suffixes
        const std::vector<std::u16string> parts = Components(*name, 5);
        m_fields[column::LastName] = parts[0];
        m_fields[column::FirstName] = Joined({parts[1], parts[2]}, u" ");
        const std::u16string plain =
            Joined({m_fields[column::FirstName], m_fields[column::LastName]}, u" ");
        // FN is kept only when it differs from the plain first and last name and from the company
        // and email.
        const bool formattedSaysMore = !formattedText.empty() && formattedText != plain &&
                                       formattedText != m_fields[column::Company] &&
                                       formattedText != m_fields[column::EMail];
        if (formattedSaysMore) {
            AddExtra(m_labels.name, nullptr, OnOneLine(formattedText), true);
        } else if (!parts[3].empty() || !parts[4].empty()) {
            // Otherwise the prefixes and suffixes wrap the plain name: "Doe;John;;Dr.;Jr." with FN
            // "John Doe" gives "Dr. John Doe Jr.". It goes at the front so that the name line
            // leads the notes.
            AddExtra(m_labels.name, nullptr, Joined({parts[3], plain, parts[4]}, u" "), true);
        }
    }

    std::u16string LabelOf(std::string_view name) const {
        if (name == "TITLE")
            return m_labels.jobTitle;
        if (name == "ROLE")
            return m_labels.role;
        if (name == "BDAY")
            return m_labels.birthday;
        if (name == "NICKNAME")
            return m_labels.nickname;
        // Any other property is labelled by its upper-case name, such as "X-CUSTOM".
        return Ascii(name);
    }

    void ReadOthers() {
        static constexpr std::string_view kFieldProperties[] = {
            "BEGIN", "END", "FN", "N", "ORG", "TEL", "EMAIL", "URL", "ADR", "NOTE"};
        for (const auto& property : m_properties) {
            // Properties in the ignore list or read by another step add nothing here.
            bool handled = IsIgnored(property.name);
            for (std::string_view field : kFieldProperties)
                handled = handled || property.name == field;
            const std::string encoding = property.Parameter("ENCODING");
            // Base64 values, in the four spellings listed, are left out of the notes.
            if (handled || encoding == "b" || encoding == "B" || encoding == "BASE64" ||
                encoding == "base64") {
                continue;
            }
            // Each remaining property becomes one flattened note line, after the phone, email and
            // address lines, in card order.
            AddExtra(LabelOf(property.name), &property, OnOneLine(Text(property)));
        }
    }

    // The first note as it is, then each further note and each "label: value" line.
    void ComposeNotes() {
        const auto notes = All("NOTE");
        if (!notes.empty()) {
            // The first NOTE keeps its own line breaks and fills the notes even when extras are
            // kept out.
            m_fields[column::MoreInfo] = Text(*notes.front());
            m_source[column::MoreInfo] = notes.front();
        }
        // With extras kept out, further NOTEs and every extra line are dropped from the field.
        if (!m_extrasIntoNotes)
            return;
        // Further notes come after all other extra lines.
        for (size_t i = 1; i < notes.size(); ++i)
            AddExtra(m_labels.note, nullptr, Text(*notes[i]));
        for (const auto& extra : m_extras) {
            // A CR LF goes only between parts, so the notes never start with a break.
            if (!m_fields[column::MoreInfo].empty())
                m_fields[column::MoreInfo] += kLineBreak;
            m_fields[column::MoreInfo] += extra;
        }
    }

    const std::vector<VcardProperty>& m_properties;
    const VcardLabels& m_labels;
    bool m_extrasIntoNotes;
    bool m_version21 = false;
    bool m_business = false;
    // Indexed by field column; null where no property fed the field.
    std::array<const VcardProperty*, kTextFieldCount> m_source{};
    std::map<std::string, std::u16string> m_groupLabels;
    AddressTexts m_fields;
    std::vector<std::u16string> m_extras;
};

void AddCard(VcardImport& result, const std::vector<VcardProperty>& card,
             const VcardLabels& labels) {
    CardReader reader(card, labels);
    result.records.push_back(reader.Fields());
    // A card counts when any line went into its notes, including a name line built from FN or from
    // prefixes.
    if (reader.HadExtras())
        ++result.cardsWithExtras;
}

}  // namespace

CardFields ReadCardFields(std::string_view card) {
    CardFields result;
    bool inCard = false;
    // Only the first card is read: a second BEGIN:VCARD or the card's END stops the loop, and
    // lines before the first BEGIN are skipped.
    for (std::string& line : VcardLogicalLines(card)) {
        if (IsLine(line, "BEGIN:VCARD")) {
            if (inCard)
                break;
            inCard = true;
            continue;
        }
        if (!inCard)
            continue;
        if (IsLine(line, "END:VCARD"))
            break;
        VcardProperty property;
        // Lines without a property are dropped from both lists, so properties and lines stay
        // parallel and each source index fits either.
        if (!ParseVcardProperty(line, property))
            continue;
        if (property.name == "UID")
            result.uid = property.value;
        result.properties.push_back(std::move(property));
        result.lines.push_back(std::move(line));
    }
    // The reader keeps a reference to its labels: they must outlive it.
    const VcardLabels noLabels;
    // False keeps extras out of the notes, so the empty labels never reach a field.
    CardReader reader(result.properties, noLabels, false);
    result.fields = reader.Fields();
    for (int field = 0; field < kTextFieldCount; ++field)
        result.source[field] = reader.SourceOf(field);
    return result;
}

VcardImport ReadVcards(std::string_view bytes, const VcardLabels& labels,
                       const std::function<bool(size_t done, size_t total)>& step) {
    VcardImport result;
    std::vector<VcardProperty> card;
    bool inCard = false;
    const std::vector<std::string> lines = VcardLogicalLines(bytes);
    for (size_t index = 0; index < lines.size(); ++index) {
        // step is optional. It is called before every line with the line index and the line count,
        // and false returns at once with the cards read so far and stopped set.
        if (step && !step(index, lines.size())) {
            result.stopped = true;
            return result;
        }
        const std::string& line = lines[index];
        if (IsLine(line, "BEGIN:VCARD")) {
            // A BEGIN inside a card closes the open card as it stands and flags it as cut off.
            if (inCard) {
                AddCard(result, card, labels);
                result.cardWithoutEnd = true;
            }
            inCard = true;
            result.foundCard = true;
            card.clear();
            continue;
        }
        if (!inCard)
            continue;
        if (IsLine(line, "END:VCARD")) {
            // An empty card still becomes a record, with every field empty.
            AddCard(result, card, labels);
            inCard = false;
            continue;
        }
        VcardProperty property;
        if (ParseVcardProperty(line, property))
            card.push_back(std::move(property));
    }
    // Text that ends inside a card still adds that card, flagged as cut off.
    if (inCard) {
        AddCard(result, card, labels);
        result.cardWithoutEnd = true;
    }
    return result;
}

}  // namespace corvana
