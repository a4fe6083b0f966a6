/*
 * Shows a summary of a planned CSV import before anything is stored, and returns whether the user
 * chose to import. Confirm builds the dialog on the caller's plan and translation, which are held
 * by reference. OnInitDialog then fills the summary texts, the table of which field each file
 * column goes to, and the first entries. Every visible text comes from the translation by number.
 * Numbers are put into the translated texts by Filled, which replaces "%d" and "%s" in order.
 */
#include "list/CCsvImportPreview.h"

#include <algorithm>

#include "services/PowerClass.h"

namespace corvana {
namespace {

constexpr int32_t kCaptionText = 1030;
constexpr int32_t kSeparatorText = 1031;
constexpr int32_t kSemicolonText = 1032;
constexpr int32_t kCommaText = 1033;
constexpr int32_t kTabText = 1034;
constexpr int32_t kEncodingText = 1035;
constexpr int32_t kUtf8WithBomText = 1036;
constexpr int32_t kUtf8Text = 1037;
constexpr int32_t kWindows1252Text = 1038;
constexpr int32_t kOwnLayoutText = 1039;
constexpr int32_t kNamedLayoutText = 1040;
constexpr int32_t kEntriesText = 1041;
constexpr int32_t kFileColumnHeading = 1042;
constexpr int32_t kFieldHeading = 1043;
constexpr int32_t kToNotesText = 1044;
constexpr int32_t kEntryNumberText = 1045;
constexpr int32_t kImportButtonText = 1046;
constexpr int32_t kColumnNumberText = 1049;
constexpr int32_t kAllNamedLayoutText = 1051;
constexpr int32_t kCancelText = 480;
constexpr int32_t kFirstHeadingText = 50;

// The text with each "%d" or "%s" in turn replaced by the next value.
std::u16string Filled(std::u16string text, const std::vector<std::u16string>& values) {
    // A value written in is not searched again for placeholders, because the search goes on after
    // the value. For example, "%d of %d" with {"3","7"} becomes "3 of %d" after the first value,
    // and the search resumes at position 1, giving "3 of 7".
    size_t from = 0;
    for (const auto& value : values) {
        size_t at = text.find(u'%', from);
        // Other percent signs, such as "%%" or "%x", are stepped over. A "%" at the very end of
        // the text ends the filling.
        while (at != std::u16string::npos && at + 1 < text.size() && text[at + 1] != u'd' &&
               text[at + 1] != u's') {
            at = text.find(u'%', at + 1);
        }
        // Placeholders beyond the values stay as they are. Values beyond the placeholders are
        // dropped.
        if (at == std::u16string::npos || at + 1 >= text.size())
            break;
        text.replace(at, 2, value);
        from = at + value.size();
    }
    return text;
}

std::u16string Number(size_t value) {
    return PowerClass::IntToText(static_cast<int32_t>(value));
}

}  // namespace

CCsvImportPreview::CCsvImportPreview(const CsvImportPlan& plan, const CTranslation& translation)
    : ui::Dialog(Template()), m_plan(plan), m_translation(translation) {}

bool CCsvImportPreview::Confirm(const CsvImportPlan& plan, const CTranslation& translation,
                                ui::Dialog* parent) {
    // The dialog is built on the stack, so the references to plan and translation only have to
    // last for the modal loop. OnInitDialog fills the controls before the window shows.
    CCsvImportPreview preview(plan, translation);
    // Only the Import button counts as consent. Cancel and any other way of closing give false.
    return preview.DoModal(parent) == ui::kIdOk;
}

bool CCsvImportPreview::OnInitDialog() {
    FillTexts();
    FillColumns();
    FillRows();
    return true;
}

void CCsvImportPreview::FillTexts() {
    SetCaption(m_translation.GetText(kCaptionText));
    // Any separator other than ';' or ',' is shown with the tab text.
    const int32_t separator = m_plan.separator == u';'   ? kSemicolonText
                              : m_plan.separator == u',' ? kCommaText
                                                         : kTabText;
    Item(kSeparatorId)
        .SetText(Filled(m_translation.GetText(kSeparatorText), {m_translation.GetText(separator)}));
    // Any encoding other than the two UTF-8 kinds is shown as Windows-1252.
    const int32_t encoding = m_plan.encoding == CsvEncoding::Utf8WithBom ? kUtf8WithBomText
                             : m_plan.encoding == CsvEncoding::Utf8      ? kUtf8Text
                                                                         : kWindows1252Text;
    Item(kEncodingId)
        .SetText(Filled(m_translation.GetText(kEncodingText), {m_translation.GetText(encoding)}));
    if (m_plan.layout == CsvLayout::Own) {
        Item(kLayoutId).SetText(m_translation.GetText(kOwnLayoutText));
    } else {
        // With 5 file columns of which 4 are recognised by name, the named-layout text gets 4 and
        // 5. With all 5 recognised it gets the all-named text with 5 alone. An empty column list
        // counts as all recognised, with 0.
        const auto recognised =
            std::count_if(m_plan.columnFields.begin(), m_plan.columnFields.end(),
                          [](int field) { return field != kUnknownColumn; });
        const size_t count = m_plan.columnFields.size();
        Item(kLayoutId).SetText(
            static_cast<size_t>(recognised) == count
                ? Filled(m_translation.GetText(kAllNamedLayoutText), {Number(count)})
                : Filled(m_translation.GetText(kNamedLayoutText),
                         {Number(static_cast<size_t>(recognised)), Number(count)}));
    }
    Item(kEntriesId)
        .SetText(Filled(m_translation.GetText(kEntriesText), {Number(m_plan.entryCount)}));
    Item(ui::kIdOk).SetText(m_translation.GetText(kImportButtonText));
    Item(ui::kIdCancel).SetText(m_translation.GetText(kCancelText));
}

void CCsvImportPreview::FillColumns() {
    ui::ListView& columns = List(kColumnsId);
    columns.InsertColumn(0, m_translation.GetText(kFileColumnHeading));
    columns.InsertColumn(1, m_translation.GetText(kFieldHeading));
    columns.SetColumnWidth(0, 380);
    columns.SetColumnWidth(1, 380);
    std::vector<std::vector<std::u16string>> rows;
    // Headings of the fields are every second text number from kFirstHeadingText. Field 3, for
    // example, uses text 56. Unrecognised columns show the text for going to the notes.
    const auto fieldName = [&](int field) {
        return field == kUnknownColumn ? m_translation.GetText(kToNotesText)
                                       : m_translation.GetText(kFirstHeadingText + 2 * field);
    };
    if (m_plan.layout == CsvLayout::Own) {
        // In the program's own layout, file column 1 holds the entry number and column n+2 holds
        // field n. Rows are built from that fixed order, not from the file's names.
        rows.push_back({Filled(m_translation.GetText(kColumnNumberText), {Number(1)}),
                        m_translation.GetText(kEntryNumberText)});
        for (int field = 0; field < kTextFieldCount; ++field) {
            rows.push_back({Filled(m_translation.GetText(kColumnNumberText),
                                   {Number(static_cast<size_t>(field) + 2)}),
                            fieldName(field)});
        }
    } else {
        // columnFields is indexed alongside columnNames, so it needs at least as many elements.
        for (size_t i = 0; i < m_plan.columnNames.size(); ++i)
            rows.push_back({m_plan.columnNames[i], fieldName(m_plan.columnFields[i])});
    }
    columns.SetRows(std::move(rows));
}

void CCsvImportPreview::FillRows() {
    ui::ListView& list = List(kRowsId);
    for (int field = 0; field < kTextFieldCount; ++field) {
        list.InsertColumn(field, m_translation.GetText(kFirstHeadingText + 2 * field));
        // The MoreInfo column gets twice the width of the others.
        list.SetColumnWidth(field, field == column::MoreInfo ? 200 : 100);
    }
    // At most kShownEntries entries are shown, however many the plan holds. An empty plan gives an
    // empty list with its headings.
    const size_t shown = std::min(m_plan.entries.size(), static_cast<size_t>(kShownEntries));
    std::vector<std::vector<std::u16string>> rows;
    rows.reserve(shown);
    for (size_t i = 0; i < shown; ++i)
        rows.emplace_back(m_plan.entries[i].begin(), m_plan.entries[i].end());
    list.SetRows(std::move(rows));
}

}  // namespace corvana
