/*
 * Tests SQLite3PowerClass, an executor that opens the database file named by a path on each call,
 * runs one statement and re-reads the table. It leaves its results in row-major members
 * (m_rowCount, m_columnCount, m_columnNames, m_values), beside m_statementRan, m_statementError
 * and m_replacedCharacters. The fixture gives every test its own copy of the delivered database in
 * a fresh data folder. AddEntries and RawDatabase write and inspect that file directly, apart from
 * the executor, and StatementLog records the SQL text SQLite actually ran. The cases cover
 * statement shapes, Windows-1252 storage, refusal of a second statement, transactions, read-only
 * access, odd paths and files that cannot be opened.
 */
#include "store/SQLite3PowerClass.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "platform/Text.h"
#include "store/AddressRecord.h"
#include "store/SqlText.h"
#include "support/TestHome.h"

namespace corvana {
namespace {

namespace fs = std::filesystem;
using testing::ReadBytes;
using testing::WriteBytes;

// Records the text of every statement SQLite runs on any connection opened while it lives: an
// auto-extension installs a trace callback on each new connection.
class StatementLog {
public:
    // Clearing the shared list first keeps statements from an earlier log out of this one. Only
    // connections opened after the registration are traced, so a log must be created before the
    // executor call it is meant to watch.
    StatementLog() {
        Statements().clear();
        sqlite3_auto_extension(reinterpret_cast<void (*)()>(&Install));
    }
    // Cancelling the registration leaves later connections untraced; entries already recorded stay
    // in the static list until the next constructor or Take empties it.
    ~StatementLog() { sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(&Install)); }
    StatementLog(const StatementLog&) = delete;
    StatementLog& operator=(const StatementLog&) = delete;

    // Hands back everything recorded so far and leaves the list empty, so each comparison in a
    // test sees only the statements since the previous Take.
    std::vector<std::string> Take() { return std::exchange(Statements(), {}); }

private:
    // A function-local static is the only storage Trace can reach: the trace callback is
    // registered with a null context pointer, so every connection and every StatementLog share
    // this one list.
    static std::vector<std::string>& Statements() {
        static std::vector<std::string> statements;
        return statements;
    }
    // For SQLITE_TRACE_STMT the third argument is the prepared statement, and sqlite3_sql gives
    // the text it was prepared from, so the log holds the statement as written with no bound
    // values expanded.
    static int Trace(unsigned, void*, void* statement, void*) {
        Statements().push_back(sqlite3_sql(static_cast<sqlite3_stmt*>(statement)));
        return 0;
    }
    // Runs once for each new connection as it opens; returning SQLITE_OK lets the open go on with
    // tracing in place.
    static int Install(sqlite3* db, const char**, const void*) {
        sqlite3_trace_v2(db, SQLITE_TRACE_STMT, &Trace, nullptr);
        return SQLITE_OK;
    }
};

// Direct access to a database file, independent of the executor.
class RawDatabase {
public:
    // SQLITE_OPEN_READWRITE without SQLITE_OPEN_CREATE means a missing file shows up as a failed
    // expectation instead of an empty database being made; the failure is non-fatal, so the test
    // carries on.
    explicit RawDatabase(const fs::path& path) {
        EXPECT_EQ(sqlite3_open_v2(path.c_str(), &m_db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    }
    ~RawDatabase() { sqlite3_close(m_db); }
    RawDatabase(const RawDatabase&) = delete;
    RawDatabase& operator=(const RawDatabase&) = delete;

    // sqlite3_exec runs every statement in the text in turn, so one call can carry several;
    // SQLite's error message is appended to the failure together with the SQL that caused it, and
    // sqlite3_free accepts the null left when there was no error.
    void Exec(const std::string& sql) {
        char* error = nullptr;
        EXPECT_EQ(sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
            << (error ? error : "") << " in " << sql;
        sqlite3_free(error);
    }
    // The cells of a query as the bytes in the file (NULL as "<null>").
    std::vector<std::string> Query(const std::string& sql) {
        // The cells of every row are appended one after another, so a query of k columns over r
        // rows yields r times k strings in row order.
        std::vector<std::string> cells;
        sqlite3_stmt* statement = nullptr;
        // When preparing fails the statement stays null, the loop below never steps, and an empty
        // list comes back.
        EXPECT_EQ(sqlite3_prepare_v2(m_db, sql.c_str(), -1, &statement, nullptr), SQLITE_OK) << sql;
        while (statement && sqlite3_step(statement) == SQLITE_ROW) {
            for (int c = 0; c < sqlite3_column_count(statement); ++c) {
                // Fetching the cell as a blob gives the stored bytes with no change of encoding,
                // which lets tests compare raw Windows-1252 bytes.
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_blob(statement, c));
                cells.push_back(
                    sqlite3_column_type(statement, c) == SQLITE_NULL
                        ? "<null>"
                        : std::string(text ? text : "", sqlite3_column_bytes(statement, c)));
            }
        }
        sqlite3_finalize(statement);
        return cells;
    }
    // at(0) throws if the count query produced no cell, so a missing table fails loudly instead of
    // counting as zero.
    int Count() { return std::stoi(Query("SELECT count(*) FROM Addresses;").at(0)); }

private:
    // The connection belongs to this object alone: copying is deleted, so the destructor closes it
    // exactly once.
    sqlite3* m_db = nullptr;
};

// What a text becomes after a trip through the file: U+0000 is dropped by the quoting, every
// other character is narrowed to Windows-1252 and read back with it.
std::u16string AfterRoundTrip(std::u16string_view text) {
    // Example for the U+0000 case: u"x\0y" narrows to the three bytes x, NUL, y; the NUL is erased
    // and "xy" is widened back, which is what the test expects to be stored.
    std::string bytes = NarrowCp1252(text);
    std::erase(bytes, '\0');
    return WidenCp1252(bytes);
}

// The town is always "Berlin" and the other fields keep AddressTexts' defaults, so rows made this
// way differ only in the two names.
AddressTexts Texts(std::u16string_view first, std::u16string_view last) {
    AddressTexts texts;
    texts[column::FirstName] = first;
    texts[column::LastName] = last;
    texts[column::Town] = u"Berlin";
    return texts;
}

// Each test starts from its own copy of the delivered database, whose Addresses table is empty
// (see EmptyTableHasNoRowsAndNoColumns), so no test sees another's changes.
class SQLite3PowerClassTest : public testing::TestHome {
protected:
    void SetUp() override {
        // The string is built from kDatabaseFileName's code units one char each, which gives the
        // right name as long as that name is plain ASCII.
        Deliver(std::string(kDatabaseFileName.begin(), kDatabaseFileName.end()));
        dataFolder = dataHome() / "Tessalynx";
        fs::create_directories(dataFolder);
        fs::copy_file(programFolder() / fs::path(ToUtf8(kDatabaseFileName)), DbFile());
    }

    // DbFile is the copy as a filesystem path for RawDatabase and file checks; Db is the same file
    // as the UTF-16 path the executor takes, built by DatabaseFilePath from the folder with a
    // trailing slash.
    fs::path DbFile() const { return dataFolder / fs::path(ToUtf8(kDatabaseFileName)); }
    std::u16string Db() const { return DatabaseFilePath(U16(dataFolder) + u"/"); }

    // Entries 1..n, named First<i> / Last<i>, straight into the file.
    void AddEntries(int n) {
        RawDatabase raw(DbFile());
        // One explicit transaction makes all n inserts land in a single commit.
        raw.Exec("BEGIN;");
        for (int i = 1; i <= n; ++i) {
            const std::string id = std::to_string(i);
            // The sixteen values follow the table's column order, so the row must be updated here
            // if a column is added or moved; the last value is the ID.
            raw.Exec("INSERT INTO Addresses VALUES ('First" + id + "','Last" + id +
                     "','','','','Town','','','','','','','','','', " + id + ");");
        }
        raw.Exec("COMMIT;");
    }

    // m_values is row-major: cell (r, c) sits at r * m_columnCount + c. With 16 columns, row 2's
    // cells start at 32, and at() throws if the results are shorter than m_rowCount rows.
    std::vector<std::u16string> Column(const SQLite3PowerClass& sql, int column) const {
        std::vector<std::u16string> cells;
        for (int32_t r = 0; r < sql.m_rowCount; ++r) {
            cells.push_back(sql.m_values.at(r * sql.m_columnCount + column));
        }
        return cells;
    }

    // Set in SetUp to dataHome()/"Tessalynx", the folder Db() and DbFile() point into.
    fs::path dataFolder;
};

// An empty filter or sort leaves its clause out entirely, and each change is followed by a re-read
// SELECT that carries the sort it was given.
TEST_F(SQLite3PowerClassTest, StatementShapes) {
    StatementLog log;
    SQLite3PowerClass sql;
    ASSERT_TRUE(sql.Select(Db(), u"Addresses", u"", u""));
    EXPECT_EQ(log.Take(), std::vector<std::string>{"SELECT * FROM Addresses;"});

    ASSERT_TRUE(sql.Select(Db(), u"Addresses", u"Town LIKE 'B%'", u"LastName"));
    EXPECT_EQ(log.Take(), std::vector<std::string>{
                              "SELECT * FROM Addresses WHERE Town LIKE 'B%' ORDER BY LastName;"});

    ASSERT_TRUE(sql.Select(Db(), u"Addresses", u"", u"ZIP"));
    EXPECT_EQ(log.Take(), std::vector<std::string>{"SELECT * FROM Addresses ORDER BY ZIP;"});

    // The INSERT is the table name followed by the clause exactly as ValuesClause built it, so the
    // clause supplies both the column list and the VALUES part.
    const std::u16string values = ValuesClause(Texts(u"Ann", u"Lee"), 1, ValuesForm::Editor);
    ASSERT_TRUE(sql.Insert(Db(), u"Addresses", values, u"FirstName ASC"));
    EXPECT_EQ(log.Take(),
              (std::vector<std::string>{"INSERT INTO Addresses " + ToUtf8(values) + ";",
                                        "SELECT * FROM Addresses ORDER BY FirstName ASC;"}));

    // With an empty sort the re-read after the change is a plain SELECT without ORDER BY.
    ASSERT_TRUE(sql.Update(Db(), u"Addresses", u"ZIP='1'", u"ID = 1", u""));
    EXPECT_EQ(log.Take(), (std::vector<std::string>{"UPDATE Addresses SET ZIP='1' WHERE ID = 1;",
                                                    "SELECT * FROM Addresses;"}));

    ASSERT_TRUE(sql.Delete(Db(), u"Addresses", u"ID='1'", u"LastName"));
    EXPECT_EQ(log.Take(), (std::vector<std::string>{"DELETE FROM Addresses WHERE ID='1';",
                                                    "SELECT * FROM Addresses ORDER BY LastName;"}));
}

// The table exists with sixteen columns, yet with no row the executor reports no column names and
// a column count of zero.
TEST_F(SQLite3PowerClassTest, EmptyTableHasNoRowsAndNoColumns) {
    SQLite3PowerClass sql;
    ASSERT_TRUE(sql.Select(Db(), u"Addresses", u"", u""));
    EXPECT_EQ(sql.m_rowCount, 0);
    EXPECT_EQ(sql.m_columnCount, 0);
    EXPECT_TRUE(sql.m_columnNames.empty());
    EXPECT_TRUE(sql.m_values.empty());
}

// Three rows of sixteen columns give 3 * 16 = 48 cells; the second row starts at index 16 and the
// third at 32.
TEST_F(SQLite3PowerClassTest, ThreeRowsGiveSixteenNamesAndFortyEightCells) {
    AddEntries(3);
    {
        RawDatabase raw(DbFile());
        // Row 2's Company is set to NULL so the check below can show NULL reading back as empty
        // text.
        raw.Exec("UPDATE Addresses SET Company = NULL WHERE ID = 2;");
        // Cells of other types read as text, up to the first NUL of that text.
        raw.Exec("UPDATE Addresses SET ZIP = 1.5, Phone = X'61006263', Fax = X'80' WHERE ID = 3;");
    }
    SQLite3PowerClass sql;
    ASSERT_TRUE(sql.Select(Db(), u"Addresses", u"", u"ID"));
    EXPECT_EQ(sql.m_rowCount, 3);
    EXPECT_EQ(sql.m_columnCount, 16);
    ASSERT_EQ(sql.m_columnNames.size(), 16u);
    for (int c = 0; c < 16; ++c)
        EXPECT_EQ(sql.m_columnNames[c], kColumnNames[c]) << c;
    ASSERT_EQ(sql.m_values.size(), 48u);
    EXPECT_EQ(sql.m_values[16 + column::LastName], u"Last2");
    EXPECT_EQ(sql.m_values[16 + column::Company], u"");  // NULL reads as empty text
    EXPECT_EQ(Column(sql, column::ID), (std::vector<std::u16string>{u"1", u"2", u"3"}));
    // The real 1.5 reads back as its text form, the blob 61 00 62 63 stops at its NUL and gives
    // "a", and the single byte 0x80 comes back through Windows-1252 as U+20AC.
    EXPECT_EQ(sql.m_values[32 + column::ZIP], u"1.5");
    EXPECT_EQ(sql.m_values[32 + column::Phone], u"a");
    EXPECT_EQ(sql.m_values[32 + column::Fax], u"\u20AC");
    // The last argument is the row index, so 2 picks the third row, whose ID is 3.
    auto record = AddressRecord::FromRow(sql.m_values, sql.m_columnCount, 2);
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(record->id, 3);
    EXPECT_EQ(record->texts[column::FirstName], u"First3");
}

// With four entries present the new one is expected to get ID 5, as the raw query confirms. The
// re-read sorted by FirstName puts Zoe after First1..First4 because "F" sorts before "Z".
TEST_F(SQLite3PowerClassTest, InsertIntoNRowsGivesNPlusOne) {
    AddEntries(4);
    SQLite3PowerClass sql;
    ASSERT_TRUE(
        sql.Insert(Db(), u"Addresses",
                   ValuesClause(Texts(u"Zoe", u"Adams"), NextEntryId(4), ValuesForm::Import),
                   u"FirstName ASC"));
    EXPECT_EQ(sql.m_rowCount, 5);
    EXPECT_EQ(sql.m_columnCount, 16);
    EXPECT_EQ(Column(sql, column::FirstName),
              (std::vector<std::u16string>{u"First1", u"First2", u"First3", u"First4", u"Zoe"}));
    EXPECT_EQ(RawDatabase(DbFile()).Query("SELECT ID FROM Addresses WHERE FirstName='Zoe';"),
              std::vector<std::string>{"5"});
}

// An empty condition would touch every row; both calls still return true because the re-read
// succeeds, but the file's bytes must stay exactly as they were.
TEST_F(SQLite3PowerClassTest, UpdateAndDeleteWithEmptyWhereAreRejectedAndChangeNothing) {
    AddEntries(3);
    const std::string before = ReadBytes(DbFile());
    SQLite3PowerClass sql;
    EXPECT_TRUE(sql.Update(Db(), u"Addresses", u"FirstName='X'", u"", u""));
    EXPECT_EQ(sql.m_rowCount, 3);  // the re-read
    EXPECT_EQ(Column(sql, column::FirstName),
              (std::vector<std::u16string>{u"First1", u"First2", u"First3"}));
    EXPECT_TRUE(sql.Delete(Db(), u"Addresses", u"", u""));
    EXPECT_EQ(sql.m_rowCount, 3);
    EXPECT_EQ(ReadBytes(DbFile()), before);
}

// A statement SQLite rejects still makes the call return true, but it clears all results. Each
// case first fills two rows so that the clearing can be seen; this differs from a file that cannot
// be opened, where the old results stay.
TEST_F(SQLite3PowerClassTest, RejectedStatementsLeaveEmptyResults) {
    AddEntries(2);
    struct Case {
        const char* name;
        std::u16string_view table, where, orderBy;
    } cases[] = {
        {"no such table", u"Nothing", u"", u""},
        {"no such column", u"Addresses", u"Nope = 1", u""},
        {"syntax error", u"Addresses", u"ID = = 1", u""},
        {"unterminated literal", u"Addresses", u"LastName LIKE 'x", u""},
        {"bad sort column", u"Addresses", u"", u"Nope"},
    };
    for (const auto& c : cases) {
        SQLite3PowerClass sql;
        ASSERT_TRUE(sql.Select(Db(), u"Addresses", u"", u""));
        ASSERT_EQ(sql.m_rowCount, 2);
        EXPECT_TRUE(sql.Select(Db(), c.table, c.where, c.orderBy)) << c.name;
        EXPECT_EQ(sql.m_rowCount, 0) << c.name;
        EXPECT_EQ(sql.m_columnCount, 0) << c.name;
        EXPECT_TRUE(sql.m_values.empty()) << c.name;
        EXPECT_TRUE(sql.m_columnNames.empty()) << c.name;
    }
    // A rejected change: nothing stored, the re-read still describes the table.
    SQLite3PowerClass sql;
    // The unknown column makes the insert fail; the re-read still reports the two existing rows,
    // and the raw count shows nothing was added.
    EXPECT_TRUE(sql.Insert(Db(), u"Addresses", u"(Nope) VALUES ('x')", u""));
    EXPECT_EQ(sql.m_rowCount, 2);
    EXPECT_EQ(RawDatabase(DbFile()).Count(), 2);
}

// A path that cannot be opened makes every call return false, creates neither the file nor its
// missing parent folder, and leaves the results of the earlier successful Select in place.
TEST_F(SQLite3PowerClassTest, MissingFileReturnsFalseAndCreatesNothing) {
    AddEntries(1);
    SQLite3PowerClass sql;
    ASSERT_TRUE(sql.Select(Db(), u"Addresses", u"", u""));
    const fs::path missing = dataFolder / "elsewhere" / "missing.sqlite";
    const fs::path missingHere = dataFolder / "missing.sqlite";
    const std::u16string values = ValuesClause(Texts(u"a", u"b"), 2, ValuesForm::Editor);
    EXPECT_FALSE(sql.Select(U16(missingHere), u"Addresses", u"", u""));
    EXPECT_FALSE(sql.Insert(U16(missingHere), u"Addresses", values, u""));
    EXPECT_FALSE(sql.Update(U16(missingHere), u"Addresses", u"ZIP='1'", u"ID = 1", u""));
    EXPECT_FALSE(sql.Delete(U16(missingHere), u"Addresses", u"ID = 1", u""));
    EXPECT_FALSE(sql.Select(U16(missing), u"Addresses", u"", u""));
    // An empty path is treated like a missing file and also returns false.
    EXPECT_FALSE(sql.Select(u"", u"Addresses", u"", u""));
    // RunInTransaction reports an unopenable file as Unreachable rather than RolledBack.
    EXPECT_EQ(sql.RunInTransaction(U16(missingHere), {u"DELETE FROM Addresses;"}),
              TransactionResult::Unreachable);
    EXPECT_FALSE(fs::exists(missingHere));
    EXPECT_FALSE(fs::exists(missing.parent_path()));
    // Results of the last successful call are untouched.
    EXPECT_EQ(sql.m_rowCount, 1);
    EXPECT_EQ(sql.m_columnCount, 16);
    EXPECT_EQ(sql.m_values.size(), 16u);
    EXPECT_EQ(sql.m_columnNames.size(), 16u);
}

// Both a text file of 5000 'x' bytes and a folder carrying a .sqlite name are refused in either
// access mode. The text file's bytes are unchanged afterwards and no rollback journal appears
// beside it.
TEST_F(SQLite3PowerClassTest, FileSQLiteRefusesReturnsFalseAndStaysAsItWas) {
    AddEntries(1);
    const fs::path text = dataFolder / "notes.sqlite";
    const std::string content(5000, 'x');
    WriteBytes(text, content);
    const fs::path folder = dataFolder / "folder.sqlite";
    fs::create_directories(folder);

    for (const fs::path& path : {text, folder}) {
        SQLite3PowerClass sql;
        ASSERT_TRUE(sql.Select(Db(), u"Addresses", u"", u""));
        EXPECT_FALSE(sql.Select(U16(path), u"Addresses", u"", u"")) << path;
        EXPECT_FALSE(sql.Select(U16(path), u"Addresses", u"", u"", DatabaseAccess::ReadOnly))
            << path;
        EXPECT_FALSE(sql.Insert(U16(path), u"Addresses", u"(ID) VALUES (1)", u"")) << path;
        EXPECT_FALSE(sql.Delete(U16(path), u"Addresses", u"ID = 1", u"")) << path;
        EXPECT_EQ(sql.RunInTransaction(U16(path), {u"DELETE FROM Addresses;"}),
                  TransactionResult::Unreachable)
            << path;
        // The results are those of the Select on the real database made before the refused calls.
        EXPECT_EQ(sql.m_rowCount, 1) << path;
        EXPECT_EQ(sql.m_values.size(), 16u) << path;
    }
    EXPECT_EQ(ReadBytes(text), content);
    EXPECT_FALSE(fs::exists(dataFolder / "notes.sqlite-journal"));
}

// Counts this process's open descriptors through /proc/self/fd. The directory iterator holds one
// descriptor of its own while counting, but it does so on both counts alike.
size_t OpenFileCount() {
    return static_cast<size_t>(std::distance(fs::directory_iterator("/proc/self/fd"), {}));
}

// Twenty rounds of successful, rejected and unopenable calls; an unchanged descriptor count shows
// every path, failing ones included, closes what it opened. The text file and the folder are made
// before the first count so they cannot skew it.
TEST_F(SQLite3PowerClassTest, EveryCallClosesItsConnection) {
    const fs::path text = dataFolder / "notes.sqlite";
    WriteBytes(text, std::string(5000, 'x'));
    const fs::path folder = dataFolder / "folder.sqlite";
    fs::create_directories(folder);
    const size_t before = OpenFileCount();
    for (int i = 0; i < 20; ++i) {
        SQLite3PowerClass sql;
        (void)sql.Select(Db(), u"Addresses", u"", u"");
        (void)sql.Select(Db(), u"Addresses", u"Nope = 1", u"");
        (void)sql.Insert(Db(), u"Addresses", u"(ID) VALUES (1)", u"");
        (void)sql.Select(U16(text), u"Addresses", u"", u"");
        (void)sql.Select(U16(folder), u"Addresses", u"", u"");
        (void)sql.RunInTransaction(Db(), {u"DELETE FROM Nowhere;"});
    }
    EXPECT_EQ(OpenFileCount(), before);
}

// SQLite accepts a zero-length file as an empty database, so Select returns true and the missing
// table is handled like any rejected statement, with empty results.
TEST_F(SQLite3PowerClassTest, EmptyFileIsADatabaseWithoutTheTable) {
    const fs::path empty = dataFolder / "empty.sqlite";
    WriteBytes(empty, "");
    SQLite3PowerClass sql;
    EXPECT_TRUE(sql.Select(U16(empty), u"Addresses", u"", u""));
    EXPECT_EQ(sql.m_rowCount, 0);
    EXPECT_EQ(sql.m_columnCount, 0);
}

TEST_F(SQLite3PowerClassTest, TextIsStoredAsWindows1252AndReplacementsAreListed) {
    SQLite3PowerClass sql;
    AddressTexts texts = Texts(u"J\u00FCrgen", u"\u20AC uro \u201Cq\u201D \u2026");
    texts[column::Company] = u"\u0160koda \u0141\u00F3d\u017A \u4E2D\u6587\u4E2D";
    ASSERT_TRUE(sql.Insert(Db(), u"Addresses", ValuesClause(texts, 1, ValuesForm::Editor), u""));
    EXPECT_EQ(sql.m_replacedCharacters, u"\u0141\u017A\u4E2D\u6587");
    RawDatabase raw(DbFile());
    // The literal is split after \xF3 because a hex escape would otherwise swallow the following
    // "d" as another hex digit.
    EXPECT_EQ(raw.Query("SELECT FirstName, LastName, Company FROM Addresses;"),
              (std::vector<std::string>{"J\xFCrgen", "\x80 uro \x93q\x94 \x85",
                                        "\x8Akoda L\xF3"
                                        "dz ???"}));
    ASSERT_EQ(sql.m_rowCount, 1);
    // The re-read widens the stored bytes again, so characters that have a Windows-1252 byte, such
    // as ü, €, the curly quotes and the ellipsis, come back unchanged.
    EXPECT_EQ(sql.m_values[column::FirstName], u"J\u00FCrgen");
    EXPECT_EQ(sql.m_values[column::LastName], u"\u20AC uro \u201Cq\u201D \u2026");
    EXPECT_EQ(sql.m_values[column::Company],
              u"\u0160koda L\u00F3"
              u"dz ???");

    // The search filter finds what the list shows.
    ASSERT_TRUE(sql.Select(Db(), u"Addresses", u"LastName LIKE '\u20AC%'", u""));
    EXPECT_EQ(sql.m_rowCount, 1);
    // The list of replacements describes only the current call; a Select that writes nothing
    // leaves it empty.
    EXPECT_TRUE(sql.m_replacedCharacters.empty());

    // An older file's bytes read back as the characters they are, and a save of what was read
    // writes the same bytes again.
    raw.Exec("UPDATE Addresses SET Town = X'80AC9D' WHERE ID = 1;");
    // The bytes 80 AC 9D are expected back as U+20AC, U+00AC and U+009D; 0x9D has no Windows-1252
    // character and comes back as U+009D, which lets the update below write the very same byte
    // again.
    ASSERT_TRUE(sql.Select(Db(), u"Addresses", u"", u""));
    const std::u16string town = sql.m_values[column::Town];
    EXPECT_EQ(town, u"\u20AC\u00AC\u009D");
    ASSERT_TRUE(
        sql.Update(Db(), u"Addresses", u"Town='" + SqlQuoted(town) + u"'", IdEquals(1), u""));
    EXPECT_EQ(raw.Query("SELECT hex(Town) FROM Addresses;"), std::vector<std::string>{"80AC9D"});
    EXPECT_TRUE(sql.m_replacedCharacters.empty());
}

// LIKE works on the stored Windows-1252 bytes: ASCII letters ignore case, while accented letters
// match only themselves, and each one counts as a single character for "_".
TEST_F(SQLite3PowerClassTest, LikeComparesTheStoredCharacters) {
    const std::vector<std::u16string> names = {u"M\u00FCller",  u"M\u00F6ller", u"Muller",
                                               u"M\u00FCnchen", u"\u20AC 5",    u"SMITH",
                                               u"Smithson",     u"50% off",     u"a_b"};
    // One entry per name, with IDs 1 to 9 and an empty first name, each inserted through a fresh
    // executor.
    for (size_t i = 0; i < names.size(); ++i) {
        SQLite3PowerClass sql;
        ASSERT_TRUE(sql.Insert(
            Db(), u"Addresses",
            ValuesClause(Texts(u"", names[i]), static_cast<int32_t>(i + 1), ValuesForm::Editor),
            u""));
    }
    struct Case {
        const char* name;
        std::u16string where;
        std::vector<std::u16string> found;  // last names, sorted
    } cases[] = {
        {"accented letters are not folded", u"LastName LIKE 'M\u00F6ller'", {u"M\u00F6ller"}},
        {"nor matched by another one", u"LastName LIKE '%\u00F8%'", {}},
        {"a plain letter is no accented one", u"LastName LIKE 'Muller'", {u"Muller"}},
        {"upper-case accented letters differ", u"LastName LIKE 'M\u00DCller'", {}},
        {"euro sign", u"LastName LIKE '\u20AC%'", {u"\u20AC 5"}},
        {"ASCII letters ignore case", u"LastName LIKE 'smith'", {u"SMITH"}},
        {"% runs", u"LastName LIKE 'smith%'", {u"SMITH", u"Smithson"}},
        {"_ is one character",
         u"LastName LIKE 'M_ller'",
         {u"M\u00F6ller", u"M\u00FCller", u"Muller"}},
        {"_ is one accented character", u"LastName LIKE 'M_nchen'", {u"M\u00FCnchen"}},
        {"whole cell", u"LastName LIKE 'M\u00FC'", {}},
        {"escape", u"LastName LIKE '50\\% off' ESCAPE '\\'", {u"50% off"}},
        {"escaped underscore", u"LastName LIKE '%\\_%' ESCAPE '\\'", {u"a_b"}},
        {"NULL matches nothing", u"LastName LIKE NULL", {}},
        {"NOT LIKE",
         u"LastName NOT LIKE '%l%' AND LastName NOT LIKE '%\u00FC%' AND "
         u"LastName NOT LIKE '%5%' AND LastName NOT LIKE '%b'",
         {u"SMITH", u"Smithson"}},
    };
    for (const auto& c : cases) {
        SQLite3PowerClass sql;
        ASSERT_TRUE(sql.Select(Db(), u"Addresses", c.where, u"LastName")) << c.name;
        // A filter that matches nothing still ran, so m_statementRan tells "no match" apart from
        // "rejected".
        EXPECT_TRUE(sql.m_statementRan) << c.name;
        std::vector<std::u16string> found = Column(sql, column::LastName);
        std::sort(found.begin(), found.end());
        std::vector<std::u16string> expected = c.found;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(found, expected) << c.name;
    }
    // An escape of more than one character is an error, as with SQLite's own LIKE.
    SQLite3PowerClass sql;
    // The call returns true because the file opened; only m_statementRan and the error text show
    // that the statement itself was refused.
    ASSERT_TRUE(sql.Select(Db(), u"Addresses", u"LastName LIKE 'a' ESCAPE 'xy'", u""));
    EXPECT_FALSE(sql.m_statementRan);
    EXPECT_NE(sql.m_statementError.find(u"ESCAPE"), std::u16string::npos);
}

// Each text is inserted as a new entry, then moved into another field by an update, then looked up
// with LIKE. What is stored is expected to equal AfterRoundTrip of the text, not the text itself.
// U+0127 and U+0100 are chosen because their low bytes are a quote and a NUL.
TEST_F(SQLite3PowerClassTest, HostileTextsAreStoredAsTextAndTheTableStaysIntact) {
    struct Case {
        const char* name;
        std::u16string text;
    } cases[] = {
        {"quote", u"O'Brien"},
        {"doubled quotes", u"a''b''"},
        {"only quotes", u"'''"},
        {"U+0127", u"x\u0127y"},
        {"U+0100", u"x\u0100y"},
        {"U+0000", std::u16string(u"x\0y", 3)},
        {"injection", u"'); DROP TABLE Addresses; --"},
        {"injection in a SET", u"', ID = 99 WHERE 1=1; --"},
        {"percent", u"100%"},
        {"underscore", u"a_b"},
        {"semicolon", u"a;b;"},
        {"CR LF", u"line 1\r\nline 2"},
        {"tab", u"a\tb"},
        {"300 characters", std::u16string(300, u'w')},
        {"10,000 characters", std::u16string(10000, u'\u00E9')},
        {"above U+00FF", u"\u4E2D\u6587 \u0142\u00F3d\u017A \U0001F600"},
    };
    AddEntries(2);
    // n counts the entries in the table; each case adds the entry with the next ID.
    int32_t n = 2;
    for (const auto& c : cases) {
        SQLite3PowerClass sql;
        AddressTexts texts = Texts(c.text, u"Last");
        texts[column::MoreInfo] = c.text;
        ASSERT_TRUE(sql.Insert(Db(), u"Addresses",
                               ValuesClause(texts, NextEntryId(n), ValuesForm::Editor), u""))
            << c.name;
        ++n;
        ASSERT_EQ(sql.m_rowCount, n) << c.name;
        ASSERT_EQ(sql.m_columnCount, 16) << c.name;
        // The re-read has no ORDER BY, and the new entry is expected as its last row, at index n -
        // 1.
        auto stored = AddressRecord::FromRow(sql.m_values, sql.m_columnCount, n - 1);
        ASSERT_TRUE(stored.has_value()) << c.name;
        EXPECT_EQ(stored->id, n) << c.name;
        EXPECT_EQ(stored->texts[column::FirstName], AfterRoundTrip(c.text)) << c.name;
        EXPECT_EQ(stored->texts[column::MoreInfo], AfterRoundTrip(c.text)) << c.name;
        EXPECT_EQ(stored->texts[column::LastName], u"Last") << c.name;

        // Update the same entry with the text in another field.
        texts = Texts(u"Plain", c.text);
        // SetClause writes every field of texts, so the first name becomes "Plain" and the hostile
        // text lands in LastName.
        ASSERT_TRUE(sql.Update(Db(), u"Addresses", SetClause(texts), IdEquals(n), u"")) << c.name;
        ASSERT_EQ(sql.m_rowCount, n) << c.name;
        stored = AddressRecord::FromRow(sql.m_values, sql.m_columnCount, n - 1);
        EXPECT_EQ(stored->texts[column::LastName], AfterRoundTrip(c.text)) << c.name;
        EXPECT_EQ(stored->texts[column::FirstName], u"Plain") << c.name;
        EXPECT_EQ(stored->id, n) << c.name;

        // The search filter with the quoted text finds it (LIKE: the text matches itself).
        ASSERT_TRUE(
            sql.Select(Db(), u"Addresses", u"LastName LIKE '" + SqlQuoted(c.text) + u"'", u""))
            << c.name;
        // Other rows may match too, since % and _ in a text act as wildcards; only the presence of
        // entry n is checked, by its ID as text.
        const auto found = Column(sql, column::ID);
        EXPECT_NE(std::find(found.begin(), found.end(), PowerClass::IntToText(n)), found.end())
            << c.name;
    }
    // Every other entry is untouched and the table is whole.
    SQLite3PowerClass sql;
    ASSERT_TRUE(sql.Select(Db(), u"Addresses", u"", u"ID"));
    EXPECT_EQ(sql.m_rowCount, n);
    EXPECT_EQ(sql.m_columnNames.size(), 16u);
    EXPECT_EQ(sql.m_values[column::FirstName], u"First1");
    EXPECT_EQ(sql.m_values[16 + column::FirstName], u"First2");
    RawDatabase raw(DbFile());
    EXPECT_EQ(raw.Query("SELECT count(*) FROM sqlite_schema WHERE name='Addresses';"),
              std::vector<std::string>{"1"});
    EXPECT_EQ(raw.Query("SELECT count(*) FROM Addresses WHERE ID = 99;"),
              std::vector<std::string>{"0"});
}

// A call carrying a second statement runs nothing at all, not even the first one, as the empty
// statement log shows. Select still returns true with empty results, and the file's bytes stay as
// they were.
TEST_F(SQLite3PowerClassTest, OnlyOneStatementPerCall) {
    AddEntries(3);
    const std::string before = ReadBytes(DbFile());
    struct Case {
        const char* name;
        std::u16string where, orderBy;
    } cases[] = {
        {"sort column from a damaged settings file", u"", u"LastName; DROP TABLE Addresses"},
        {"filter with a second statement", u"ID = 1; DELETE FROM Addresses", u""},
        {"second statement after a comment", u"ID = 1; -- x\nDELETE FROM Addresses", u""},
        {"NUL in the filter", std::u16string(u"ID = 1\0; DROP TABLE Addresses", 30), u""},
        {"U+037E (a question mark that looks like a semicolon)",
         u"ID = 1\u037E DROP TABLE Addresses", u""},
    };
    for (const auto& c : cases) {
        StatementLog log;
        SQLite3PowerClass sql;
        EXPECT_TRUE(sql.Select(Db(), u"Addresses", c.where, c.orderBy)) << c.name;
        EXPECT_EQ(sql.m_rowCount, 0) << c.name;
        EXPECT_TRUE(sql.m_values.empty()) << c.name;
        EXPECT_TRUE(log.Take().empty()) << c.name;  // nothing ran at all
    }
    SQLite3PowerClass sql;
    // Delete, Update and Insert refuse their second statement in the same way; the re-read still
    // reports the three entries.
    EXPECT_TRUE(sql.Delete(Db(), u"Addresses", u"ID = 1; DELETE FROM Addresses", u""));
    EXPECT_TRUE(sql.Update(Db(), u"Addresses", u"ZIP='1'", u"ID = 1; DROP TABLE Addresses", u""));
    EXPECT_TRUE(sql.Insert(Db(), u"Addresses", u"(ID) VALUES (9); DELETE FROM Addresses", u""));
    EXPECT_EQ(sql.m_rowCount, 3);
    // Only U+0027 ends a literal: characters that look like a quote, or whose low byte is one,
    // stay inside it.
    for (const std::u16string where : {u"LastName LIKE 'x\u0127; DELETE FROM Addresses; --'",
                                       u"LastName LIKE 'x\uFF07; DELETE FROM Addresses; --'",
                                       u"LastName LIKE 'x\u2019; DELETE FROM Addresses; --'"}) {
        // These statements ran and matched nothing, which shows that the look-alike quote
        // characters stayed inside the literal instead of ending it.
        EXPECT_TRUE(sql.Select(Db(), u"Addresses", where, u""));
        EXPECT_TRUE(sql.m_statementRan);
        EXPECT_EQ(sql.m_rowCount, 0);
    }
    EXPECT_EQ(ReadBytes(DbFile()), before);

    // Whitespace and a comment are no second statement.
    EXPECT_TRUE(sql.Select(Db(), u"Addresses", u"ID = 2 -- the second", u""));
    EXPECT_EQ(sql.m_rowCount, 1);
    EXPECT_TRUE(sql.Select(Db(), u"Addresses", u"ID = 2\r\n", u"\tLastName "));
    EXPECT_EQ(sql.m_rowCount, 1);
}

// IdEquals gives an unquoted number and IdEqualsQuoted the same id in quotes (ID='3' in the
// transaction log below); both forms must select entry 5.
TEST_F(SQLite3PowerClassTest, IdMatchesQuotedAndUnquoted) {
    AddEntries(6);
    for (const std::u16string& where : {IdEquals(5), IdEqualsQuoted(5)}) {
        SQLite3PowerClass sql;
        ASSERT_TRUE(sql.Select(Db(), u"Addresses", where, u""));
        EXPECT_EQ(Column(sql, column::FirstName), std::vector<std::u16string>{u"First5"})
            << ToUtf8(where);
    }
}

// After each removal RenumberAfterRemoval may name a move of the highest id into the gap. The
// check is that IDs always run 1..n with no hole, each case going on from the table the previous
// case left.
TEST_F(SQLite3PowerClassTest, RemovalKeepsIdsWithoutGaps) {
    AddEntries(10);
    struct Case {
        const char* name;
        int32_t removedId;
    } cases[] = {{"a middle entry", 3}, {"the last entry", 9}, {"the first entry", 1}};
    int32_t n = 10;
    for (const auto& c : cases) {
        SQLite3PowerClass sql;
        ASSERT_TRUE(sql.Delete(Db(), u"Addresses", IdEqualsQuoted(c.removedId), u"")) << c.name;
        ASSERT_EQ(sql.m_rowCount, n - 1) << c.name;
        // RenumberAfterRemoval takes the removed id and the count left; it returns nothing when
        // the removed id was the highest, as with 9 of 9.
        if (auto move = RenumberAfterRemoval(c.removedId, sql.m_rowCount)) {
            ASSERT_TRUE(sql.Update(Db(), u"Addresses", move->SetText(), move->WhereText(), u""));
        }
        --n;
        ASSERT_TRUE(sql.Select(Db(), u"Addresses", u"", u"ID"));
        std::vector<std::u16string> expected;
        for (int32_t id = 1; id <= n; ++id)
            expected.push_back(PowerClass::IntToText(id));
        EXPECT_EQ(Column(sql, column::ID), expected) << c.name;
    }
    // 3 of 10 removed: First10 took 3. Then 9 of 9 (First9) removed: nothing moved. Then 1 of 8
    // removed: First8 took 1.
    SQLite3PowerClass sql;
    ASSERT_TRUE(sql.Select(Db(), u"Addresses", u"", u"ID"));
    EXPECT_EQ(Column(sql, column::FirstName),
              (std::vector<std::u16string>{u"First8", u"First2", u"First10", u"First4", u"First5",
                                           u"First6", u"First7"}));
}

// RunInTransaction wraps its statements in BEGIN IMMEDIATE and COMMIT, and any refused statement
// rolls the whole list back. Each failure case would empty the table if it committed, so an
// unchanged count and unchanged file bytes prove the rollback.
TEST_F(SQLite3PowerClassTest, TransactionCommitsAllOrNothing) {
    AddEntries(10);
    SQLite3PowerClass sql;
    // Removing entry 3 in one transaction.
    const auto move = RenumberAfterRemoval(3, 9);
    ASSERT_TRUE(move.has_value());
    StatementLog log;
    EXPECT_EQ(
        sql.RunInTransaction(Db(), {u"DELETE FROM Addresses WHERE " + IdEqualsQuoted(3) + u";",
                                    u"UPDATE Addresses SET " + move->SetText() + u" WHERE " +
                                        move->WhereText() + u";"}),
        TransactionResult::Committed);
    EXPECT_EQ(log.Take(),
              (std::vector<std::string>{"BEGIN IMMEDIATE;", "DELETE FROM Addresses WHERE ID='3';",
                                        "UPDATE Addresses SET ID='3' WHERE ID='10';", "COMMIT;"}));
    // This connection stays open through the failure cases, and reading the count through it shows
    // it does not block the executor's transactions.
    RawDatabase raw(DbFile());
    EXPECT_EQ(raw.Query("SELECT FirstName FROM Addresses WHERE ID = 3;"),
              std::vector<std::string>{"First10"});
    EXPECT_EQ(raw.Count(), 9);

    const std::string before = ReadBytes(DbFile());
    struct Case {
        const char* name;
        std::vector<std::u16string> statements;
    } cases[] = {
        {"a rejected statement", {u"DELETE FROM Addresses;", u"DELETE FROM Nowhere;"}},
        {"two statements in one", {u"DELETE FROM Addresses WHERE ID = 1; DELETE FROM Addresses;"}},
        {"a nested transaction", {u"DELETE FROM Addresses;", u"BEGIN;"}},
        {"a savepoint", {u"DELETE FROM Addresses;", u"SAVEPOINT a;", u"RELEASE a;"}},
        {"a rollback", {u"ROLLBACK;", u"DELETE FROM Addresses;"}},
        {"an early commit", {u"DELETE FROM Addresses;", u"COMMIT;", u"DROP TABLE Nowhere;"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sql.RunInTransaction(Db(), c.statements), TransactionResult::RolledBack)
            << c.name;
        EXPECT_EQ(raw.Count(), 9) << c.name;
    }
    EXPECT_EQ(ReadBytes(DbFile()), before);
}

TEST_F(SQLite3PowerClassTest, ReadOnlySelectReadsWithoutWriting) {
    AddEntries(2);
    // With write permission removed, a read-only Select must still succeed, sorted LastName DESC
    // so Last2 comes first.
    fs::permissions(DbFile(), fs::perms::owner_read | fs::perms::group_read);
    SQLite3PowerClass sql;
    ASSERT_TRUE(sql.Select(Db(), u"Addresses", u"", u"LastName DESC", DatabaseAccess::ReadOnly));
    EXPECT_EQ(Column(sql, column::LastName), (std::vector<std::u16string>{u"Last2", u"Last1"}));
    EXPECT_TRUE(sql.Select(Db(), u"Addresses", u"ID = 1", u"", DatabaseAccess::ReadOnly));
    EXPECT_EQ(sql.m_rowCount, 1);
}

// Sorted so that folder contents can be compared before and after regardless of the order the
// directory lists them.
std::vector<std::string> Names(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A read-only Select of a database in write-ahead-log mode must leave no -wal or -shm file beside
// it. Its bytes stay unchanged, and a name containing %, # and ? must reach the file as named.
TEST_F(SQLite3PowerClassTest, ReadOnlySelectPutsNothingBesideAWriteAheadLogDatabase) {
    // An import source in write-ahead-log mode, under a name with the characters a URI escapes.
    AddEntries(2);
    const fs::path source = dataFolder / "import" / "100% #1?.sqlite";
    fs::create_directories(source.parent_path());
    fs::copy_file(DbFile(), source);
    // The temporary connection closes at the end of this line; the assertion after it checks that
    // it left only the database file.
    RawDatabase(source).Exec("PRAGMA journal_mode=WAL;");
    ASSERT_EQ(Names(source.parent_path()), std::vector<std::string>{"100% #1?.sqlite"});
    const std::string before = ReadBytes(source);

    SQLite3PowerClass sql;
    ASSERT_TRUE(sql.Select(U16(source), u"Addresses", u"", u"ID", DatabaseAccess::ReadOnly));
    EXPECT_EQ(Column(sql, column::LastName), (std::vector<std::u16string>{u"Last1", u"Last2"}));
    EXPECT_EQ(Names(source.parent_path()), std::vector<std::string>{"100% #1?.sqlite"});
    EXPECT_EQ(ReadBytes(source), before);
}

// The copy is taken while the live connection is still open with automatic checkpoints off, so
// entry 2 exists only in the copied -wal file; a read-only Select must still see it.
TEST_F(SQLite3PowerClassTest, ReadOnlySelectReadsTheLogLeftBesideADatabase) {
    // A copy of a database whose newest entry is still only in its write-ahead log.
    AddEntries(1);
    const fs::path copy = dataFolder / "copy.sqlite";
    {
        RawDatabase live(DbFile());
        live.Exec("PRAGMA journal_mode=WAL;");
        live.Exec("PRAGMA wal_autocheckpoint=0;");
        live.Exec("INSERT INTO Addresses (LastName, ID) VALUES ('Logged', 2);");
        fs::copy_file(DbFile(), copy);
        // Both copies happen inside the block, before the live connection closes and folds the log
        // back into the file.
        fs::copy_file(fs::path(DbFile()) += "-wal", fs::path(copy) += "-wal");
    }
    SQLite3PowerClass sql;
    ASSERT_TRUE(sql.Select(U16(copy), u"Addresses", u"", u"ID", DatabaseAccess::ReadOnly));
    EXPECT_EQ(Column(sql, column::LastName), (std::vector<std::u16string>{u"Last1", u"Logged"}));
}

TEST_F(SQLite3PowerClassTest, PathsOutsideAscii) {
    // The empty last component adds a trailing separator, so the folder path ends in "/" as
    // DatabaseFilePath is given it elsewhere.
    const fs::path koeln = dataHome() / ToUtf8(u"K\u00F6ln \u20AC") / "";
    fs::create_directories(koeln);
    fs::copy_file(DbFile(), koeln / ToUtf8(kDatabaseFileName));
    const std::u16string path = DatabaseFilePath(U16(koeln));
    ASSERT_TRUE(path.find(u"K\u00F6ln \u20AC/tessalynx") != std::u16string::npos);
    SQLite3PowerClass sql;
    ASSERT_TRUE(sql.Insert(path, u"Addresses",
                           ValuesClause(Texts(u"A", u"B"), 1, ValuesForm::Editor), u""));
    EXPECT_EQ(sql.m_rowCount, 1);
    EXPECT_EQ(RawDatabase(koeln / ToUtf8(kDatabaseFileName)).Count(), 1);
    // The insert landed only in the file under the non-ASCII folder; the fixture's own copy still
    // has no entries.
    EXPECT_EQ(RawDatabase(DbFile()).Count(), 0);
}

TEST_F(SQLite3PowerClassTest, RelativePathThatLooksLikeAUriIsAFileName) {
    // This SQLite reads "file:x/a.sqlite" as the URI of "x/a.sqlite"; the executor must open the
    // file the name means, the one FileExists checked.
    const fs::path work = dataFolder / "work";
    fs::create_directories(work / "file:x");
    fs::create_directories(work / "x");
    // The copy under "file:x" is taken before AddEntries, so it is the empty one; the one-entry
    // copy goes under "x".
    fs::copy_file(DbFile(), work / "file:x" / "a.sqlite");  // empty
    AddEntries(1);
    fs::copy_file(DbFile(), work / "x" / "a.sqlite");  // one entry
    const fs::path previous = fs::current_path();
    // The relative path resolves against the working directory, which is restored before the
    // checks so later tests run from the original one.
    fs::current_path(work);
    SQLite3PowerClass sql;
    const bool selected = sql.Select(u"file:x/a.sqlite", u"Addresses", u"", u"");
    fs::current_path(previous);
    EXPECT_TRUE(selected);
    // Zero rows means the executor opened work/file:x/a.sqlite; reading the name as a URI would
    // have found the copy with one entry.
    EXPECT_EQ(sql.m_rowCount, 0);
}

}  // namespace
}  // namespace corvana

namespace corvana {
namespace {

// The return value says whether the file could be opened and re-read; m_statementRan and
// m_statementError say whether the call's own statement ran.
TEST_F(SQLite3PowerClassTest, ReportsWhetherTheStatementRan) {
    AddEntries(1);
    SQLite3PowerClass sql;
    ASSERT_TRUE(sql.Update(Db(), u"Addresses", u"ZIP='1'", u"ID = 1", u""));
    EXPECT_TRUE(sql.m_statementRan);
    EXPECT_TRUE(sql.m_statementError.empty());

    // Rejected: the re-read afterwards runs, but the change did not.
    ASSERT_TRUE(sql.Update(Db(), u"Addresses", u"Nope='1'", u"ID = 1", u""));
    EXPECT_FALSE(sql.m_statementRan);
    EXPECT_NE(sql.m_statementError.find(u"Nope"), std::u16string::npos);
    EXPECT_EQ(sql.m_rowCount, 1);

    // Another connection holds the write lock past the busy timeout.
    RawDatabase other(DbFile());
    // BEGIN IMMEDIATE takes the write lock on the other connection, so the executor's insert waits
    // out its busy timeout and fails while its re-read still succeeds.
    other.Exec("BEGIN IMMEDIATE;");
    ASSERT_TRUE(sql.Insert(Db(), u"Addresses",
                           ValuesClause(Texts(u"a", u"b"), 2, ValuesForm::Editor), u""));
    EXPECT_FALSE(sql.m_statementRan);
    EXPECT_FALSE(sql.m_statementError.empty());
    // Releasing the lock before counting lets the count show the insert never landed: one entry,
    // as before.
    other.Exec("ROLLBACK;");
    EXPECT_EQ(RawDatabase(DbFile()).Count(), 1);

    // An unopenable file makes the call return false and also leaves m_statementRan false.
    EXPECT_FALSE(sql.Select(U16(dataFolder / "missing.sqlite"), u"Addresses", u"", u""));
    EXPECT_FALSE(sql.m_statementRan);
}

// PassesQuickCheck judges a file's soundness and, given a table name, also requires that exact
// table. An empty file passes without a name but has no table, "_" is matched literally, and the
// folder's contents stay the same for every case, missing file included.
TEST_F(SQLite3PowerClassTest, QuickCheckJudgesTheFileAloneAndLeavesNothingBeside) {
    AddEntries(1);
    const fs::path folder = dataFolder / "check";
    fs::create_directories(folder);
    fs::copy_file(DbFile(), folder / "book.sqlite");
    fs::copy_file(DbFile(), folder / "other.sqlite");
    RawDatabase(folder / "other.sqlite").Exec("DROP TABLE Addresses; CREATE TABLE T (a);");
    std::string torn = ReadBytes(DbFile());
    // Keeping only the first half of the bytes makes a database cut off partway through.
    torn.resize(torn.size() / 2);
    WriteBytes(folder / "torn.sqlite", torn);
    WriteBytes(folder / "noise.sqlite", std::string(4096, 'x'));
    WriteBytes(folder / "empty.sqlite", "");
    struct Case {
        const char* name;
        const char* file;
        std::u16string_view table;
        bool passes;
    };
    const Case cases[] = {
        {"sound", "book.sqlite", u"", true},
        {"sound with its table", "book.sqlite", u"Addresses", true},
        {"sound without the table", "other.sqlite", u"Addresses", false},
        {"a table name is no pattern", "other.sqlite", u"_", false},
        {"cut in half", "torn.sqlite", u"", false},
        {"no database", "noise.sqlite", u"", false},
        {"empty file", "empty.sqlite", u"", true},
        {"empty file has no table", "empty.sqlite", u"Addresses", false},
        {"missing", "missing.sqlite", u"", false},
    };
    const std::vector<std::string> before = Names(folder);
    for (const Case& c : cases) {
        SQLite3PowerClass sql;
        EXPECT_EQ(sql.PassesQuickCheck(U16(folder / c.file), c.table), c.passes) << c.name;
        EXPECT_EQ(Names(folder), before) << c.name;
    }
}

// FoldInLog writes what the log beside a database holds into the file itself and removes the -wal
// and -shm files. It fails while another connection holds the log, and returns true for a missing
// file.
TEST_F(SQLite3PowerClassTest, FoldInLogBringsTheFileAloneToItsLastCommit) {
    // Copies of a database whose newest entry is only in the log a killed run left beside it.
    AddEntries(1);
    const fs::path held = dataFolder / "held.sqlite";
    const fs::path copy = dataFolder / "copy.sqlite";
    {
        RawDatabase live(DbFile());
        live.Exec("PRAGMA journal_mode=WAL;");
        live.Exec("PRAGMA wal_autocheckpoint=0;");
        live.Exec("INSERT INTO Addresses (LastName, ID) VALUES ('Logged', 2);");
        for (const fs::path& target : {held, copy}) {
            fs::copy_file(DbFile(), target);
            fs::copy_file(fs::path(DbFile()) += "-wal", fs::path(target) += "-wal");
        }
    }
    SQLite3PowerClass sql;
    {
        // While another connection holds the log, it cannot be folded in and stays.
        RawDatabase holder(held);
        // Opening and reading the held copy shows two entries, so the log is in use by this
        // connection while FoldInLog is tried.
        EXPECT_EQ(holder.Count(), 2);
        EXPECT_FALSE(sql.FoldInLog(U16(held)));
        EXPECT_TRUE(fs::exists(fs::path(held) += "-wal"));
    }
    ASSERT_TRUE(sql.FoldInLog(U16(copy)));
    EXPECT_FALSE(fs::exists(fs::path(copy) += "-wal"));
    EXPECT_FALSE(fs::exists(fs::path(copy) += "-shm"));
    // After folding, the copy on its own holds both entries.
    EXPECT_EQ(RawDatabase(copy).Count(), 2);
    EXPECT_TRUE(sql.FoldInLog(U16(dataFolder / "missing.sqlite")));
}

}  // namespace
}  // namespace corvana
