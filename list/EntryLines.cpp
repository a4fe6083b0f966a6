/*
 * Lays out one entry as lines: the first and last name together, then the address fields bare, and
 * the postal code, the numbers and the notes after their translated labels.
 */
#include "list/EntryLines.h"

namespace corvana {
namespace {

constexpr int32_t kZipLabel = 62;
constexpr int32_t kPhoneLabel = 68;
constexpr int32_t kFaxLabel = 70;
constexpr int32_t kMobileLabel = 72;
constexpr int32_t kMoreInfoLabel = 78;

}  // namespace

std::vector<std::u16string> EntryLines(const AddressTexts& texts, const CTranslation& labels) {
    std::vector<std::u16string> lines;
    auto plain = [&](int column) {
        if (!texts[column].empty())
            lines.push_back(texts[column]);
    };
    // The label is looked up in the translation each time, e.g. a phone of "123" gives the phone
    // label, ": " and "123".
    auto labelled = [&](int column, int32_t label) {
        if (!texts[column].empty())
            lines.push_back(labels.GetText(label) + u": " + texts[column]);
    };
    std::u16string name;
    // The space is added only with a first name, so a lone last name starts without one.
    if (!texts[column::FirstName].empty())
        name = texts[column::FirstName] + u" ";
    name += texts[column::LastName];
    // With both name fields empty no name line is given.
    if (!name.empty())
        lines.push_back(name);
    plain(column::Company);
    plain(column::Address1);
    plain(column::Address2);
    plain(column::Town);
    labelled(column::ZIP, kZipLabel);
    plain(column::StateProvince);
    plain(column::Country);
    labelled(column::Phone, kPhoneLabel);
    labelled(column::Fax, kFaxLabel);
    labelled(column::Mobile, kMobileLabel);
    plain(column::EMail);
    plain(column::Website);
    labelled(column::MoreInfo, kMoreInfoLabel);
    return lines;
}

}  // namespace corvana
