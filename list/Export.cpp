#include "list/Export.h"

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

std::vector<std::u16string> TextEntries(bool all, const CViewTab& source) {
    const std::u16string title = all ? u"Tessalynx Corvana Peoplefile - exported all addresses"
                                     : u"Tessalynx Corvana Peoplefile - exported filtered addresses";
    std::vector<std::u16string> entries = {title, std::u16string(title.size(), u'=') + u"\n"};
    const ui::ListView& rows = source.List(CViewTab::kListId);
    for (int row = 0; row < rows.ItemCount(); ++row) {
        for (int column = 0; column < kTextFieldCount; ++column) {
            entries.push_back(rows.ItemText(row, column));
        }
        entries.push_back(u"\n---\n");
    }
    return entries;
}

std::vector<std::u16string> CsvEntries(const CViewTab& source) {
    std::vector<std::u16string> entries = {std::u16string(kCsvHeader)};
    const ui::ListView& rows = source.List(CViewTab::kListId);
    for (int row = 0; row < rows.ItemCount(); ++row) {
        std::u16string line = rows.ItemText(row, column::ID);
        for (int column = 0; column < kTextFieldCount; ++column) {
            line += u";" + rows.ItemText(row, column);
        }
        entries.push_back(std::move(line));
    }
    return entries;
}

void WriteExport(const std::u16string& path, const std::vector<std::u16string>& entries) {
    if (!CurrentPlatform().WriteFileAtomically(path, ExportBytes(entries))) {
        throw FileError(FileError::Kind::WriteFailed, path);
    }
}

void CopyDatabase(std::u16string_view dataFolder, const std::u16string& path) {
    if (!CurrentPlatform().CopyFile(DatabaseFilePath(dataFolder), path)) {
        throw FileError(FileError::Kind::WriteFailed, path);
    }
}

}  // namespace

std::vector<std::u16string> ExportEntries(ExportKind kind, const CViewTab& source) {
    switch (kind) {
        case ExportKind::AllText:
        case ExportKind::FilteredText:
            return TextEntries(kind == ExportKind::AllText, source);
        case ExportKind::AllCsv:
        case ExportKind::FilteredCsv:
            return CsvEntries(source);
        case ExportKind::DatabaseCopy:
            break;
    }
    return {};
}

std::string ExportBytes(const std::vector<std::u16string>& entries) {
    std::string bytes;
    for (const auto& entry : entries) {
        for (char16_t c : entry) {
            if (c == u'\n') {
                bytes += "\r\n";
                continue;
            }
            const int byte = Cp1252ByteOf(c);
            bytes += byte < 0 ? '?' : static_cast<char>(byte);
        }
        bytes += "\r\n";
    }
    return bytes;
}

void ExportAddresses(ExportKind kind, const CViewTab& source, std::u16string_view dataFolder,
                     const CTranslation& translation) {
    const KindFile file = FileOf(kind);
    std::vector<std::u16string> entries;
    if (kind != ExportKind::DatabaseCopy) entries = ExportEntries(kind, source);
    ui::Host& host = ui::CurrentHost();
    const auto path = host.SaveFile({std::u16string(file.filter), u"",
                                     translation.GetText(file.defaultName)});
    if (!path || path->empty()) return;
    if (CurrentPlatform().PathExists(*path) &&
        ShowMessage(translation, kOverwriteQuestionText, ui::Buttons::YesNo,
                    ui::Icon::Question) != ui::Answer::Yes) {
        return;
    }
    try {
        if (kind == ExportKind::DatabaseCopy) {
            CopyDatabase(dataFolder, *path);
        } else {
            WriteExport(*path, entries);
        }
    } catch (const FileError& error) {
        host.ShowFileError(error);
        return;
    }
    ShowMessage(translation, kExportDoneText);
}

}  // namespace corvana
