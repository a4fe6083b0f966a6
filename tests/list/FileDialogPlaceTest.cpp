/*
 * Tests where file dialogs open and what they say. FileDialogFolder gives the folder of the last
 * file passed to NoteFileDialogChoice while that folder still exists, and otherwise the home
 * folder. The export and import commands each show a dialog whose title comes from a translation
 * id and whose start folder follows the previous choice. The fixture reads the host's transcript
 * of dialog requests, so each check looks for title= and folder= pieces in the text of the last
 * dialog line.
 */
#include "list/FileDialogPlace.h"

#include <gtest/gtest.h>

#include "list/CViewTab.h"
#include "list/Export.h"
#include "list/Import.h"
#include "platform/Text.h"
#include "support/PageHome.h"

namespace corvana {
namespace {

class FileDialogs : public testing::PageHome {
protected:
    std::u16string home() const { return U16(platform.home()); }
    // The request line of the last file dialog in the transcript.
    std::string LastDialog() {
        // rfind from position 0 matches only lines that start with "dialog ". When no line in this
        // transcript matches, the line found by an earlier call is returned again.
        for (const auto& line : TakeTranscript()) {
            if (line.rfind("dialog ", 0) == 0)
                m_lastDialog = line;
        }
        return m_lastDialog;
    }

    CTranslation translation;

private:
    std::string m_lastDialog;
};

TEST_F(FileDialogs, StartInTheFolderLastUsedElseInTheHomeFolder) {
    EXPECT_EQ(FileDialogFolder(), home());
    const auto chosen = platform.home() / "exports";
    std::filesystem::create_directories(chosen);
    // Only the folder of the chosen file is remembered, so noting exports/list.csv makes exports
    // the start folder.
    NoteFileDialogChoice(U16(chosen / "list.csv"));
    EXPECT_EQ(FileDialogFolder(), U16(chosen));
    // A folder that is gone since gives way to the home folder again.
    std::filesystem::remove_all(chosen);
    EXPECT_EQ(FileDialogFolder(), home());
    // A file at the root gives "/" itself as the folder, not an empty string.
    NoteFileDialogChoice(u"/list.csv");
    EXPECT_EQ(FileDialogFolder(), u"/");
}

TEST_F(FileDialogs, EachSaysWhatItDoesAndTheNextOneStartsWhereTheLastFileWas) {
    translation.LoadTranslation();
    CViewTab list;
    list.m_dataFolder = dataFolder();
    list.Create(nullptr);
    list.SetUp(u"ColumnWidth", u"Sorting1");
    list.FillList(u"", list.m_orderBy);
    const auto target = platform.home() / "out";
    std::filesystem::create_directories(target);

    const struct Case {
        ExportKind kind;
        int32_t title;
    } exports[] = {
        {ExportKind::AllText, 1066},
        {ExportKind::FilteredCsv, 1067},
        {ExportKind::DatabaseCopy, 1068},
    };
    // No choice has been noted in this test yet, so the first export starts in home. Each later
    // one starts in target, where the previous save went.
    std::u16string expectedFolder = home();
    for (const Case& c : exports) {
        // Each kind saves to its own name, copy followed by the enum value, in target. The queued
        // Ok answers the message shown once the export is done.
        host.QueueSave(U16(target / ("copy" + std::to_string(static_cast<int>(c.kind)))));
        host.QueueMessage(ui::Answer::Ok);  // done
        ExportAddresses(c.kind, list, dataFolder(), translation);
        const std::string shown = LastDialog();
        EXPECT_NE(shown.find("title=" + ui::Quoted(translation.GetText(c.title))),
                  std::string::npos)
            << shown;
        EXPECT_NE(shown.find("folder=" + ui::Quoted(expectedFolder)), std::string::npos) << shown;
        expectedFolder = U16(target);
    }

    // The open dialog is cancelled, so the import returns false. The dialog still opened in the
    // folder of the last export.
    host.QueueOpen(std::nullopt);
    EXPECT_FALSE(ImportAddresses(ImportSource::CsvFile, dataFolder(), translation));
    const std::string shown = LastDialog();
    EXPECT_NE(shown.find("title=" + ui::Quoted(translation.GetText(1064))), std::string::npos)
        << shown;
    EXPECT_NE(shown.find("folder=" + ui::Quoted(U16(target))), std::string::npos) << shown;
    EXPECT_EQ(ImportDialogTitle(ImportSource::DatabaseFile), 1065);
    // Each of the five title ids must have a text of its own in the loaded translation, not "---".
    for (int id : {1064, 1065, 1066, 1067, 1068})
        EXPECT_NE(translation.GetText(id), u"---") << id;
}

}  // namespace
}  // namespace corvana
