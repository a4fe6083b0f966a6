#include "list/Export.h"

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
            return {u"csv files (*.csv)|*.csv", 430};
        case ExportKind::DatabaseCopy:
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

void AppendCsv(std::string& bytes, const ui::ListView& rows) {
    AppendLine(bytes, kCsvHeader);
    std::u16string line;
    for (int row = 0; row < rows.ItemCount(); ++row) {
        line = rows.ItemText(row, column::ID);
        for (int column = 0; column < kTextFieldCount; ++column) {
            line += u';';
            line += rows.ItemText(row, column);
        }
        AppendLine(bytes, line);
    }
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

}  // namespace

std::string ExportFileBytes(ExportKind kind, const CViewTab& source) {
    const ui::ListView& rows = source.List(CViewTab::kListId);
    std::string bytes;
    bytes.reserve(static_cast<size_t>(rows.ItemCount()) * 160);
    if (kind == ExportKind::AllText || kind == ExportKind::FilteredText) {
        AppendTextListing(bytes, kind == ExportKind::AllText, rows);
    } else if (kind == ExportKind::AllCsv || kind == ExportKind::FilteredCsv) {
        AppendCsv(bytes, rows);
    }
    return bytes;
}

void ExportAddresses(ExportKind kind, const CViewTab& source, std::u16string_view dataFolder,
                     const CTranslation& translation) {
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
    if (CurrentPlatform().PathExists(*path) &&
        ShowMessage(translation, kOverwriteQuestionText, ui::Buttons::YesNo, ui::Icon::Question) !=
            ui::Answer::Yes) {
        return;
    }
    if (kind == ExportKind::DatabaseCopy) {
        CopyDatabase(dataFolder, *path);
    } else {
        WriteExport(*path, bytes);
    }
    ShowMessage(translation, kExportDoneText);
}

}  // namespace corvana
