// Crash consistency of every operation that writes the user's files: killed at any point, it
// leaves the state before or the state after, never a torn file, a mix or a lost entry.

#include <gtest/gtest.h>

#include "CrashSweep.h"
#include "StateChecks.h"
#include "app/COptions.h"
#include "list/CViewTab.h"
#include "list/Export.h"
#include "list/Import.h"
#include "platform/Text.h"
#include "services/OptionsFlags.h"
#include "store/CSearchAddEditTab.h"
#include "store/DatabaseCrypto.h"
#include "store/DatabaseCryptoChunks.h"
#include "store/DatabaseCryptoCost.h"
#include "store/DatabaseCryptoKey.h"
#include "store/SQLite3PowerClass.h"
#include "support/PageHome.h"

namespace corvana {
namespace {

namespace fs = std::filesystem;
using crash::StateCheck;
using crash::SweepResult;

// SetUp adds this many entries with IDs from 1; the removal test selects the last of them.
constexpr int32_t kEntriesBefore = 12;
constexpr std::u16string_view kPassword = u"secret1";

// Entries with non-ASCII letters and a note of two lines, as people type them.
AddressTexts Entry(int n) {
    // Entry(3) gets last name "Müller3" and town Rotterdam; Entry(6) gets "Müller6" and Köln;
    // every note spans two lines.
    const std::u16string number = PowerClass::IntToText(n);
    AddressTexts texts;
    texts[column::FirstName] = u"First" + number;
    texts[column::LastName] = (n % 3 == 0 ? u"M\u00FCller" : u"Last") + number;
    texts[column::Town] = n % 2 == 0 ? u"K\u00F6ln" : u"Rotterdam";
    texts[column::EMail] = u"person" + number + u"@example.org";
    texts[column::MoreInfo] = u"line one\r\nline two of " + number;
    return texts;
}

// A CSV file as the export writes it: the header, then one line of sixteen fields an entry.
std::string CsvFile(int lines) {
    std::string bytes = ToUtf8(kCsvHeader) + "\r\n";
    for (int n = 1; n <= lines; ++n) {
        const std::string number = std::to_string(n);
        bytes += number + ";Imported" + number + ";Person" + number + ";Company " + number +
                 ";Street " + number + ";;Town" + number + ";" + number + "00;;Country;555-" +
                 number + ";;;imported" + number + "@example.org;;note " + number + "\r\n";
    }
    return bytes;
}

// The encrypted file as an older run wrote it (first version), from the plain file's bytes.
void WriteFirstVersion(const fs::path& file, std::string plain) {
    // The copy of plain is encrypted chunk by chunk and then written after the password's header.
    DatabaseChunkCipher(DeriveCipherKey(kPassword)).EncryptChunks(plain);
    testing::WriteBytes(file, EncryptedFileHeader(kPassword) + plain);
}

// Puts each failure on its own indented line for the assertion message.
std::string Failures(const SweepResult& result) {
    std::string text;
    for (const auto& failure : result.failures)
        text += "\n  " + failure;
    return text;
}

class CrashConsistency : public testing::PageHome {
protected:
    void SetUp() override {
        PageHome::SetUp();
        // Each test then starts with kEntriesBefore entries, so saves, removals and imports change
        // a book that already has rows.
        translation.LoadTranslation();
        for (int n = 1; n <= kEntriesBefore; ++n)
            AddEntry(Entry(n));
    }

    SweepResult Sweep(std::string name, std::function<bool()> operation,
                      std::vector<StateCheck*> checks) {
        // The sweep covers the whole home folder and skips the program folder; spread stays at its
        // default of 50.
        return crash::Sweep({std::move(name), platform.home(), programFolder(),
                             std::move(operation), std::move(checks)});
    }
    // Every kill point left the state before or after; the first left the one, the last the
    // other.
    static void ExpectNothingLost(const SweepResult& result, const std::string& name) {
        EXPECT_EQ(result.lost, 0u) << name;
        // Both sides must turn up, so the kill points span the commit rather than lying all before
        // or all after it.
        EXPECT_GT(result.before, 0u) << name;
        EXPECT_GT(result.after, 0u) << name;
        EXPECT_TRUE(result.failures.empty()) << name << Failures(result);
    }

    fs::path database() const { return ToFsPath(databasePath()); }
    fs::path encrypted() const { return ToFsPath(EncryptedFilePath(dataFolder())); }
    static fs::path SettingsFile() {
        PowerClass settings;
        return ToFsPath(settings.LocateConfigFile());
    }
    // The list page with every entry, ordered by ID.
    void OpenList() {
        list.m_dataFolder = dataFolder();
        list.Create(nullptr);
        list.SetUp(u"ColumnWidth", u"Sorting1");
        list.m_orderBy = u"ID";
        list.FillList(u"", list.m_orderBy);
    }
    // The entry editor showing an entry.
    void OpenEditor(int32_t entry) {
        editor.m_dataFolder = dataFolder();
        editor.Create(nullptr);
        editor.m_shown = true;
        editor.Show(true);
        editor.ShowEntry(entry);
    }
    // Enters text through the field's control, as a user would, so the editor sees an unsaved
    // change.
    void Type(int column, std::u16string_view text) {
        editor.Item(CSearchAddEditTab::kFieldIds[column]).UserType(text);
    }

    CTranslation translation;
    CViewTab list;
    CSearchAddEditTab editor;
};

TEST_F(CrashConsistency, SettingsWrite) {
    // Judges the settings file by its SearchTerm value.
    crash::SettingsCheck settings(SettingsFile(), u"SearchTerm");
    const auto result =
        Sweep("settings write",
              [] {
                  // A fresh settings object in the child must locate its file before writing.
                  PowerClass settings;
                  settings.LocateConfigFile();
                  settings.WriteSetting(u"SearchTerm", u"LastName LIKE 'M%' AND Town LIKE 'K%'");
                  return true;
              },
              {&settings});
    ExpectNothingLost(result, "settings write");
}

TEST_F(CrashConsistency, ProtectedDatabase) {
    // Every kill point runs a whole session on what it left: key derivations at libsodium's
    // smallest cost keep the sweep short; the files and the steps are the same.
    const ScopedKeyDerivationCost cheap(kCheapestKeyDerivationCost);
    PowerClass settings;
    settings.LocateConfigFile();
    settings.WriteSetting(u"Path", dataFolder());
    settings.WriteSetting(u"Options", u"111010030");  // protected, no backup reminder
    settings.WriteSetting(u"Options2", PowerClass::Scramble(kPassword, COptions::kPasswordKey));
    // Three copies of the database with 12, 10 and 8 entries, so each encrypted state can be told
    // apart by its entry count.
    const std::string twelveEntries = testing::ReadBytes(database());
    SQLite3PowerClass store;
    ASSERT_TRUE(store.Delete(databasePath(), kAddressTable, u"ID > 10", u""));
    const std::string tenEntries = testing::ReadBytes(database());
    ASSERT_TRUE(store.Delete(databasePath(), kAddressTable, u"ID > 8", u""));
    const std::string eightEntries = testing::ReadBytes(database());
    const fs::path scratch = platform.home() / "scratch";
    // Made before the sweep, so the snapshot records it and every restore keeps it.
    fs::create_directories(scratch);
    const fs::path backup = ToFsPath(EncryptedBackupPath(U16(encrypted())));

    struct Case {
        const char* name;
        bool encrypting;  // else decrypting
        bool olderEncryptedFile;
        bool olderBackup;
        bool firstVersion = false;  // the older encrypted file
    } cases[] = {
        {"encryption at close", true, true, false},
        {"encryption at close over a backup", true, true, true},
        {"first encryption at close", true, false, false},
        {"encryption over a first-version file", true, true, true, true},
        {"decryption at start", false, true, true},
        {"decryption of a first-version file", false, true, false, true},
    };
    for (const auto& c : cases) {
        // Each case starts with neither an encrypted file nor a backup.
        fs::remove(encrypted());
        fs::remove(backup);
        // Two closes of the same book: the second keeps the first one's file as the backup.
        for (int close = 0; c.olderBackup && close < 2; ++close) {
            // Both closes write the eight-entry book, so the backup holds a state different from
            // the older file and from the new one.
            testing::WriteBytes(database(), eightEntries);
            ASSERT_EQ(EncryptDatabase(databasePath(), U16(encrypted()), kPassword),
                      DatabaseCryptoResult::Ok);
        }
        // A first-version file is written directly in its old format rather than through
        // EncryptDatabase.
        if (c.olderEncryptedFile && c.firstVersion) {
            // Encryption replaces a ten-entry file with twelve entries; decryption starts from a
            // twelve-entry file.
            WriteFirstVersion(encrypted(), c.encrypting ? tenEntries : twelveEntries);
        } else if (c.olderEncryptedFile) {
            testing::WriteBytes(database(), c.encrypting ? tenEntries : twelveEntries);
            ASSERT_EQ(EncryptDatabase(databasePath(), U16(encrypted()), kPassword),
                      DatabaseCryptoResult::Ok);
        }
        // Confirms the setup produced a backup exactly when the case asks for one.
        ASSERT_EQ(fs::exists(backup), c.olderBackup) << c.name;
        if (c.encrypting)
            testing::WriteBytes(database(), twelveEntries);
        crash::ProtectedDatabaseCheck files(dataFolderPath(), std::u16string(kPassword), scratch);
        const std::u16string plain = databasePath();
        const std::u16string encryptedFile = U16(encrypted());
        const bool encrypting = c.encrypting;
        const auto result =
            Sweep(c.name,
                  [&] {
                      // Succeeds only on Ok, so a failing counting run exits with 1 and ends the
                      // sweep.
                      return (encrypting ? EncryptDatabase(plain, encryptedFile, kPassword)
                                         : DecryptDatabase(encryptedFile, plain, kPassword)) ==
                             DatabaseCryptoResult::Ok;
                  },
                  {&files});
        ExpectNothingLost(result, c.name);
    }
}

TEST_F(CrashConsistency, CsvImport) {
    const fs::path source = platform.home() / "import" / "addresses.csv";
    // 300 lines give the import many bytes and SQLite calls to sweep across.
    testing::WriteBytes(source, CsvFile(300));
    crash::DatabaseCheck entries(database());
    const auto result =
        Sweep("CSV import",
              [&] {
                  // The answers are queued before the import: the file to open, a click on the
                  // preview's OK, then the closing message. The run succeeds only if the import
                  // uses all of them.
                  host.QueueOpen(U16(source));
                  host.QueueModal(
                      [](ui::Dialog& preview) {
                          preview.Item(ui::kIdOk).UserClick();
                          return ui::kIdOk;
                      },
                      "csvpreview");
                  host.QueueMessage(ui::Answer::Ok);
                  return ImportAddresses(ImportSource::CsvFile, dataFolder(), translation) &&
                         host.unusedAnswers() == 0;
              },
              {&entries});
    ExpectNothingLost(result, "CSV import");
}

TEST_F(CrashConsistency, DatabaseImport) {
    const fs::path source = platform.home() / "import" / "addresses.sqlite";
    fs::create_directories(source.parent_path());
    // The source starts as a copy of the program folder's database, which lies in the skipped
    // folder and so is never restored.
    fs::copy_file(programFolder() / "tessalynx_corvana_peoplefile.sqlite", source);
    std::vector<AddressTexts> records;
    for (int n = 100; n < 140; ++n)
        records.push_back(Entry(n));
    SQLite3PowerClass store;
    ASSERT_EQ(store.AppendRecords(U16(source), records, 1), TransactionResult::Committed);

    crash::DatabaseCheck entries(database());
    // The import must leave its source file unchanged at every kill point.
    crash::FileCheck unchangedSource(source);
    const auto result =
        Sweep("database import",
              [&] {
                  host.QueueOpen(U16(source));
                  host.QueueMessage(ui::Answer::Ok);
                  return ImportAddresses(ImportSource::DatabaseFile, dataFolder(), translation) &&
                         host.unusedAnswers() == 0;
              },
              {&entries, &unchangedSource});
    ExpectNothingLost(result, "database import");
}

TEST_F(CrashConsistency, RemovalOfSeveralEntries) {
    OpenList();
    // Entries 3, 7 and the last one; the list shows them by ID.
    list.List(CViewTab::kListId).UserSelect({2, 6, kEntriesBefore - 1}, kEntriesBefore - 1);
    crash::DatabaseCheck entries(database());
    const auto result = Sweep("removal of three entries",
                              [&] {
                                  // Answers the confirmation question with Yes.
                                  host.QueueMessage(ui::Answer::Yes);
                                  list.OnRemoveEntry();
                                  // m_entriesChanged shows that the removal took place.
                                  return host.unusedAnswers() == 0 && list.m_entriesChanged;
                              },
                              {&entries});
    ExpectNothingLost(result, "removal of three entries");
}

TEST_F(CrashConsistency, SavingAnEntry) {
    OpenEditor(5);
    // The edits are typed in the parent before the fork, so every child only has to save them.
    Type(column::Town, u"Groningen");
    Type(column::MoreInfo, u"moved\r\nin spring");
    crash::DatabaseCheck entries(database());
    const auto result = Sweep("saving an entry",
                              [&] {
                                  editor.SaveEntry(5);
                                  return host.unusedAnswers() == 0;
                              },
                              {&entries});
    ExpectNothingLost(result, "saving an entry");
}

TEST_F(CrashConsistency, AddingAnEntry) {
    OpenEditor(kEntriesBefore);
    // The first click happens outside the sweep; the second click, inside the children, stores the
    // typed entry.
    editor.Item(CSearchAddEditTab::kAddNewId).UserClick();  // opens the blank new entry
    Type(column::FirstName, u"Nieuw");
    Type(column::LastName, u"de Vries");
    Type(column::Town, u"Utrecht");
    crash::DatabaseCheck entries(database());
    const auto result =
        Sweep("adding an entry",
              [&] {
                  editor.Item(CSearchAddEditTab::kAddNewId).UserClick();  // stores it
                  // m_adding is false once the entry has been stored.
                  return !editor.m_adding && host.unusedAnswers() == 0;
              },
              {&entries});
    ExpectNothingLost(result, "adding an entry");
}

TEST_F(CrashConsistency, Export) {
    OpenList();
    struct Case {
        const char* name;
        ExportKind kind;
        const char* file;
        bool olderFile;
    } cases[] = {
        {"text export", ExportKind::AllText, "addresses.txt", false},
        {"text export over an older file", ExportKind::AllText, "addresses.txt", true},
        {"CSV export", ExportKind::AllCsv, "addresses.csv", false},
        {"CSV export over an older file", ExportKind::AllCsv, "addresses.csv", true},
        {"database copy", ExportKind::DatabaseCopy, "copy.sqlite", false},
        {"database copy over an older file", ExportKind::DatabaseCopy, "copy.sqlite", true},
    };
    const fs::path folder = platform.home() / "export";
    fs::create_directories(folder);
    for (const auto& c : cases) {
        const fs::path target = folder / c.file;
        fs::remove(target);
        // Cases with an older file must end with either its bytes or the new export, never a mix.
        if (c.olderFile)
            testing::WriteBytes(target, "an older file\r\n");
        crash::FileCheck exported(target);
        const bool overwriting = c.olderFile;
        const ExportKind kind = c.kind;
        const auto result = Sweep(c.name,
                                  [&] {
                                      host.QueueSave(U16(target));
                                      // Overwriting an existing file needs an extra Yes before the
                                      // closing Ok.
                                      if (overwriting)
                                          host.QueueMessage(ui::Answer::Yes);
                                      host.QueueMessage(ui::Answer::Ok);
                                      ExportAddresses(kind, list, dataFolder(), translation);
                                      return host.unusedAnswers() == 0;
                                  },
                                  {&exported});
        ExpectNothingLost(result, c.name);
    }
}

}  // namespace
}  // namespace corvana
