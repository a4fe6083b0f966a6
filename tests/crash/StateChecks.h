#pragma once
// The checks a crash sweep runs after every kill: each knows the state of its files before and
// after the operation and accepts exactly those two.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "CrashSweep.h"

namespace corvana::crash {

// The entries of an address database by ID, every cell as text ("<null>" for NULL).
using Rows = std::vector<std::vector<std::string>>;

// An address database as the next start finds it: opening it rolls back what a killed
// transaction left in its journal.
struct DatabaseContent {
    bool opened = false;
    std::string integrity;  // "ok" when sound
    Rows rows;
};
DatabaseContent ReadDatabase(const std::filesystem::path& path);
// Empty when the database opened, passes the integrity check and numbers its entries 1..N.
std::string DatabaseProblems(const DatabaseContent& content);

// A file that is absent or holds the bytes it held before or after the operation.
class FileCheck : public StateCheck {
public:
    explicit FileCheck(std::filesystem::path path) : m_path(std::move(path)) {}
    void CaptureBefore() override { m_before = Read(); }
    void CaptureAfter() override { m_after = Read(); }
    Verdict Inspect() override;

protected:
    std::optional<std::string> Read() const;

    std::filesystem::path m_path;
    std::optional<std::string> m_before, m_after;  // nullopt: absent
};

// The settings file: as before or after, and its key reads the value before or after.
class SettingsCheck : public FileCheck {
public:
    SettingsCheck(std::filesystem::path path, std::u16string key)
        : FileCheck(std::move(path)), m_key(std::move(key)) {}
    void CaptureBefore() override;
    void CaptureAfter() override;
    Verdict Inspect() override;

private:
    std::u16string Value() const;

    std::u16string m_key;
    std::u16string m_valueBefore, m_valueAfter;
};

// The address database: sound, numbered 1..N and holding exactly the entries before or after.
class DatabaseCheck : public StateCheck {
public:
    explicit DatabaseCheck(std::filesystem::path path) : m_path(std::move(path)) {}
    void CaptureBefore() override { m_before = ReadDatabase(m_path).rows; }
    void CaptureAfter() override { m_after = ReadDatabase(m_path).rows; }
    Verdict Inspect() override;

private:
    std::filesystem::path m_path;
    Rows m_before, m_after;
};

// A password-protected database: its plain file, its encrypted file and the encrypted file's
// backup. The encrypted file decrypts with the password to its content before or after; a
// plain file is sound and holds the entries before or after; the backup decrypts to the backup
// before or to the encrypted file before, and an encrypted file that was replaced has left its
// entries there. Then
// the next session of the program runs on the files: its start must get in with the password
// (telling the user when it finds a plain file left beside the encrypted one) and list the entries;
// its close must leave only the encrypted file, holding them, and no temporary file.
class ProtectedDatabaseCheck : public StateCheck {
public:
    // scratch: an empty folder below the swept root, for decrypting into.
    ProtectedDatabaseCheck(std::filesystem::path dataFolder, std::u16string password,
                           std::filesystem::path scratch);
    void CaptureBefore() override;
    void CaptureAfter() override;
    Verdict Inspect() override;

private:
    struct Files {
        bool plain = false;
        std::optional<Rows> encrypted;  // nullopt: no encrypted file
        Rows working;                   // what the program works with: the plain file if any
        std::string problem;            // why the files are unusable, if they are
        std::optional<Rows> backup;     // nullopt: no backup
        std::optional<std::string> encryptedBytes;  // nullopt: no encrypted file
    };
    Files ReadFiles() const;
    // The entries of an encrypted file; nullopt when it is absent, empty with a problem when it
    // does not decrypt.
    std::optional<Rows> Decrypted(std::string& problem, const std::filesystem::path& file) const;
    std::string BackupProblem(const Files& found) const;
    std::string NextSessionProblem(const Files& found) const;

    std::filesystem::path m_plain, m_encrypted, m_backup, m_scratch;
    std::u16string m_password;
    Files m_before, m_after;
};

}  // namespace corvana::crash
