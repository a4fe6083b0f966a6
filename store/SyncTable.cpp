/*
 * Reads and writes the sync tables SyncCards and SyncState and the entries of Addresses through
 * SQLite. Every public method opens its own Connection on m_path; the connection closes when the
 * method returns and records any failure in SyncTable's m_error. Apply runs a BatchWriter inside
 * one BEGIN IMMEDIATE transaction. The writer's Write performs the batch's six steps in order and
 * stops at the first failure, and then the whole transaction is rolled back. Create likewise runs
 * kCreateStatements inside one transaction, so the tables and triggers appear together or not at
 * all.
 */
#include "store/SyncTable.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <memory>

#include "platform/FaultHook.h"
#include "platform/Text.h"
#include "services/PowerClass.h"

namespace corvana {
namespace {

// How long a connection waits for a lock held by another connection before a statement gives up
// with SQLITE_BUSY.
constexpr int kBusyTimeoutMs = 5000;

// Tombstones keep href and ETag with EntryId NULL. The triggers run inside whichever statement
// removes or renumbers an entry, so every writer of Addresses keeps the rows in step, in its own
// transaction, without knowing of them.
constexpr const char* kCreateStatements[] = {
    "CREATE TABLE IF NOT EXISTS SyncCards (EntryId INTEGER, Uid TEXT NOT NULL, "
    "Href TEXT NOT NULL PRIMARY KEY, Etag TEXT NOT NULL, Card BLOB NOT NULL, "
    "Fingerprint TEXT NOT NULL);",
    "CREATE INDEX IF NOT EXISTS SyncCardsByEntry ON SyncCards (EntryId);",
    "CREATE TABLE IF NOT EXISTS SyncState (BookUrl TEXT NOT NULL, Token TEXT NOT NULL);",
    "CREATE TRIGGER IF NOT EXISTS SyncCardsTombstone AFTER DELETE ON Addresses BEGIN "
    "UPDATE SyncCards SET EntryId = NULL WHERE EntryId = OLD.ID; END;",
    "CREATE TRIGGER IF NOT EXISTS SyncCardsRenumber AFTER UPDATE OF ID ON Addresses "
    "WHEN OLD.ID IS NOT NEW.ID BEGIN "
    "UPDATE SyncCards SET EntryId = NEW.ID WHERE EntryId = OLD.ID; END;",
};

// Deleter that lets Statement finalize a prepared statement when it goes out of scope, on every
// return path.
struct Finalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, Finalizer>;

// Reads a column as raw bytes through the blob accessor, so text comes back exactly as stored; the
// pointer is fetched before the size, and a NULL column (null pointer) gives an empty view. The
// view lives only until the statement steps or is reset, so every caller copies it at once.
std::string_view Column(sqlite3_stmt* statement, int column) {
    const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement, column));
    const int size = sqlite3_column_bytes(statement, column);
    return bytes ? std::string_view(bytes, static_cast<size_t>(size)) : std::string_view();
}

// SQLITE_TRANSIENT makes SQLite copy the bytes, so text may be a temporary that ends right after
// the call.
void Bind(sqlite3_stmt* statement, int index, std::string_view text) {
    sqlite3_bind_text64(statement, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

// One connection for one operation of SyncTable.
class Connection {
public:
    // m_error refers to the owner's error string, so a Connection must not outlive its SyncTable.
    explicit Connection(std::string& error) : m_error(error) {}
    ~Connection() {
        if (m_db)
            sqlite3_close(m_db);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    bool Open(std::u16string_view path) {
        // Checked first because the open below has no SQLITE_OPEN_CREATE; a missing file gets its
        // own message.
        if (!PowerClass().FileExists(path)) {
            m_error = "the database file is missing";
            return false;
        }
        std::string file = ToUtf8(path);
        // A leading "./" keeps SQLite from reading a name that starts with "file:" as a URI.
        if (file.starts_with("file:"))
            file.insert(0, "./");
        // NOMUTEX: each connection is used only within one call of SyncTable.
        if (sqlite3_open_v2(file.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                            nullptr) != SQLITE_OK) {
            return Fail();
        }
        sqlite3_busy_timeout(m_db, kBusyTimeoutMs);
        return true;
    }

    bool Exec(const char* sql) {
        // Fail always returns false, so the result is true only on SQLITE_OK, and a failure
        // records SQLite's message.
        return sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) == SQLITE_OK || Fail();
    }

    Statement Prepare(const char* sql) {
        sqlite3_stmt* statement = nullptr;
        // On failure the message is recorded and a null Statement is returned; every caller tests
        // it before use.
        if (sqlite3_prepare_v2(m_db, sql, -1, &statement, nullptr) != SQLITE_OK)
            Fail();
        return Statement(statement);
    }

    // Runs a prepared change to its end and resets it for the next bindings.
    bool Step(sqlite3_stmt* statement) {
        // Only the step's code decides success; resetting and clearing the bindings lets the same
        // statement run again, and a parameter the next use leaves unbound reads as NULL rather
        // than the previous value.
        const int rc = sqlite3_step(statement);
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
        return rc == SQLITE_DONE || Fail();
    }

    bool HasTable(const char* name) {
        Statement query = Prepare("SELECT 1 FROM sqlite_master WHERE type='table' AND name=?1;");
        if (!query)
            return false;
        Bind(query.get(), 1, name);
        return sqlite3_step(query.get()) == SQLITE_ROW;
    }

    // Returns -1 when the count cannot be read, which Insert and Remove treat as failure.
    int64_t CountEntries() {
        Statement query = Prepare("SELECT COUNT(*) FROM Addresses;");
        if (!query || sqlite3_step(query.get()) != SQLITE_ROW)
            return -1;
        return sqlite3_column_int64(query.get(), 0);
    }

    bool Fail() {
        // Without a handle sqlite3_errmsg has nothing to report, hence the fixed message.
        m_error = m_db ? sqlite3_errmsg(m_db) : "the database cannot be opened";
        return false;
    }

    sqlite3* db() const { return m_db; }

private:
    sqlite3* m_db = nullptr;
    std::string& m_error;
};

// Binds the fifteen texts to parameters 1 to kTextFieldCount, in the column order of the UPDATE
// and INSERT statements below.
void BindTexts(sqlite3_stmt* statement, const StoredTexts& texts) {
    for (int i = 0; i < kTextFieldCount; ++i)
        Bind(statement, i + 1, texts[i]);
}

// Writes one SyncBatch through a Connection already inside a transaction; it neither begins nor
// ends one.
class BatchWriter {
public:
    BatchWriter(Connection& connection) : m_connection(connection) {}

    // The && chain runs the steps in the order SyncBatch documents and stops at the first false,
    // leaving the rollback to Apply.
    bool Write(const SyncBatch& batch) {
        return DropRows(batch.dropHrefs) && WriteRows(batch.rows) && Update(batch.updates) &&
               Insert(batch.inserts) && Remove(batch.removals) && WriteState(batch.state);
    }

private:
    bool DropRows(const std::vector<std::string>& hrefs) {
        if (hrefs.empty())
            return true;
        Statement drop = m_connection.Prepare("DELETE FROM SyncCards WHERE Href = ?1;");
        for (const auto& href : hrefs) {
            // Tested inside the loop, so a failed Prepare returns false at the first href.
            if (!drop)
                return false;
            Bind(drop.get(), 1, href);
            if (!m_connection.Step(drop.get()))
                return false;
        }
        return true;
    }

    bool WriteRow(sqlite3_stmt* write, const SyncedCard& row) {
        // A nullopt entryId binds NULL, which stores the row as a tombstone.
        if (row.entryId)
            sqlite3_bind_int64(write, 1, *row.entryId);
        else
            sqlite3_bind_null(write, 1);
        Bind(write, 2, row.uid);
        Bind(write, 3, row.href);
        Bind(write, 4, row.etag);
        // The card goes in as a blob of its bytes, the same way Column reads it back.
        sqlite3_bind_blob64(write, 5, row.card.data(), row.card.size(), SQLITE_TRANSIENT);
        Bind(write, 6, row.fingerprint);
        return m_connection.Step(write);
    }

    // INSERT OR REPLACE on the Href primary key: a row that has the same href is replaced whole.
    Statement RowWriter() {
        return m_connection.Prepare(
            "INSERT OR REPLACE INTO SyncCards (EntryId, Uid, Href, Etag, Card, Fingerprint) "
            "VALUES (?1, ?2, ?3, ?4, ?5, ?6);");
    }

    bool WriteRows(const std::vector<SyncedCard>& rows) {
        if (rows.empty())
            return true;
        Statement write = RowWriter();
        if (!write)
            return false;
        // all_of stops at the first row that fails.
        return std::all_of(rows.begin(), rows.end(),
                           [&](const SyncedCard& row) { return WriteRow(write.get(), row); });
    }

    bool Update(const std::vector<StoredEntry>& updates) {
        if (updates.empty())
            return true;
        Statement update = m_connection.Prepare(
            "UPDATE Addresses SET FirstName=?1, LastName=?2, Company=?3, Address1=?4, "
            "Address2=?5, Town=?6, ZIP=?7, StateProvince=?8, Country=?9, Phone=?10, Fax=?11, "
            "Mobile=?12, EMail=?13, Website=?14, MoreInfo=?15 WHERE ID=?16;");
        if (!update)
            return false;
        for (const auto& entry : updates) {
            BindTexts(update.get(), entry.texts);
            // Parameter 16 is the WHERE ID; an ID with no entry updates nothing and still counts
            // as success.
            sqlite3_bind_int64(update.get(), 16, entry.id);
            if (!m_connection.Step(update.get()))
                return false;
        }
        return true;
    }

    bool Insert(const std::vector<SyncBatch::EntryInsert>& inserts) {
        if (inserts.empty())
            return true;
        // New IDs continue from the entry count, so with entries 1 to N the inserts get N+1, N+2
        // and so on; a count of -1 gives next 0, which the check below rejects.
        int64_t next = m_connection.CountEntries() + 1;
        Statement insert = m_connection.Prepare(
            "INSERT INTO Addresses (FirstName, LastName, Company, Address1, Address2, Town, ZIP, "
            "StateProvince, Country, Phone, Fax, Mobile, EMail, Website, MoreInfo, ID) "
            "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16);");
        Statement write = RowWriter();
        if (next < 1 || !insert || !write)
            return false;
        for (const auto& entry : inserts) {
            BindTexts(insert.get(), entry.texts);
            sqlite3_bind_int64(insert.get(), 16, next);
            if (!m_connection.Step(insert.get()))
                return false;
            // The row is written only after its entry exists, on a copy whose entryId is the new
            // ID.
            if (entry.card) {
                SyncedCard row = *entry.card;
                row.entryId = static_cast<int32_t>(next);
                if (!WriteRow(write.get(), row))
                    return false;
            }
            ++next;
        }
        return true;
    }

    // As the list page removes entries: the last entry takes each removed entry's number.
    bool Remove(std::vector<int32_t> ids) {
        if (ids.empty())
            return true;
        // rowCount follows the number of entries as removals go and bounds which IDs still exist.
        int64_t rowCount = m_connection.CountEntries();
        Statement remove = m_connection.Prepare("DELETE FROM Addresses WHERE ID = ?1;");
        Statement renumber = m_connection.Prepare("UPDATE Addresses SET ID = ?1 WHERE ID = ?2;");
        if (rowCount < 0 || !remove || !renumber)
            return false;
        for (auto id = ids.begin(); id != ids.end(); ++id) {
            // IDs outside the current 1..rowCount are skipped without failing the batch.
            if (*id < 1 || *id > rowCount)
                continue;
            sqlite3_bind_int64(remove.get(), 1, *id);
            // The delete fires SyncCardsTombstone, which turns the entry's row into a tombstone
            // within this transaction.
            if (!m_connection.Step(remove.get()))
                return false;
            rowCount -= 1;
            // moved, when set, names one entry to renumber from fromId to toId after the removal.
            const auto moved = RenumberAfterRemoval(*id, static_cast<int32_t>(rowCount));
            if (!moved)
                continue;
            sqlite3_bind_int64(renumber.get(), 1, moved->toId);
            sqlite3_bind_int64(renumber.get(), 2, moved->fromId);
            // The renumber fires SyncCardsRenumber, which carries the moved entry's row to its new
            // ID.
            if (!m_connection.Step(renumber.get()))
                return false;
            // Later IDs that named the moved entry by its old number are rewritten so they still
            // mean the same entry: if entry 5 moves to 2, a later 5 in ids becomes 2.
            std::replace(id + 1, ids.end(), moved->fromId, moved->toId);
        }
        return true;
    }

    bool WriteState(const std::optional<SyncState>& state) {
        if (!state)
            return true;
        // The table is emptied first so that it keeps a single row.
        if (!m_connection.Exec("DELETE FROM SyncState;"))
            return false;
        Statement write =
            m_connection.Prepare("INSERT INTO SyncState (BookUrl, Token) VALUES (?1, ?2);");
        if (!write)
            return false;
        Bind(write.get(), 1, state->bookUrl);
        Bind(write.get(), 2, state->token);
        return m_connection.Step(write.get());
    }

    Connection& m_connection;
};

}  // namespace

// The 64-bit FNV-1a offset basis and prime. Each text is preceded by its length as four bytes,
// lowest first, so ("ab", "") and ("a", "b") hash differently.
std::string EntryFingerprint(const StoredTexts& texts) {
    uint64_t hash = 14695981039346656037ull;
    auto mix = [&hash](unsigned char byte) {
        hash ^= byte;
        hash *= 1099511628211ull;
    };
    for (const auto& text : texts) {
        for (int shift = 0; shift < 32; shift += 8)
            mix(static_cast<unsigned char>(text.size() >> shift));
        for (const char c : text)
            mix(static_cast<unsigned char>(c));
    }
    // Sixteen hex digits and the terminating NUL.
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
    return hex;
}

// Returns early when both tables exist. Otherwise the statements run under a write lock taken up
// front, and IF NOT EXISTS lets them pass over any part that already exists.
bool SyncTable::Create() {
    Connection connection(m_error);
    if (!connection.Open(m_path))
        return false;
    if (connection.HasTable("SyncCards") && connection.HasTable("SyncState"))
        return true;
    if (!connection.Exec("BEGIN IMMEDIATE;"))
        return false;
    for (const char* statement : kCreateStatements) {
        // The ROLLBACK goes through sqlite3_exec directly, so m_error keeps the message of the
        // statement that failed rather than one from the rollback.
        if (!connection.Exec(statement)) {
            (void)sqlite3_exec(connection.db(), "ROLLBACK;", nullptr, nullptr, nullptr);
            return false;
        }
    }
    return connection.Exec("COMMIT;");
}

// rows and state are cleared first, so after a failure they hold only what was read before it.
bool SyncTable::Load(std::vector<SyncedCard>& rows, SyncState& state, bool withCards) {
    rows.clear();
    state = {};
    Connection connection(m_error);
    if (!connection.Open(m_path))
        return false;
    // Card comes last and only when withCards is set, so the shared columns keep indexes 0 to 4.
    Statement query = connection.Prepare(
        withCards ? "SELECT EntryId, Uid, Href, Etag, Fingerprint, Card FROM SyncCards;"
                  : "SELECT EntryId, Uid, Href, Etag, Fingerprint FROM SyncCards;");
    if (!query)
        return false;
    int rc;
    while ((rc = sqlite3_step(query.get())) == SQLITE_ROW) {
        SyncedCard row;
        // A NULL EntryId leaves entryId empty, which marks a tombstone.
        if (sqlite3_column_type(query.get(), 0) != SQLITE_NULL)
            row.entryId = static_cast<int32_t>(sqlite3_column_int64(query.get(), 0));
        row.uid = Column(query.get(), 1);
        row.href = Column(query.get(), 2);
        row.etag = Column(query.get(), 3);
        row.fingerprint = Column(query.get(), 4);
        if (withCards)
            row.card = Column(query.get(), 5);
        rows.push_back(std::move(row));
    }
    // Anything but SQLITE_DONE after the last row is a read error.
    if (rc != SQLITE_DONE)
        return connection.Fail();
    // A missing state row is not a failure: state stays empty and SQLITE_DONE gives true.
    Statement stateQuery = connection.Prepare("SELECT BookUrl, Token FROM SyncState LIMIT 1;");
    if (!stateQuery)
        return false;
    rc = sqlite3_step(stateQuery.get());
    if (rc == SQLITE_ROW) {
        state.bookUrl = Column(stateQuery.get(), 0);
        state.token = Column(stateQuery.get(), 1);
        return true;
    }
    return rc == SQLITE_DONE || connection.Fail();
}

bool SyncTable::LoadEntries(std::vector<StoredEntry>& entries) {
    entries.clear();
    Connection connection(m_error);
    if (!connection.Open(m_path))
        return false;
    Statement query = connection.Prepare(
        "SELECT FirstName, LastName, Company, Address1, Address2, Town, ZIP, StateProvince, "
        "Country, Phone, Fax, Mobile, EMail, Website, MoreInfo, ID FROM Addresses ORDER BY ID;");
    if (!query)
        return false;
    int rc;
    while ((rc = sqlite3_step(query.get())) == SQLITE_ROW) {
        StoredEntry entry;
        for (int i = 0; i < kTextFieldCount; ++i)
            entry.texts[i] = Column(query.get(), i);
        // ID is the column right after the texts.
        entry.id = static_cast<int32_t>(sqlite3_column_int64(query.get(), kTextFieldCount));
        entries.push_back(std::move(entry));
    }
    return rc == SQLITE_DONE || connection.Fail();
}

// A missing href is not a failure: card stays empty and SQLITE_DONE gives true.
bool SyncTable::CardText(std::string_view href, std::string& card) {
    card.clear();
    Connection connection(m_error);
    if (!connection.Open(m_path))
        return false;
    Statement query = connection.Prepare("SELECT Card FROM SyncCards WHERE Href = ?1;");
    if (!query)
        return false;
    Bind(query.get(), 1, href);
    const int rc = sqlite3_step(query.get());
    if (rc == SQLITE_ROW)
        card = Column(query.get(), 0);
    return rc == SQLITE_ROW || rc == SQLITE_DONE || connection.Fail();
}

// Unreachable means the file could not be opened or the write lock could not be taken, so nothing
// was attempted; RolledBack means a step or the commit failed and every change of the batch was
// undone.
TransactionResult SyncTable::Apply(const SyncBatch& batch) {
    Connection connection(m_error);
    if (!connection.Open(m_path))
        return TransactionResult::Unreachable;
    if (!connection.Exec("BEGIN IMMEDIATE;"))
        return TransactionResult::Unreachable;
    BatchWriter writer(connection);
    if (writer.Write(batch)) {
        // A kill here leaves the transaction uncommitted: SQLite rolls it back at the next open.
        fault_hook::Checkpoint();
        if (connection.Exec("COMMIT;"))
            return TransactionResult::Committed;
    }
    (void)sqlite3_exec(connection.db(), "ROLLBACK;", nullptr, nullptr, nullptr);
    return TransactionResult::RolledBack;
}

}  // namespace corvana
