/*
 * Writes the list view's rows to a file the user picks: plain text, semicolon CSV in Windows-1252,
 * comma CSV in UTF-8 with a byte order mark for spreadsheets, vCard, or a copy of the database
 * file. The bytes are built first under a progress window the user can cancel; only then is the
 * save dialog shown, and an existing file is replaced only when the user agrees. vCard asks for
 * the file first because the chosen filter decides the version. Failed writes are thrown as
 * FileError, not reported here.
 */
#include "list/Export.h"

#include <functional>
#include <optional>

#include "list/FileDialogPlace.h"
#include "list/VcardFile.h"

#include "platform/FileError.h"
#include "platform/Platform.h"
#include "platform/Text.h"
#include "services/Messages.h"
#include "ui/Progress.h"

namespace corvana {
namespace {

constexpr int32_t kOverwriteQuestionText = 440;
constexpr int32_t kExportDoneText = 445;
constexpr int32_t kExportProgressText = 1105;
constexpr int32_t kExportCancelledText = 1106;

// The save dialog's filter, and the text id of the file name it proposes, for one kind.
struct KindFile {
    std::u16string_view filter;
    int32_t defaultName;
};

KindFile FileOf(ExportKind kind) {
    switch (kind) {
        case ExportKind::AllText:
        case ExportKind::FilteredText:
            return {u"txt files (*.txt)|*.txt", 425};
        case ExportKind::AllCsv:
        case ExportKind::FilteredCsv:
        case ExportKind::AllSpreadsheetCsv:
        case ExportKind::FilteredSpreadsheetCsv:
            return {u"csv files (*.csv)|*.csv", 430};
        // DatabaseCopy falls through to the sqlite filter; the vCard kinds land here too but never
        // use it, because ExportAddresses sends them to ExportVcardFile first.
        case ExportKind::DatabaseCopy:
        case ExportKind::AllVcard:
        case ExportKind::FilteredVcard:
            break;
    }
    return {u"sqlite files (*.sqlite)|*.sqlite", 435};
}

// Appends text and the line end the entry is written with; "\n" inside becomes CR LF too.
void AppendLine(std::string& bytes, std::u16string_view text) {
    for (char16_t c : text) {
        // ASCII passes through as it is, a newline becomes CR LF, and any other character becomes
        // its Windows-1252 byte, or "?" where Cp1252ByteOf gives a negative value; e.g. "ä"
        // becomes one byte.
        if (c < 0x80 && c != u'\n') {
            bytes += static_cast<char>(c);
        } else if (c == u'\n') {
            bytes += "\r\n";
        } else {
            const int byte = Cp1252ByteOf(c);
            bytes += byte < 0 ? '?' : static_cast<char>(byte);
        }
    }
    bytes += "\r\n";
}

// Called for every row before it is written; false stops the export.
using RowStep = std::function<bool(int row)>;

bool AppendTextListing(std::string& bytes, bool all, const ui::ListView& rows,
                       const RowStep& step) {
    const std::u16string title =
        all ? u"Tessalynx Corvana Peoplefile - exported all addresses"
            : u"Tessalynx Corvana Peoplefile - exported filtered addresses";
    AppendLine(bytes, title);
    // An underline of "=" as many as the title's UTF-16 units; the trailing "\n" gives one CR LF
    // more, so a blank line follows it.
    AppendLine(bytes, std::u16string(title.size(), u'=') + u"\n");
    for (int row = 0; row < rows.ItemCount(); ++row) {
        if (!step(row))
            return false;
        for (int column = 0; column < kTextFieldCount; ++column) {
            // Empty fields still give an empty line, so field positions stay the same from entry
            // to entry.
            AppendLine(bytes, rows.ItemText(row, column));
        }
        // Each "\n" becomes CR LF, so entries are parted by a blank line, "---" and another blank
        // line.
        AppendLine(bytes, u"\n---\n");
    }
    return true;
}

// Appends text as Windows-1252 bytes, "?" where that code page lacks a character; nothing else
// changes (the line breaks of a quoted field stay as stored).
void AppendCp1252(std::string& bytes, std::u16string_view text) {
    for (char16_t c : text) {
        if (c < 0x80) {
            bytes += static_cast<char>(c);
        } else {
            const int byte = Cp1252ByteOf(c);
            bytes += byte < 0 ? '?' : static_cast<char>(byte);
        }
    }
}

// The semicolon CSV: the header, then each row's ID unquoted, followed by each text field after a
// ";", quoted only when it holds ";", a quote or a line break.
bool AppendCsv(std::string& bytes, const ui::ListView& rows, const RowStep& step) {
    AppendLine(bytes, kCsvHeader);
    for (int row = 0; row < rows.ItemCount(); ++row) {
        if (!step(row))
            return false;
        AppendCp1252(bytes, rows.ItemText(row, column::ID));
        for (int column = 0; column < kTextFieldCount; ++column) {
            bytes += ';';
            const std::u16string& text = rows.ItemText(row, column);
            if (NeedsCsvQuotes(text, u';')) {
                AppendCp1252(bytes, CsvQuoted(text, u';'));
            } else {
                AppendCp1252(bytes, text);
            }
        }
        // The row ends with a CR LF written directly; line breaks inside quoted fields stay as
        // stored.
        bytes += "\r\n";
    }
    return true;
}

void AppendSpreadsheetLine(std::string& bytes, const ui::ListView& rows, int row) {
    for (int column = 0; column < kTextFieldCount; ++column) {
        if (column > 0)
            bytes += ',';
        // A row of -1 stands for the header line, made from the column headings, so headings and
        // rows share the quoting.
        const std::u16string& text =
            row < 0 ? rows.column(column).heading : rows.ItemText(row, column);
        bytes += NeedsCsvQuotes(text, u',') ? ToUtf8(CsvQuoted(text, u',')) : ToUtf8(text);
    }
    bytes += "\r\n";
}

bool AppendSpreadsheetCsv(std::string& bytes, const ui::ListView& rows, const RowStep& step) {
    // The UTF-8 byte order mark, so spreadsheet programs read the file as UTF-8.
    bytes += "\xEF\xBB\xBF";
    AppendSpreadsheetLine(bytes, rows, -1);
    for (int row = 0; row < rows.ItemCount(); ++row) {
        if (!step(row))
            return false;
        AppendSpreadsheetLine(bytes, rows, row);
    }
    return true;
}

// The bytes of a text or CSV export; false when step stopped it.
bool BuildExportBytes(ExportKind kind, const ui::ListView& rows, std::string& bytes,
                      const RowStep& step) {
    // About 160 bytes per row are reserved up front; this is only a capacity hint.
    bytes.reserve(static_cast<size_t>(rows.ItemCount()) * 160);
    if (kind == ExportKind::AllText || kind == ExportKind::FilteredText)
        return AppendTextListing(bytes, kind == ExportKind::AllText, rows, step);
    if (kind == ExportKind::AllCsv || kind == ExportKind::FilteredCsv)
        return AppendCsv(bytes, rows, step);
    if (kind == ExportKind::AllSpreadsheetCsv || kind == ExportKind::FilteredSpreadsheetCsv)
        return AppendSpreadsheetCsv(bytes, rows, step);
    // This path always writes vCard 4; ExportBytesWithProgress passes the chosen version itself.
    if (kind == ExportKind::AllVcard || kind == ExportKind::FilteredVcard)
        return AppendVcardFile(bytes, rows, VcardVersion::V4, step);
    // DatabaseCopy builds no bytes and counts as built.
    return true;
}

// BuildExportBytes with a progress window the user can cancel (then nothing is written and the
// user is told so).
std::optional<std::string> ExportBytesWithProgress(ExportKind kind, const ui::ListView& rows,
                                                   VcardVersion version,
                                                   const CTranslation& translation) {
    std::string bytes;
    bool built = false;
    {
        ui::Progress progress(translation.GetText(kExportProgressText), true);
        const auto total = static_cast<uint64_t>(rows.ItemCount());
        const RowStep step = [&](int row) {
            // Called before each row, so for 10 rows the last report is 9 of 10.
            return progress.Step(static_cast<uint64_t>(row), total);
        };
        built = kind == ExportKind::AllVcard || kind == ExportKind::FilteredVcard
                    ? AppendVcardFile(bytes, rows, version, step)
                    : BuildExportBytes(kind, rows, bytes, step);
    }
    if (!built) {
        ShowMessage(translation, kExportCancelledText);
        return std::nullopt;
    }
    return bytes;
}

void WriteExport(const std::u16string& path, const std::string& bytes) {
    // A failed write is thrown rather than returned, so callers must be ready for FileError.
    if (!CurrentPlatform().WriteFileAtomically(path, bytes)) {
        throw FileError(FileError::Kind::WriteFailed, path);
    }
}

void CopyDatabase(std::u16string_view dataFolder, const std::u16string& path) {
    if (!CurrentPlatform().CopyFile(DatabaseFilePath(dataFolder), path)) {
        throw FileError(FileError::Kind::WriteFailed, path);
    }
}

bool IsVcard(ExportKind kind) {
    return kind == ExportKind::AllVcard || kind == ExportKind::FilteredVcard;
}

// False when a file is at path and the user does not want it replaced.
bool MayWrite(const std::u16string& path, const CTranslation& translation) {
    // The question is asked only when the file exists; a path that does not exist yet is written
    // without asking.
    return !CurrentPlatform().PathExists(path) ||
           ShowMessage(translation, kOverwriteQuestionText, ui::Buttons::YesNo,
                       ui::Icon::Question) == ui::Answer::Yes;
}

// The save dialog offers both versions; the chosen filter decides which one is written.
void ExportVcardFile(const CViewTab& source, const CTranslation& translation) {
    // The vCard version comes from the filter the user chose, so here the save dialog comes before
    // any bytes are built.
    const auto choice = ui::CurrentHost().SaveFileOfType(
        {VcardSaveFilter(translation), FileDialogFolder(),
         translation.GetText(kVcardDefaultNameText),
         translation.GetText(ExportDialogTitle(ExportKind::AllVcard))});
    // A cancelled dialog or an empty path ends quietly.
    if (!choice || choice->path.empty())
        return;
    NoteFileDialogChoice(choice->path);
    if (!MayWrite(choice->path, translation))
        return;
    // The kind only selects the vCard branch; both all and filtered exports take every row of the
    // list view.
    const auto bytes =
        ExportBytesWithProgress(ExportKind::AllVcard, source.List(CViewTab::kListId),
                                VcardVersionOfFilter(choice->filterIndex), translation);
    if (!bytes)
        return;
    WriteExport(choice->path, *bytes);
    ShowMessage(translation, kExportDoneText);
}

}  // namespace

bool NeedsCsvQuotes(std::u16string_view field, char16_t separator) {
    // A field holding the separator, a double quote, CR or LF needs quotes.
    for (const char16_t c : field) {
        if (c == separator || c == u'"' || c == u'\r' || c == u'\n')
            return true;
    }
    return false;
}

// Doubles each double quote and wraps the field, e.g. a"b;c becomes "a""b;c"; a field needing no
// quotes comes back unchanged.
std::u16string CsvQuoted(std::u16string_view field, char16_t separator) {
    if (!NeedsCsvQuotes(field, separator))
        return std::u16string(field);
    std::u16string quoted = u"\"";
    for (char16_t c : field) {
        quoted += c;
        if (c == u'"')
            quoted += c;
    }
    return quoted + u'"';
}

// DatabaseCopy and every filtered kind give false.
bool ExportsAllEntries(ExportKind kind) {
    return kind == ExportKind::AllText || kind == ExportKind::AllCsv ||
           kind == ExportKind::AllVcard || kind == ExportKind::AllSpreadsheetCsv;
}

std::string ExportFileBytes(ExportKind kind, const CViewTab& source) {
    std::string bytes;
    (void)BuildExportBytes(kind, source.List(CViewTab::kListId), bytes, [](int) { return true; });
    return bytes;
}

void ExportAddresses(ExportKind kind, const CViewTab& source, std::u16string_view dataFolder,
                     const CTranslation& translation) {
    if (IsVcard(kind)) {
        ExportVcardFile(source, translation);
        return;
    }
    const KindFile file = FileOf(kind);
    std::string bytes;
    // A database copy needs no bytes: the file is copied once the path is chosen.
    if (kind != ExportKind::DatabaseCopy) {
        // The bytes are built before the save dialog, so a cancelled build never asks for a path.
        auto built = ExportBytesWithProgress(kind, source.List(CViewTab::kListId), VcardVersion::V4,
                                             translation);
        if (!built)
            return;
        bytes = std::move(*built);
    }
    ui::Host& host = ui::CurrentHost();
    const int32_t title = ExportDialogTitle(kind);
    // When ExportDialogTitle gives 0 the dialog gets an empty title.
    const auto path = host.SaveFile({std::u16string(file.filter), FileDialogFolder(),
                                     translation.GetText(file.defaultName),
                                     title != 0 ? translation.GetText(title) : std::u16string()});
    if (!path || path->empty())
        return;
    NoteFileDialogChoice(*path);
    if (!MayWrite(*path, translation))
        return;
    if (kind == ExportKind::DatabaseCopy) {
        // The database file is copied as it is on disk, whatever the list view shows.
        CopyDatabase(dataFolder, *path);
    } else {
        WriteExport(*path, bytes);
    }
    ShowMessage(translation, kExportDoneText);
}

}  // namespace corvana
