/*
 * Maps each export kind and import source to the text id of its dialog title, and keeps the folder
 * that file dialogs open in. NoteFileDialogChoice stores the folder part of a chosen path under
 * one program value, and FileDialogFolder reads it back, falling back to the home folder from the
 * platform settings.
 */
#include "list/FileDialogPlace.h"

#include "platform/Platform.h"
#include "services/ProgramValues.h"

namespace corvana {
namespace {

constexpr std::u16string_view kLastFolderValue = u"LastFileFolder";

}  // namespace

int32_t ExportDialogTitle(ExportKind kind) {
    switch (kind) {
        case ExportKind::AllText:
        case ExportKind::FilteredText:
            return 1066;
        case ExportKind::AllCsv:
        case ExportKind::FilteredCsv:
            return 1067;
        case ExportKind::DatabaseCopy:
            return 1068;
        case ExportKind::AllVcard:
        case ExportKind::FilteredVcard:
            return 1103;
        case ExportKind::AllSpreadsheetCsv:
        case ExportKind::FilteredSpreadsheetCsv:
            return 1104;
    }
    return 0;
}

int32_t ImportDialogTitle(ImportSource source) {
    switch (source) {
        case ImportSource::CsvFile:
            return 1064;
        case ImportSource::DatabaseFile:
            return 1065;
        case ImportSource::VcardFile:
            return 1102;
    }
    return 1065;
}

std::u16string FileDialogFolder() {
    Platform& platform = CurrentPlatform();
    const std::u16string remembered =
        ProgramValues().ReadRegistryText(CurrentUser, kLastFolderValue);
    // A stored value counts only when it starts with the separator and is still a folder; an
    // empty, relative or since-removed one gives the home folder.
    if (!remembered.empty() && remembered.front() == kPathSeparator &&
        platform.IsFolder(remembered)) {
        return remembered;
    }
    return FromFsPath(platform.settings().home);
}

void NoteFileDialogChoice(std::u16string_view path) {
    const size_t separator = path.rfind(kPathSeparator);
    // A path without any separator has no folder to remember, so the stored value stays as it was.
    if (separator == std::u16string_view::npos)
        return;
    // A file right below the root keeps the root itself.
    const std::u16string_view folder = path.substr(0, separator == 0 ? 1 : separator);
    ProgramValues().WriteRegistryText(kLastFolderValue, folder);
}

}  // namespace corvana
