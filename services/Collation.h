#pragma once
// The order in which a reader of the chosen language expects names: letters before case and
// accents, so "amsel", "Ärger", "Becker", "Zander" rather than the byte order "Becker",
// "Zander", "amsel", "Ärger". Used for sorting the lists (ColumnSort); searching does not use it.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace corvana {

class Collation {
public:
    // languageId: the translation section's code ("1033", "1031", ...); an unknown code sorts
    // by the language-neutral order.
    explicit Collation(std::u16string_view languageId);
    ~Collation();
    Collation(const Collation&) = delete;
    Collation& operator=(const Collation&) = delete;

    // The locale the order follows ("de", "fr", ...; "" for the neutral order).
    const std::string& locale() const { return m_locale; }

    // The key of an 8-bit (Windows-1252) text: two texts are in order when their keys are in
    // byte order; equal texts (for this order) have equal keys.
    std::string SortKey(std::string_view cell) const;
    // Appends the cell's key to keys; scratch holds the widened text on the way (given by loops
    // over many cells, so that it is allocated once).
    void AppendSortKey(std::string_view cell, std::string& keys) const;
    void AppendSortKey(std::string_view cell, std::string& keys, std::u16string& scratch) const;

private:
    struct Collator;
    std::unique_ptr<Collator> m_collator;
    std::string m_locale;
};

}  // namespace corvana
