#pragma once
// The statement builder and executor, the only code that talks to SQLite. Each
// operation opens the database file, runs one statement and closes the file again; no connection
// outlives a call. Callers construct one on the stack, run operations and read the results.
//
// Results (m_columnCount, m_rowCount, m_columnNames, m_values) describe the last query and are
// valid only after an operation returned true. Every cell comes back as text; a NULL cell is the
// empty string; the cell of row r, column c is m_values[r * m_columnCount + c]. A query without
// rows reports no columns either: the column names come with the first row.
//
// Text: statements reach SQLite narrowed with NarrowCp1252 (platform/Text.h): each character as
// its Windows-1252 byte, or the nearest text that code page holds (m_replacedCharacters lists
// those characters); cells come back decoded with Windows-1252. Texts inside literals must be
// made with SqlQuoted (store/SqlText.h). LIKE on these connections compares the stored bytes
// (store/LikeFunction.h): ASCII letters without regard to case, every other character exactly.
//
// One statement per call: a statement text with anything but whitespace after its first
// statement, or with a NUL byte, is rejected as a whole and nothing of it runs.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "services/PowerClass.h"
#include "store/AddressRecord.h"
#include "ui/TextRows.h"

struct sqlite3;
struct sqlite3_stmt;

namespace corvana {

// Registers like(pattern, text) and like(pattern, text, escape) (LikeMatches, store/LikeFunction.h)
// on the connection, which SQLite then runs for "text LIKE pattern [ESCAPE escape]". A NULL
// argument gives NULL; an escape that is not one byte is an error, as with SQLite's own LIKE.
// False when SQLite refused the function. Every connection the executor opens has it.
[[nodiscard]] bool RegisterLikeFunction(sqlite3* db);

// How Select opens the file. ReadOnly is for files the program only reads (an import source):
// SQLite then never writes to them, not even a journal, and leaves nothing beside them (unless
// a -wal or -journal file already lies beside one: then it is read as SQLite reads a log).
enum class DatabaseAccess { ReadWrite, ReadOnly };

// What RunInTransaction did.
enum class TransactionResult {
    Unreachable,  // no file, or SQLite refused to open it: nothing ran
    RolledBack,   // a statement (or BEGIN/COMMIT) failed: the file is as it was before
    Committed,    // every statement ran and the transaction is on disk
};

class SQLite3PowerClass {
public:
    SQLite3PowerClass() = default;
    ~SQLite3PowerClass();
    SQLite3PowerClass(const SQLite3PowerClass&) = delete;
    SQLite3PowerClass& operator=(const SQLite3PowerClass&) = delete;

    // "SELECT * FROM " + table [+ " WHERE " + where] [+ " ORDER BY " + orderBy] + ";"
    // (the optional parts only when not empty). False when the file does not exist or SQLite
    // refuses it (cannot open it, or finds no database in it: SQLITE_NOTADB, SQLITE_CORRUPT);
    // counts and arrays are then untouched. True otherwise, also for a statement SQLite rejects
    // (no such table or column, syntax, a second statement), which leaves both counts 0 and both
    // arrays empty. Never creates a file.
    [[nodiscard]] bool Select(std::u16string_view path, std::u16string_view table,
                              std::u16string_view where, std::u16string_view orderBy,
                              DatabaseAccess access = DatabaseAccess::ReadWrite);

    // The same read as Select, with the cells going into rows as the bytes the file holds (one
    // buffer for the whole result, see ui::TextRows) instead of m_values, which stays empty;
    // m_rowCount, m_columnCount and m_columnNames describe the result. rows is replaced only when
    // the statement ran; otherwise it is left empty. A result past 4 GiB of text is not read
    // (m_statementRan false).
    [[nodiscard]] bool SelectRows(std::u16string_view path, std::u16string_view table,
                                  std::u16string_view where, std::u16string_view orderBy,
                                  ui::TextRows& rows,
                                  DatabaseAccess access = DatabaseAccess::ReadWrite);

    // "INSERT INTO %s %s;" / "UPDATE %s SET %s WHERE %s;" / "DELETE FROM %s WHERE %s;". Each
    // statement is its own transaction. After it the whole table is read again with an empty
    // where and the orderBy given, and the results describe that read (m_rowCount is the table's
    // row count after the change). False as for Select, and then nothing ran. True once the
    // statement was given to SQLite, whether it ran or was rejected; should the re-read then fail
    // (the file vanished in between), both counts are 0 and both arrays empty.
    [[nodiscard]] bool Insert(std::u16string_view path, std::u16string_view table,
                              std::u16string_view valuesClause, std::u16string_view orderBy);
    [[nodiscard]] bool Update(std::u16string_view path, std::u16string_view table,
                              std::u16string_view setClause, std::u16string_view where,
                              std::u16string_view orderBy);
    [[nodiscard]] bool Delete(std::u16string_view path, std::u16string_view table,
                              std::u16string_view where, std::u16string_view orderBy);

    // The row count of an unfiltered Select, without reading the rows: afterwards m_rowCount
    // holds it and the other results are empty. False as for Select; a statement SQLite rejects
    // (no such table) counts 0 rows.
    [[nodiscard]] bool CountRows(std::u16string_view path, std::u16string_view table);

    // Appends records to the table Addresses as entries numbered firstId, firstId + 1, ... in
    // one transaction on one connection: all of them or, on any failure, none. The texts are bound
    // to one prepared insert, so no text can change the statement; each is stored as a quoted
    // literal would store it (narrowed as statements are, U+0000 dropped), and the characters
    // replaced on the way are in m_replacedCharacters. Counts and arrays are untouched.
    [[nodiscard]] TransactionResult AppendRecords(std::u16string_view path,
                                                  const std::vector<AddressTexts>& records,
                                                  int32_t firstId);
    // The same with the records handed over one after the other by produce, so that a large
    // file never has to be held whole: produce calls Add for every record and returns true, or
    // returns false to abandon the whole append (the user cancelled, or a record was refused:
    // Add returned false); then everything is rolled back and the result is RolledBack.
    class RecordAppender {
    public:
        // Adds the record's texts, narrowed as statements are.
        [[nodiscard]] bool Add(const AddressTexts& texts);
        // Adds a record given as the bytes to store (Windows-1252, as the table holds them);
        // NUL bytes are dropped.
        [[nodiscard]] bool AddStored(const std::array<std::string_view, kTextFieldCount>& bytes);

    private:
        friend class SQLite3PowerClass;
        RecordAppender(sqlite3_stmt* insert, int64_t firstId, std::u16string& replaced)
            : m_insert(insert), m_nextId(firstId), m_replaced(&replaced) {}
        bool Step();
        sqlite3_stmt* m_insert;
        int64_t m_nextId;
        std::u16string* m_replaced;
        std::array<std::string, kTextFieldCount> m_bytes;
    };
    using RecordProducer = std::function<bool(RecordAppender&)>;
    [[nodiscard]] TransactionResult AppendRecords(std::u16string_view path,
                                                  const RecordProducer& produce, int32_t firstId);

    // Runs complete statements (each one statement, as above, ending in ";") on one connection
    // inside BEGIN IMMEDIATE ... COMMIT: all of them or none. The first failure (a rejected
    // statement, a statement that would end or nest the transaction, a failed COMMIT) rolls
    // everything back; m_statementError then holds SQLite's words for it. Rows a statement yields
    // are discarded; counts and arrays are untouched (run Select afterwards).
    [[nodiscard]] TransactionResult RunInTransaction(std::u16string_view path,
                                                     const std::vector<std::u16string>& statements);

    // Whether the file alone is a sound database: SQLite opens it read-only as an immutable file
    // (no locks; nothing is created beside it, and a -wal or -journal file beside it is not read)
    // and PRAGMA quick_check reports "ok". With requiredTable not empty, the file must also hold
    // a table of that name. False when the file is missing or SQLite refuses it. Counts, arrays
    // and m_statementError are untouched.
    [[nodiscard]] bool PassesQuickCheck(std::u16string_view path,
                                        std::u16string_view requiredTable = {});

    // Brings the file to its last commit on its own: opens it read-write as a normal connection,
    // which applies a write-ahead log or rolls back a hot journal that a killed run left beside
    // it, folds the log into the file and closes, without waiting for another connection's
    // locks. True when no write-ahead log lies beside the file afterwards (also when there was
    // none); false when one stays (another connection holds it, or the file could not be opened),
    // so the file alone is not the whole book. Counts, arrays and m_statementError are untouched.
    [[nodiscard]] bool FoldInLog(std::u16string_view path);

private:
    enum class Outcome { Unreachable, Rejected, Done };
    // What Execute does with the rows: Keep fills counts and arrays (a query), Count only sets
    // the counts (a change), Discard touches neither (inside a transaction).
    enum class Rows { Keep, Count, Discard };
    class ConnectionScope;

    bool Open(std::u16string_view path, DatabaseAccess access);
    // Opens the file alone, read-only and immutable, whatever lies beside it.
    bool OpenFileAlone(std::u16string_view path);
    bool HasTable(std::u16string_view table);
    void Close();
    // Prepares one statement of narrowed text; nullptr when SQLite (or the one-statement rule)
    // rejects it. Sets refused when SQLite refuses the file itself as a database.
    sqlite3_stmt* Prepare(std::u16string_view statement, bool& refused);
    // Runs one statement and records whether it ran (m_statementRan, m_statementError).
    Outcome Execute(std::u16string_view statement, Rows rows);
    // One statement on a connection of its own: false when the file is unreachable (then nothing
    // ran), true once SQLite had the statement, whether it ran or not (m_statementRan says).
    bool RunOne(std::u16string_view path, DatabaseAccess access, std::u16string_view statement,
                Rows rows);
    Outcome Run(std::u16string_view statement, Rows rows);
    // Runs body between BEGIN IMMEDIATE and COMMIT on a fresh connection to path; body's false (or
    // a failing COMMIT) rolls everything back.
    TransactionResult InTransaction(std::u16string_view path, const std::function<bool()>& body);
    bool RunWithReread(std::u16string_view path, std::u16string_view table,
                       std::u16string_view statement, std::u16string_view orderBy);

    // Keeps the rows of a query as bytes in m_rowsTarget (SelectRows).
    bool KeepRowBytes(sqlite3_stmt* stmt, int& rc);

    sqlite3* m_db = nullptr;               // open only inside an operation
    ui::TextRows* m_rowsTarget = nullptr;  // set only inside SelectRows
    int32_t m_expectedRows = 0;
    PowerClass m_power;  // its FileExists

public:
    int32_t m_columnCount = 0;
    int32_t m_rowCount = 0;
    // Whether the statement of the last Select, Insert, Update, Delete or CountRows ran to its
    // end. False when the file was unreachable or SQLite rejected or aborted the statement (no
    // such table, database locked past the busy timeout, read-only file or folder, disk full);
    // m_statementError then holds SQLite's own words for it (empty when unreachable).
    bool m_statementRan = false;
    std::u16string m_statementError;
    // The characters the last operation could not store as they are and replaced (each listed
    // once, in order of first appearance); empty when everything was stored as typed.
    std::u16string m_replacedCharacters;
    std::vector<std::u16string> m_values;       // row-major cells of the last query
    std::vector<std::u16string> m_columnNames;  // m_columnCount names
};

}  // namespace corvana
