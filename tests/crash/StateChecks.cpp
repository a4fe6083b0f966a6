/*
 * Reads the files a crash test cares about and judges each after a kill as Before, After or Lost
 * against snapshots. FileCheck compares bytes, SettingsCheck adds one setting's value,
 * DatabaseCheck compares an SQLite file's Addresses rows, and ProtectedDatabaseCheck decrypts the
 * encrypted file and its backup into a scratch folder, reads any plain database, then runs a
 * headless next session and checks it gets in and closes back to the encrypted file. CaptureBefore
 * and CaptureAfter must run before Inspect, which reads what they stored.
 */
#include "StateChecks.h"

#include <sqlite3.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "app/CCorvanaPeoplefileDlg.h"
#include "app/CPassword.h"
#include "platform/FileError.h"
#include "platform/Platform.h"
#include "store/DatabaseCrypto.h"
#include "ui/headless/HeadlessHost.h"

namespace corvana::crash {
namespace {

namespace fs = std::filesystem;

// Text id handed to m_translation.GetText to get the message text that NextSessionProblem looks
// for among the messages shown at the next start.
constexpr int32_t kLeftoverPlainText = 870;

Verdict Lost(std::string detail) {
    return {Verdict::Found::Lost, std::move(detail)};
}

// The rows of a query, every cell as text; nullopt with the error when SQLite refuses it.
std::optional<Rows> Query(sqlite3* database, const char* sql, std::string& error) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(database, sql, -1, &statement, nullptr) != SQLITE_OK) {
        error = sqlite3_errmsg(database);
        return std::nullopt;
    }
    Rows rows;
    int rc = SQLITE_ROW;
    // A failing step returns nullopt, so rows gathered before it are dropped; NULL cells become
    // "<null>" so rows still compare as text.
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        std::vector<std::string>& row = rows.emplace_back();
        for (int c = 0; c < sqlite3_column_count(statement); ++c) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, c));
            row.emplace_back(text != nullptr ? text : "<null>");
        }
    }
    sqlite3_finalize(statement);
    if (rc != SQLITE_DONE) {
        error = sqlite3_errmsg(database);
        return std::nullopt;
    }
    return rows;
}

std::string Joined(const Rows& rows) {
    std::string text;
    for (const auto& row : rows)
        for (const auto& cell : row)
            text += (text.empty() ? "" : " ") + cell;
    return text;
}

// Which of the entries before are missing now, by their texts (their numbers may change).
size_t MissingEntries(const Rows& before, const Rows& now) {
    // A before row counts as present when any now row has the same cells apart from the last; e.g.
    // before (Ann,1),(Bob,2) and now (Bob,1) gives 1 missing. Several equal before rows can all
    // match one now row.
    auto texts = [](std::vector<std::string> row) {
        if (!row.empty())
            row.pop_back();  // the ID
        return row;
    };
    size_t missing = 0;
    for (const auto& row : before) {
        const auto wanted = texts(row);
        missing += std::none_of(now.begin(), now.end(),
                                [&](const auto& other) { return texts(other) == wanted; });
    }
    return missing;
}

std::string Count(const Rows& rows) {
    return std::to_string(rows.size()) + " entries";
}

// The bytes of a file; nullopt when it is absent.
std::optional<std::string> FileBytes(const fs::path& path) {
    // A directory or other non-regular path counts as absent too.
    if (!fs::is_regular_file(path))
        return std::nullopt;
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

}  // namespace

DatabaseContent ReadDatabase(const fs::path& path) {
    DatabaseContent content;
    if (!fs::is_regular_file(path))
        return content;
    sqlite3* database = nullptr;
    if (sqlite3_open_v2(path.c_str(), &database, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        content.opened = true;
        std::string error;
        if (const auto check = Query(database, "PRAGMA integrity_check;", error)) {
            content.integrity = Joined(*check);
        } else {
            content.integrity = "refused: " + error;
        }
        if (auto rows = Query(database, "SELECT * FROM Addresses ORDER BY ID;", error))
            content.rows = std::move(*rows);
    }
    // Runs on both paths, since a failed sqlite3_open_v2 can still hand back a handle; closing a
    // null handle does nothing.
    sqlite3_close(database);
    return content;
}

std::string DatabaseProblems(const DatabaseContent& content) {
    if (!content.opened)
        return "the database is missing or does not open";
    if (content.integrity != "ok")
        return "the integrity check says " + content.integrity;
    // IDs must run 1, 2, 3 in row order in the last column; e.g. IDs 1, 2, 4 fail at the third
    // row, which must read "3". An empty string means no problem.
    for (size_t i = 0; i < content.rows.size(); ++i) {
        if (content.rows[i].empty() || content.rows[i].back() != std::to_string(i + 1))
            return "the IDs are not 1.." + std::to_string(content.rows.size());
    }
    return "";
}

std::optional<std::string> FileCheck::Read() const {
    return FileBytes(m_path);
}

Verdict FileCheck::Inspect() {
    const std::optional<std::string> now = Read();
    // Before is tried first, so a file equal to both snapshots is Before; two nullopts are equal,
    // so a file absent before and now is Before.
    if (now == m_before)
        return {Verdict::Found::Before, ""};
    if (now == m_after)
        return {Verdict::Found::After, ""};
    if (!now)
        return Lost(m_path.filename().string() + " is gone");
    return Lost(m_path.filename().string() + " is torn: " + std::to_string(now->size()) +
                " bytes, neither the " + std::to_string(m_before ? m_before->size() : 0) +
                " before nor the " + std::to_string(m_after ? m_after->size() : 0) + " after");
}

std::u16string SettingsCheck::Value() const {
    PowerClass settings;
    settings.m_configPath = FromFsPath(m_path);
    // An unreadable file reads as "<unreadable>", so it matches a snapshot that was unreadable too
    // instead of throwing out of Inspect.
    try {
        return settings.ReadSetting(m_key);
    } catch (const FileError&) {
        return u"<unreadable>";
    }
}

void SettingsCheck::CaptureBefore() {
    FileCheck::CaptureBefore();
    m_valueBefore = Value();
}

void SettingsCheck::CaptureAfter() {
    FileCheck::CaptureAfter();
    m_valueAfter = Value();
}

Verdict SettingsCheck::Inspect() {
    Verdict verdict = FileCheck::Inspect();
    const std::u16string value = Value();
    // Only a byte-level Before or After is overruled by the value; a Lost verdict keeps
    // FileCheck's message.
    if (verdict.found != Verdict::Found::Lost && value != m_valueBefore && value != m_valueAfter)
        return Lost("the settings file reads neither the value before nor the value after");
    return verdict;
}

Verdict DatabaseCheck::Inspect() {
    const DatabaseContent now = ReadDatabase(m_path);
    // Checked before comparing, so an unopenable file is Lost even though its empty rows could
    // match an empty snapshot.
    if (const std::string problem = DatabaseProblems(now); !problem.empty())
        return Lost(problem);
    if (now.rows == m_before)
        return {Verdict::Found::Before, ""};
    if (now.rows == m_after)
        return {Verdict::Found::After, ""};
    return Lost("a mix: " + Count(now.rows) + " (" + Count(m_before) + " before, " +
                Count(m_after) + " after), " + std::to_string(MissingEntries(m_before, now.rows)) +
                " of the entries before missing");
}

ProtectedDatabaseCheck::ProtectedDatabaseCheck(fs::path dataFolder, std::u16string password,
                                               fs::path scratch)
    : m_plain(ToFsPath(DatabaseFilePath(FromFsPath(dataFolder) + u"/"))),
      m_encrypted(ToFsPath(EncryptedFilePath(FromFsPath(dataFolder) + u"/"))),
      m_backup(ToFsPath(EncryptedBackupPath(FromFsPath(m_encrypted)))),
      m_scratch(std::move(scratch)),
      m_password(std::move(password)) {}

void ProtectedDatabaseCheck::CaptureBefore() {
    m_before = ReadFiles();
}

void ProtectedDatabaseCheck::CaptureAfter() {
    m_after = ReadFiles();
}

std::optional<Rows> ProtectedDatabaseCheck::Decrypted(std::string& problem,
                                                      const fs::path& file) const {
    // Three outcomes: nullopt when the file is absent, empty rows with problem set when it does
    // not decrypt, and its rows otherwise, with problem also set when the decrypted database fails
    // DatabaseProblems. Callers must check problem, since empty rows alone do not tell a failure
    // from an empty table.
    if (!fs::exists(file))
        return std::nullopt;
    const fs::path target = m_scratch / "decrypted.sqlite";
    // Removed before decrypting so a stale copy cannot be read, and again after reading so none is
    // left.
    fs::remove(target);
    const DatabaseCryptoResult result =
        DecryptDatabase(FromFsPath(file), FromFsPath(target), m_password);
    if (result != DatabaseCryptoResult::Ok) {
        problem = file.filename().string() + " does not decrypt (result " +
                  std::to_string(static_cast<int>(result)) + ")";
        return Rows{};
    }
    const DatabaseContent content = ReadDatabase(target);
    fs::remove(target);
    if (const std::string problems = DatabaseProblems(content); !problems.empty())
        problem = "decrypted " + file.filename().string() + ": " + problems;
    return content.rows;
}

ProtectedDatabaseCheck::Files ProtectedDatabaseCheck::ReadFiles() const {
    Files files;
    // Both decrypts and the plain check share files.problem; a later failure replaces an earlier
    // message, and any message makes Inspect report Lost.
    files.encrypted = Decrypted(files.problem, m_encrypted);
    files.backup = Decrypted(files.problem, m_backup);
    files.encryptedBytes = FileBytes(m_encrypted);
    files.plain = fs::exists(m_plain);
    // A plain file, when present, is the live database and defines working; otherwise the
    // encrypted file's rows do.
    if (files.plain) {
        const DatabaseContent content = ReadDatabase(m_plain);
        if (const std::string problems = DatabaseProblems(content); !problems.empty())
            files.problem = "the plain file: " + problems;
        files.working = content.rows;
    } else if (files.encrypted) {
        files.working = *files.encrypted;
    } else {
        files.problem = "neither a plain nor an encrypted database is left";
    }
    return files;
}

std::string ProtectedDatabaseCheck::BackupProblem(const Files& found) const {
    // The backup may only hold the rows of the backup before or of the encrypted file before.
    if (found.backup && found.backup != m_before.backup && found.backup != m_before.encrypted) {
        return "the backup holds " + Count(*found.backup) +
               ": neither the backup before nor the encrypted file before";
    }
    // Change is judged on bytes, the kept copy on rows: if the encrypted file's bytes differ at
    // all from before, the backup must decrypt to exactly the rows the encrypted file held before.
    // Skipped when no encrypted file existed before.
    if (m_before.encryptedBytes && found.encryptedBytes != m_before.encryptedBytes &&
        found.backup != m_before.encrypted) {
        return "the encrypted file was replaced without keeping the one before as the backup";
    }
    return "";
}

std::string ProtectedDatabaseCheck::NextSessionProblem(const Files& found) const {
    ui::HeadlessHost host;
    ui::ScopedHost installed(host);
    const std::u16string password = m_password;
    host.QueueModal(
        [password](ui::Dialog& prompt) {
            prompt.Item(CPassword::kPasswordId).UserType(password);
            prompt.Item(ui::kIdOk).UserClick();
            return ui::kIdOk;
        },
        "password");
    host.QueueMessage(ui::Answer::Ok);  // room for a message at the start
    host.QueueMessage(ui::Answer::Ok);  // and one at the close
    std::string problem;
    {
        CCorvanaPeoplefileDlg window;
        window.Create(nullptr);
        // A set modalResult right after Create means the window ended at start; the last
        // transcript entry is appended to the message.
        if (window.modalResult()) {
            return "the next start ends at once" +
                   (host.transcript().empty() ? "" : ": " + host.transcript().back());
        }
        const std::u16string leftover = window.m_translation.GetText(kLeftoverPlainText);
        const bool told =
            std::any_of(host.messages().begin(), host.messages().end(),
                        [&](const auto& message) { return message.text == leftover; });
        // The leftover message must be shown exactly when a plain file lay there, in both
        // directions.
        if (told != found.plain)
            problem = found.plain ? "the next start keeps the plain file without a word; "
                                  : "the next start tells of a plain file that is not there; ";
        const auto listed =
            static_cast<size_t>(window.m_allList.List(CViewTab::kListId).ItemCount());
        if (listed != found.working.size())
            problem += "the next start lists " + std::to_string(listed) + " of " +
                       Count(found.working) + "; ";
        // The window is destroyed at the end of this block, so the checks below see the disk after
        // the close has finished.
        window.RequestClose();
    }
    if (fs::exists(m_plain))
        problem += "the next close leaves the plain file; ";
    std::string undecryptable;
    const std::optional<Rows> encrypted = Decrypted(undecryptable, m_encrypted);
    if (!encrypted || encrypted != found.working || !undecryptable.empty())
        problem += "after the next close the encrypted file does not hold the entries; ";
    // Only temporaries named after the plain file with ".tmp-" count as decrypted copies here.
    const std::string plainTemporary = m_plain.filename().string() + ".tmp-";
    for (const fs::path& file : LeftoverTemporaries(m_plain.parent_path())) {
        if (file.filename().string().starts_with(plainTemporary))
            problem +=
                "a decrypted copy stays after the next session: " + file.filename().string() + "; ";
    }
    return problem;
}

Verdict ProtectedDatabaseCheck::Inspect() {
    // Every file is read first and NextSessionProblem runs last, because the session it starts
    // rewrites the files; the verdict still uses what was read before it.
    const Files now = ReadFiles();
    if (!now.problem.empty())
        return Lost(now.problem);
    if (now.encrypted && now.encrypted != m_before.encrypted &&
        now.encrypted != m_after.encrypted) {
        return Lost("the encrypted file holds " + Count(*now.encrypted) +
                    ": neither its entries before nor after");
    }
    if (now.working != m_before.working && now.working != m_after.working)
        return Lost("the database holds " + Count(now.working) + ": neither before nor after");
    if (const std::string problem = BackupProblem(now); !problem.empty())
        return Lost(problem);
    if (const std::string problem = NextSessionProblem(now); !problem.empty())
        return Lost(problem);
    // Before only when the plain file's presence and the encrypted rows both match the before
    // snapshot; anything else that passed is After.
    const bool untouched = now.plain == m_before.plain && now.encrypted == m_before.encrypted;
    return {untouched ? Verdict::Found::Before : Verdict::Found::After, ""};
}

}  // namespace corvana::crash
