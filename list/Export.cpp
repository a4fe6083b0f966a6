#include "list/Export.h"

#include "list/VcardFile.h"
#include "list/FileDialogPlace.h"

#include "platform/FileError.h"
#include "platform/Platform.h"
#include "platform/Text.h"
#include "services/Messages.h"

namespace corvana {
namespace {

constexpr int32_t kOverwriteQuestionText = 440;
constexpr int32_t kExportDoneText = 445;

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

void AppendTextListing(std::string& bytes, bool all, const ui::ListView& rows) {
    const std::u16string title =
        all ? u"Tessalynx Corvana Peoplefile - exported all addresses"
            : u"Tessalynx Corvana Peoplefile - exported filtered addresses";
    AppendLine(bytes, title);
    AppendLine(bytes, std::u16string(title.size(), u'=') + u"\n");
    for (int row = 0; row < rows.ItemCount(); ++row) {
        for (int column = 0; column < kTextFieldCount; ++column) {
            AppendLine(bytes, rows.ItemText(row, column));
        }
        AppendLine(bytes, u"\n---\n");
    }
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

void AppendCsv(std::string& bytes, const ui::ListView& rows) {
    AppendLine(bytes, kCsvHeader);
    for (int row = 0; row < rows.ItemCount(); ++row) {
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
        bytes += "\r\n";
    }
}

void AppendSpreadsheetLine(std::string& bytes, const ui::ListView& rows, int row) {
    for (int column = 0; column < kTextFieldCount; ++column) {
        if (column > 0)
            bytes += ',';
        const std::u16string& text =
            row < 0 ? rows.column(column).heading : rows.ItemText(row, column);
        bytes += NeedsCsvQuotes(text, u',') ? ToUtf8(CsvQuoted(text, u',')) : ToUtf8(text);
    }
    bytes += "\r\n";
}

void AppendSpreadsheetCsv(std::string& bytes, const ui::ListView& rows) {
    bytes += "\xEF\xBB\xBF";
    AppendSpreadsheetLine(bytes, rows, -1);
    for (int row = 0; row < rows.ItemCount(); ++row)
        AppendSpreadsheetLine(bytes, rows, row);
}

void WriteExport(const std::u16string& path, const std::string& bytes) {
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
    return !CurrentPlatform().PathExists(path) ||
           ShowMessage(translation, kOverwriteQuestionText, ui::Buttons::YesNo,
                       ui::Icon::Question) == ui::Answer::Yes;
}

// The save dialog offers both versions; the chosen filter decides which one is written.
void ExportVcardFile(const CViewTab& source, const CTranslation& translation) {
    const auto choice = ui::CurrentHost().SaveFileOfType(
        {VcardSaveFilter(translation), FileDialogFolder(),
         translation.GetText(kVcardDefaultNameText), translation.GetText(ExportDialogTitle(ExportKind::AllVcard))});
    if (!choice || choice->path.empty())
        return;
    NoteFileDialogChoice(choice->path);
    if (!MayWrite(choice->path, translation))
        return;
    WriteExport(choice->path, VcardFileBytes(source.List(CViewTab::kListId),
                                             VcardVersionOfFilter(choice->filterIndex)));
    ShowMessage(translation, kExportDoneText);
}

}  // namespace

bool NeedsCsvQuotes(std::u16string_view field, char16_t separator) {
    for (const char16_t c : field) {
        if (c == separator || c == u'"' || c == u'\r' || c == u'\n')
            return true;
    }
    return false;
}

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

bool ExportsAllEntries(ExportKind kind) {
    return kind == ExportKind::AllText || kind == ExportKind::AllCsv ||
           kind == ExportKind::AllVcard || kind == ExportKind::AllSpreadsheetCsv;
}

std::string ExportFileBytes(ExportKind kind, const CViewTab& source) {
    const ui::ListView& rows = source.List(CViewTab::kListId);
    std::string bytes;
    bytes.reserve(static_cast<size_t>(rows.ItemCount()) * 160);
    if (kind == ExportKind::AllText || kind == ExportKind::FilteredText) {
        AppendTextListing(bytes, kind == ExportKind::AllText, rows);
    } else if (kind == ExportKind::AllCsv || kind == ExportKind::FilteredCsv) {
        AppendCsv(bytes, rows);
    } else if (kind == ExportKind::AllSpreadsheetCsv ||
               kind == ExportKind::FilteredSpreadsheetCsv) {
        AppendSpreadsheetCsv(bytes, rows);
    } else if (IsVcard(kind)) {
        bytes = VcardFileBytes(rows, VcardVersion::V4);
    }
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
    if (kind != ExportKind::DatabaseCopy)
        bytes = ExportFileBytes(kind, source);
    ui::Host& host = ui::CurrentHost();
    const int32_t title = ExportDialogTitle(kind);
    const auto path = host.SaveFile({std::u16string(file.filter), FileDialogFolder(),
                                     translation.GetText(file.defaultName),
                                     title != 0 ? translation.GetText(title) : std::u16string()});
    if (!path || path->empty())
        return;
    NoteFileDialogChoice(*path);
    if (!MayWrite(*path, translation))
        return;
    if (kind == ExportKind::DatabaseCopy) {
        CopyDatabase(dataFolder, *path);
    } else {
        WriteExport(*path, bytes);
    }
    ShowMessage(translation, kExportDoneText);
}

}  // namespace corvana
