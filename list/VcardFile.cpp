/*
 * Builds the save and open dialogs' vCard filters, writes list rows as vCard bytes, and imports a
 * vCard file into the address book. The import reads the file through the platform, parses it with
 * ReadVcards and then adds the records with AppendEntriesWithProgress, both under one
 * ui::Progress. Once that progress object is gone, it shows a single message for the outcome.
 * Message texts come from the translation by the numeric ids below.
 */
#include "list/VcardFile.h"

#include "list/Import.h"
#include "platform/Platform.h"
#include "services/Messages.h"
#include "services/PowerClass.h"
#include "store/ReplacedCharacters.h"

namespace corvana {
namespace {

constexpr int32_t kSaveFilterV4Text = 1011;
constexpr int32_t kSaveFilterV3Text = 1012;
constexpr int32_t kOpenFilterText = 1014;
constexpr int32_t kImportedCountText = 1015;
constexpr int32_t kExtrasInNotesText = 1016;
constexpr int32_t kNoVcardText = 1017;
constexpr int32_t kCardWithoutEndText = 1018;
constexpr int32_t kImportFailedText = 610;
constexpr int32_t kImportProgressText = 1100;
constexpr int32_t kImportCancelledText = 1101;

// Only the first "%d" is replaced, and a text without one comes back unchanged: "%d cards" with 3
// gives "3 cards".
std::u16string WithNumber(std::u16string text, int number) {
    const size_t placeholder = text.find(u"%d");
    if (placeholder != std::u16string::npos)
        text.replace(placeholder, 2, PowerClass::IntToText(number));
    return text;
}

// The count line always comes first. The extras line and the missing-end line are each added after
// a blank line only when they apply, and only a card without an end turns the icon into a warning.
void ReportImport(const CTranslation& translation, const VcardImport& imported) {
    std::u16string text = WithNumber(translation.GetText(kImportedCountText),
                                     static_cast<int>(imported.records.size()));
    if (imported.cardsWithExtras > 0)
        text +=
            u"\n\n" + WithNumber(translation.GetText(kExtrasInNotesText), imported.cardsWithExtras);
    if (imported.cardWithoutEnd)
        text += u"\n\n" + translation.GetText(kCardWithoutEndText);
    ShowMessageText(translation, text, ui::Buttons::Ok,
                    imported.cardWithoutEnd ? ui::Icon::Exclamation : ui::Icon::None);
}

}  // namespace

std::u16string VcardSaveFilter(const CTranslation& translation) {
    return translation.GetText(kSaveFilterV4Text) + u"|*.vcf|" +
           translation.GetText(kSaveFilterV3Text) + u"|*.vcf";
}

// Index 1 gives vCard 3.0; every other index, including out-of-range ones, gives vCard 4.0.
VcardVersion VcardVersionOfFilter(int filterIndex) {
    return filterIndex == 1 ? VcardVersion::V3 : VcardVersion::V4;
}

std::string VcardFileBytes(const ui::ListView& rows, VcardVersion version) {
    std::string bytes;
    (void)AppendVcardFile(bytes, rows, version, [](int) { return true; });
    return bytes;
}

bool AppendVcardFile(std::string& bytes, const ui::ListView& rows, VcardVersion version,
                     const std::function<bool(int row)>& step) {
    // About 256 bytes per row are reserved on top of what bytes already holds.
    bytes.reserve(bytes.size() + static_cast<size_t>(rows.ItemCount()) * 256);
    // Reused for every row; each of the kTextFieldCount columns is overwritten before a card is
    // appended, so nothing carries over between rows.
    AddressTexts fields;
    for (int row = 0; row < rows.ItemCount(); ++row) {
        // Stopping leaves the cards of the earlier rows in bytes.
        if (!step(row))
            return false;
        for (int column = 0; column < kTextFieldCount; ++column)
            fields[column] = rows.ItemText(row, column);
        AppendVcard(bytes, fields, version);
    }
    return true;
}

std::u16string VcardOpenFilter(const CTranslation& translation) {
    return translation.GetText(kOpenFilterText) + u"|*.vcf;*.vcard;*.VCF";
}

VcardLabels TranslatedVcardLabels(const CTranslation& translation) {
    VcardLabels labels;
    std::u16string* const inOrder[] = {&labels.phone,   &labels.email,      &labels.address,
                                       &labels.website, &labels.department, &labels.jobTitle,
                                       &labels.role,    &labels.birthday,   &labels.nickname,
                                       &labels.name,    &labels.note};
    // The labels take consecutive text ids from 1019 in the order of inOrder, so phone gets 1019
    // and note 1029; reordering the array changes which text each label gets.
    int32_t id = 1019;
    for (std::u16string* label : inOrder)
        *label = translation.GetText(id++);
    return labels;
}

bool ImportVcardFile(const std::u16string& path, std::u16string_view databasePath,
                     const CTranslation& translation) {
    const auto bytes = CurrentPlatform().ReadFile(path);
    if (!bytes) {
        ShowMessage(translation, kImportFailedText);
        return false;
    }
    // One progress window for reading the cards and adding them, each half of the way; the user
    // can stop either, and nothing is added then.
    AppendOutcome outcome = AppendOutcome::Failed;
    std::u16string replaced;
    VcardImport imported;
    {
        // The progress object lives only in this block and is destroyed before any message below
        // is shown.
        ui::Progress progress(translation.GetText(kImportProgressText), true);
        imported = ReadVcards(
            *bytes, TranslatedVcardLabels(translation),
            [&](size_t done, size_t total) { return progress.Step(done, uint64_t{total} * 2); });
        if (!imported.stopped && imported.foundCard) {
            const uint64_t half = imported.records.size();
            outcome = AppendEntriesWithProgress(databasePath, imported.records, progress, half,
                                                half * 2, replaced);
        }
    }
    // A stopped read is reported as cancelled below, even when no card had been found yet.
    if (!imported.stopped && !imported.foundCard) {
        ShowMessage(translation, kNoVcardText, ui::Buttons::Ok, ui::Icon::Exclamation);
        return false;
    }
    if (imported.stopped || outcome == AppendOutcome::Cancelled) {
        ShowMessage(translation, kImportCancelledText);
        return false;
    }
    // Any outcome other than Committed ends here, Failed included.
    if (outcome != AppendOutcome::Committed) {
        ShowMessage(translation, kImportFailedText);
        return false;
    }
    ReportImport(translation, imported);
    ReportReplacedCharacters(translation, replaced);
    return true;
}

}  // namespace corvana
