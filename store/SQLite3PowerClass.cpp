#include "store/SQLite3PowerClass.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdio>
#include <functional>
#include <initializer_list>
#include <memory>

#include "platform/Text.h"
#include "store/LikeFunction.h"

namespace corvana {
namespace {

constexpr int kBusyTimeoutMs = 5000;

struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using StatementPtr = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// SQLite's own whitespace (what may follow the one statement of a call).
bool IsSqlSpace(char byte) {
    return byte == ' ' || byte == '\t' || byte == '\n' || byte == '\f' || byte == '\r';
}

// SQLite's answers that mean the file is no (usable) database at all, rather than a rejected
// statement: they end an operation as if the file could not be opened.
bool IsRefusal(int rc) {
    const int primary = rc & 0xFF;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// Inside RunInTransaction, the statements given may not end or nest the transaction.
int DenyTransactionControl(void*, int action, const char*, const char*, const char*, const char*) {
    return action == SQLITE_TRANSACTION || action == SQLITE_SAVEPOINT ? SQLITE_DENY : SQLITE_OK;
}

// True when some byte widens to something other than its own code: 0x80..0x9F are the only
// bytes that Windows-1252 maps elsewhere. Usually there is none, and every cell is then widened
// by a plain copy.
bool HasCp1252Special(std::string_view bytes) {
    unsigned char special = 0;
    for (const char c : bytes) {
        special |= static_cast<unsigned char>(static_cast<unsigned char>(c) - 0x80u < 0x20u);
    }
    return special != 0;
}

std::u16string Concat(std::initializer_list<std::u16string_view> parts) {
    size_t size = 0;
    for (auto part : parts)
        size += part.size();
    std::u16string text;
    text.reserve(size);
    for (auto part : parts)
        text += part;
    return text;
}

// A file opened only for reading, as an immutable URI: SQLite then takes no locks and creates
// nothing beside it (a database in write-ahead-log mode otherwise gets -wal and -shm files beside
// it even on a read-only connection, and they stay there).
std::string ImmutableUri(std::string_view file) {
    std::string uri = file.starts_with('/') ? "file://" : "file:";
    for (const char c : file) {
        if (c == '%' || c == '?' || c == '#') {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", static_cast<unsigned char>(c));
            uri += escaped;
        } else {
            uri += c;
        }
    }
    return uri + "?immutable=1";
}

// The bytes a quoted literal of the text would store (see SqlQuoted); what could not be stored as
// it is goes to replaced.
std::string StoredBytes(std::u16string_view text, std::u16string& replaced) {
    std::u16string withoutNul(text);
    std::erase(withoutNul, u'\0');
    return NarrowCp1252(withoutNul, &replaced);
}

// LIKE on the program's connections compares the stored bytes (LikeMatches).
std::string_view TextOf(sqlite3_value* value) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
    if (text == nullptr)
        return {};
    return {text, static_cast<size_t>(sqlite3_value_bytes(value))};
}

void LikeFunction(sqlite3_context* context, int argc, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL)
        return;  // no result is NULL
    int escape = -1;
    if (argc == 3) {
        if (sqlite3_value_type(argv[2]) == SQLITE_NULL)
            return;
        const std::string_view escapeText = TextOf(argv[2]);
        if (escapeText.size() != 1) {
            sqlite3_result_error(context, "ESCAPE expression must be a single character", -1);
            return;
        }
        escape = static_cast<unsigned char>(escapeText.front());
    }
    const std::string_view pattern = TextOf(argv[0]);
    const int limit =
        sqlite3_limit(sqlite3_context_db_handle(context), SQLITE_LIMIT_LIKE_PATTERN_LENGTH, -1);
    if (pattern.size() > static_cast<size_t>(limit)) {
        sqlite3_result_error(context, "LIKE or GLOB pattern too complex", -1);
        return;
    }
    sqlite3_result_int(context, LikeMatches(pattern, TextOf(argv[1]), escape) ? 1 : 0);
}

}  // namespace

bool RegisterLikeFunction(sqlite3* db) {
    constexpr int kFlags = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
    for (const int argumentCount : {2, 3}) {
        if (sqlite3_create_function(db, "like", argumentCount, kFlags, nullptr, &LikeFunction,
                                    nullptr, nullptr) != SQLITE_OK) {
            return false;
        }
    }
    return true;
}

// Closes the connection when an operation ends, however it ends.
class SQLite3PowerClass::ConnectionScope {
public:
    explicit ConnectionScope(SQLite3PowerClass& owner) : m_owner(owner) {}
    ~ConnectionScope() { m_owner.Close(); }
    ConnectionScope(const ConnectionScope&) = delete;
    ConnectionScope& operator=(const ConnectionScope&) = delete;

private:
    SQLite3PowerClass& m_owner;
};

SQLite3PowerClass::~SQLite3PowerClass() {
    Close();
}

bool SQLite3PowerClass::Open(std::u16string_view path, DatabaseAccess access) {
    Close();
    if (!m_power.FileExists(path))
        return false;
    std::string file = ToUtf8(path);
    // No SQLITE_OPEN_CREATE: a file that vanished since the check is not created again.
    // NOMUTEX: the connection lives inside one call on one thread, so SQLite need not lock it
    // around every column read.
    int flags = SQLITE_OPEN_NOMUTEX;
    // A log that SQLite left beside a file holds part of its contents, which only a normal open
    // reads; without one, reading must not put anything beside the file.
    const bool immutable = access == DatabaseAccess::ReadOnly &&
                           !m_power.FileExists(std::u16string(path) + u"-wal") &&
                           !m_power.FileExists(std::u16string(path) + u"-journal");
    if (immutable) {
        file = ImmutableUri(file);
        flags |= SQLITE_OPEN_READONLY | SQLITE_OPEN_URI;
    } else {
        // This SQLite reads names that start with "file:" as URIs; "./" keeps such a (relative)
        // name a plain file name.
        if (file.starts_with("file:"))
            file.insert(0, "./");
        flags |= access == DatabaseAccess::ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
    }
    if (sqlite3_open_v2(file.c_str(), &m_db, flags, nullptr) != SQLITE_OK) {
        Close();  // a failed open still hands out a handle that must be closed
        return false;
    }
    // Another process (a backup tool, the sqlite3 command) may hold a lock for a moment.
    sqlite3_busy_timeout(m_db, kBusyTimeoutMs);
    if (!RegisterLikeFunction(m_db)) {
        Close();
        return false;
    }
    return true;
}

bool SQLite3PowerClass::OpenFileAlone(std::u16string_view path) {
    Close();
    if (!m_power.FileExists(path))
        return false;
    if (sqlite3_open_v2(ImmutableUri(ToUtf8(path)).c_str(), &m_db,
                        SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        Close();
        return false;
    }
    return true;
}

void SQLite3PowerClass::Close() {
    if (m_db == nullptr)
        return;
    sqlite3_close(m_db);
    m_db = nullptr;
}

sqlite3_stmt* SQLite3PowerClass::Prepare(std::u16string_view statement, bool& refused) {
    refused = false;
    const std::string sql = NarrowCp1252(statement, &m_replacedCharacters);
    // A NUL would end the C string early, so what SQLite ran would not be what was asked for.
    if (sql.find('\0') != std::string::npos || sql.size() >= INT_MAX)
        return nullptr;
    sqlite3_stmt* prepared = nullptr;
    const char* tail = nullptr;
    const int rc =
        sqlite3_prepare_v2(m_db, sql.c_str(), static_cast<int>(sql.size() + 1), &prepared, &tail);
    StatementPtr owned(prepared);
    if (rc != SQLITE_OK) {
        refused = IsRefusal(rc);
        return nullptr;
    }
    if (owned == nullptr)
        return nullptr;  // only whitespace or comments: nothing to run
    // One statement per call: a second one is not run, and neither is the first.
    for (const char* rest = tail; rest != nullptr && *rest != '\0'; ++rest) {
        if (!IsSqlSpace(*rest))
            return nullptr;
    }
    return owned.release();
}

SQLite3PowerClass::Outcome SQLite3PowerClass::Execute(std::u16string_view statement, Rows rows) {
    const Outcome outcome = Run(statement, rows);
    if (rows != Rows::Discard) {
        m_statementRan = outcome == Outcome::Done;
        m_statementError.clear();
        if (outcome == Outcome::Rejected && m_db != nullptr)
            if (sqlite3_errcode(m_db) != SQLITE_OK)
                m_statementError = WidenCp1252(sqlite3_errmsg(m_db));
    }
    return outcome;
}

SQLite3PowerClass::Outcome SQLite3PowerClass::Run(std::u16string_view statement, Rows rows) {
    bool refused = false;
    StatementPtr prepared(Prepare(statement, refused));
    if (refused)
        return Outcome::Unreachable;
    // Some statements (BEGIN) only meet the file when they run.
    int rc = prepared ? sqlite3_step(prepared.get()) : SQLITE_ERROR;
    if (prepared && IsRefusal(rc))
        return Outcome::Unreachable;

    if (rows != Rows::Discard)
        m_rowCount = m_columnCount = 0;
    if (rows == Rows::Keep) {
        m_values.clear();
        m_columnNames.clear();
    }
    if (prepared == nullptr)
        return Outcome::Rejected;

    sqlite3_stmt* const stmt = prepared.get();
    if (rows == Rows::Keep && m_rowsTarget != nullptr)
        return KeepRowBytes(stmt, rc) ? Outcome::Done : Outcome::Rejected;
    // The cells are gathered as bytes first and widened once their count is known: m_values is
    // then allocated once instead of growing (and moving) over a million strings.
    std::string bytes;
    std::vector<uint32_t> cellSizes;  // a cell holds at most SQLITE_MAX_LENGTH (< 2^31) bytes
    int32_t rowCount = 0;
    int columnCount = 0;
    for (; rc == SQLITE_ROW; rc = sqlite3_step(stmt)) {
        if (rowCount == 0) {
            columnCount = sqlite3_column_count(stmt);
            if (rows == Rows::Keep) {
                for (int c = 0; c < columnCount; ++c) {
                    const char* name = sqlite3_column_name(stmt, c);
                    const std::string_view text = name ? name : "";
                    bytes += text;
                    cellSizes.push_back(static_cast<uint32_t>(text.size()));
                }
            }
        }
        if (rows == Rows::Keep) {
            for (int c = 0; c < columnCount; ++c) {
                // Every cell as text: the text up to its first NUL (the strings hold no NUL),
                // NULL as the empty string.
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, c));
                const std::string_view cell = text ? text : "";
                bytes += cell;
                cellSizes.push_back(static_cast<uint32_t>(cell.size()));
            }
        }
        ++rowCount;
    }
    // A statement that fails part way yields no result at all: half a table would look whole.
    if (rc != SQLITE_DONE)
        return Outcome::Rejected;

    if (rows == Rows::Keep && columnCount > 0) {
        const size_t names = static_cast<size_t>(columnCount);
        m_columnNames.reserve(names);
        m_values.reserve(cellSizes.size() - names);
        const bool plain = !HasCp1252Special(bytes);
        const char* cell = bytes.data();
        for (size_t i = 0; i < cellSizes.size(); ++i) {
            auto& target = i < names ? m_columnNames : m_values;
            if (plain) {
                const auto* first = reinterpret_cast<const unsigned char*>(cell);
                target.emplace_back(first, first + cellSizes[i]);  // each byte is its own code
            } else {
                target.push_back(WidenCp1252({cell, cellSizes[i]}));
            }
            cell += cellSizes[i];
        }
    }
    if (rows != Rows::Discard) {
        m_rowCount = rowCount;
        m_columnCount = columnCount;
    }
    return Outcome::Done;
}

bool SQLite3PowerClass::RunOne(std::u16string_view path, DatabaseAccess access,
                               std::u16string_view statement, Rows rows) {
    ConnectionScope scope(*this);
    m_statementRan = false;
    m_statementError.clear();
    m_replacedCharacters.clear();
    if (!Open(path, access))
        return false;
    return Execute(statement, rows) != Outcome::Unreachable;
}

bool SQLite3PowerClass::Select(std::u16string_view path, std::u16string_view table,
                               std::u16string_view where, std::u16string_view orderBy,
                               DatabaseAccess access) {
    const std::u16string statement =
        Concat({u"SELECT * FROM ", table, where.empty() ? u"" : u" WHERE ", where,
                orderBy.empty() ? u"" : u" ORDER BY ", orderBy, u";"});
    return RunOne(path, access, statement, Rows::Keep);
}

bool SQLite3PowerClass::KeepRowBytes(sqlite3_stmt* stmt, int& rc) {
    ui::TextRows& target = *m_rowsTarget;
    const int columnCount = sqlite3_column_count(stmt);
    target = ui::TextRows(rc == SQLITE_ROW ? columnCount : 0);
    int32_t rowCount = 0;
    size_t sampleBytes = 0;
    // The rows' bytes are reserved once from the size of the first rows, so a large table is not
    // copied again and again while its buffer grows.
    constexpr int32_t kSampleRows = 256;
    std::vector<std::string_view> cells(static_cast<size_t>(std::max(columnCount, 0)));
    for (; rc == SQLITE_ROW; rc = sqlite3_step(stmt)) {
        if (rowCount == 0) {
            for (int c = 0; c < columnCount; ++c) {
                const char* name = sqlite3_column_name(stmt, c);
                m_columnNames.push_back(WidenCp1252(name ? name : ""));
            }
            target.Reserve(static_cast<size_t>(std::max(m_expectedRows, 1)), 0);
        }
        for (int c = 0; c < columnCount; ++c) {
            // Every cell as text up to its first NUL, NULL as the empty string.
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, c));
            cells[static_cast<size_t>(c)] = text ? text : "";
            sampleBytes += cells[static_cast<size_t>(c)].size();
        }
        if (columnCount > 0 && !target.AppendRow(cells.data())) {
            target = ui::TextRows();
            m_columnNames.clear();
            return false;
        }
        if (++rowCount == kSampleRows && m_expectedRows > kSampleRows) {
            const size_t perRow = sampleBytes / kSampleRows + 1;
            target.Reserve(static_cast<size_t>(m_expectedRows),
                           perRow * static_cast<size_t>(m_expectedRows) * 21 / 20);
        }
    }
    if (rc != SQLITE_DONE) {
        // A statement that fails part way yields no result at all: half a table would look whole.
        target = ui::TextRows();
        m_columnNames.clear();
        return false;
    }
    m_rowCount = rowCount;
    m_columnCount = rowCount > 0 ? columnCount : 0;
    return true;
}

bool SQLite3PowerClass::SelectRows(std::u16string_view path, std::u16string_view table,
                                   std::u16string_view where, std::u16string_view orderBy,
                                   ui::TextRows& rows, DatabaseAccess access) {
    m_expectedRows = 0;
    if (where.empty() && access == DatabaseAccess::ReadWrite) {
        if (!CountRows(path, table))
            return false;
        m_expectedRows = m_rowCount;
    }
    rows = ui::TextRows();
    const std::u16string statement =
        Concat({u"SELECT * FROM ", table, where.empty() ? u"" : u" WHERE ", where,
                orderBy.empty() ? u"" : u" ORDER BY ", orderBy, u";"});
    m_rowsTarget = &rows;
    const bool reached = RunOne(path, access, statement, Rows::Keep);
    m_rowsTarget = nullptr;
    return reached;
}

bool SQLite3PowerClass::CountRows(std::u16string_view path, std::u16string_view table) {
    const std::u16string statement = Concat({u"SELECT COUNT(*) FROM ", table, u";"});
    if (!RunOne(path, DatabaseAccess::ReadWrite, statement, Rows::Keep))
        return false;
    const int32_t count = m_values.empty() ? 0 : PowerClass::DigitsToInt(m_values.front());
    m_values.clear();
    m_columnNames.clear();
    m_columnCount = 0;
    m_rowCount = count;
    return true;
}

bool SQLite3PowerClass::RunWithReread(std::u16string_view path, std::u16string_view table,
                                      std::u16string_view statement, std::u16string_view orderBy) {
    if (!RunOne(path, DatabaseAccess::ReadWrite, statement, Rows::Count))
        return false;
    // The results describe the re-read; whether the change itself ran is what callers ask.
    const bool ran = m_statementRan;
    std::u16string error = std::move(m_statementError);
    std::u16string replaced = std::move(m_replacedCharacters);
    if (!Select(path, table, u"", orderBy)) {
        m_rowCount = m_columnCount = 0;
        m_values.clear();
        m_columnNames.clear();
    }
    m_statementRan = ran;
    m_statementError = std::move(error);
    m_replacedCharacters = std::move(replaced);
    return true;
}

bool SQLite3PowerClass::Insert(std::u16string_view path, std::u16string_view table,
                               std::u16string_view valuesClause, std::u16string_view orderBy) {
    return RunWithReread(path, table, Concat({u"INSERT INTO ", table, u" ", valuesClause, u";"}),
                         orderBy);
}

bool SQLite3PowerClass::Update(std::u16string_view path, std::u16string_view table,
                               std::u16string_view setClause, std::u16string_view where,
                               std::u16string_view orderBy) {
    return RunWithReread(path, table,
                         Concat({u"UPDATE ", table, u" SET ", setClause, u" WHERE ", where, u";"}),
                         orderBy);
}

bool SQLite3PowerClass::Delete(std::u16string_view path, std::u16string_view table,
                               std::u16string_view where, std::u16string_view orderBy) {
    return RunWithReread(path, table, Concat({u"DELETE FROM ", table, u" WHERE ", where, u";"}),
                         orderBy);
}

bool SQLite3PowerClass::HasTable(std::u16string_view table) {
    sqlite3_stmt* prepared = nullptr;
    sqlite3_prepare_v2(m_db, "SELECT 1 FROM sqlite_master WHERE type='table' AND name=?1;", -1,
                       &prepared, nullptr);
    const StatementPtr statement(prepared);
    const std::string name = ToUtf8(table);
    return statement != nullptr &&
           sqlite3_bind_text(prepared, 1, name.c_str(), static_cast<int>(name.size()),
                             SQLITE_TRANSIENT) == SQLITE_OK &&
           sqlite3_step(prepared) == SQLITE_ROW;
}

bool SQLite3PowerClass::PassesQuickCheck(std::u16string_view path,
                                         std::u16string_view requiredTable) {
    ConnectionScope scope(*this);
    if (!OpenFileAlone(path))
        return false;
    // quick_check reads every page; mapped, a page costs no read call of its own. Without the
    // mapping the check is only slower, so its result does not matter.
    (void)sqlite3_exec(m_db, "PRAGMA mmap_size=1073741824;", nullptr, nullptr, nullptr);
    sqlite3_stmt* prepared = nullptr;
    sqlite3_prepare_v2(m_db, "PRAGMA quick_check;", -1, &prepared, nullptr);
    const StatementPtr statement(prepared);
    if (statement == nullptr || sqlite3_step(prepared) != SQLITE_ROW)
        return false;
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(prepared, 0));
    if (text == nullptr || std::string_view(text) != "ok" || sqlite3_step(prepared) != SQLITE_DONE)
        return false;
    return requiredTable.empty() || HasTable(requiredTable);
}

bool SQLite3PowerClass::FoldInLog(std::u16string_view path) {
    {
        ConnectionScope scope(*this);
        if (Open(path, DatabaseAccess::ReadWrite)) {
            // Another connection's lock means the log is in use: give up at once rather than wait.
            sqlite3_busy_timeout(m_db, 0);
            // The read applies a hot journal; the checkpoint empties the log into the file, and
            // the close removes it. What remains beside the file is judged below.
            (void)sqlite3_exec(m_db, "PRAGMA quick_check; PRAGMA wal_checkpoint(TRUNCATE);",
                               nullptr, nullptr, nullptr);
        }
    }
    return !m_power.FileExists(std::u16string(path) + u"-wal");
}

TransactionResult SQLite3PowerClass::InTransaction(std::u16string_view path,
                                                   const std::function<bool()>& body) {
    ConnectionScope scope(*this);
    m_replacedCharacters.clear();
    m_statementError.clear();
    if (!Open(path, DatabaseAccess::ReadWrite))
        return TransactionResult::Unreachable;
    const Outcome begun = Execute(u"BEGIN IMMEDIATE;", Rows::Discard);
    if (begun == Outcome::Unreachable)
        return TransactionResult::Unreachable;
    bool ok = begun == Outcome::Done && body();
    if (ok)
        ok = Execute(u"COMMIT;", Rows::Discard) == Outcome::Done;
    if (ok)
        return TransactionResult::Committed;
    if (sqlite3_errcode(m_db) != SQLITE_OK)
        m_statementError = WidenCp1252(sqlite3_errmsg(m_db));
    // SQLite may already have rolled back by itself (after some I/O errors); then there is
    // nothing left to roll back.
    if (sqlite3_get_autocommit(m_db) == 0)
        (void)Execute(u"ROLLBACK;", Rows::Discard);
    return TransactionResult::RolledBack;
}

TransactionResult SQLite3PowerClass::AppendRecords(std::u16string_view path,
                                                   const std::vector<AddressTexts>& records,
                                                   int32_t firstId) {
    return AppendRecords(
        path,
        [&](RecordAppender& appender) {
            for (const auto& record : records) {
                if (!appender.Add(record))
                    return false;
            }
            return true;
        },
        firstId);
}

bool SQLite3PowerClass::RecordAppender::Add(const AddressTexts& texts) {
    for (int c = 0; c < kTextFieldCount; ++c) {
        m_bytes[c] = StoredBytes(texts[c], *m_replaced);
        sqlite3_bind_text(m_insert, c + 1, m_bytes[c].data(), static_cast<int>(m_bytes[c].size()),
                          SQLITE_STATIC);
    }
    return Step();
}

bool SQLite3PowerClass::RecordAppender::AddStored(
    const std::array<std::string_view, kTextFieldCount>& bytes) {
    for (int c = 0; c < kTextFieldCount; ++c) {
        std::string_view cell = bytes[c];
        if (cell.find('\0') != std::string_view::npos) {
            m_bytes[c].assign(cell);
            std::erase(m_bytes[c], '\0');
            cell = m_bytes[c];
        }
        if (cell.size() > INT_MAX)
            return false;
        sqlite3_bind_text(m_insert, c + 1, cell.data(), static_cast<int>(cell.size()),
                          SQLITE_STATIC);
    }
    return Step();
}

bool SQLite3PowerClass::RecordAppender::Step() {
    sqlite3_bind_int64(m_insert, kColumnCount, m_nextId);
    const bool inserted = sqlite3_step(m_insert) == SQLITE_DONE && m_nextId <= INT32_MAX;
    sqlite3_reset(m_insert);
    ++m_nextId;
    return inserted;
}

TransactionResult SQLite3PowerClass::AppendRecords(std::u16string_view path,
                                                   const RecordProducer& produce, int32_t firstId) {
    return InTransaction(path, [&] {
        sqlite3_stmt* prepared = nullptr;
        if (sqlite3_prepare_v2(m_db,
                               "INSERT INTO Addresses (FirstName,LastName,Company,Address1,"
                               "Address2,Town,ZIP,StateProvince,Country,Phone,Fax,Mobile,EMail,"
                               "Website,MoreInfo,ID) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?);",
                               -1, &prepared, nullptr) != SQLITE_OK) {
            sqlite3_finalize(prepared);
            return false;
        }
        StatementPtr insert(prepared);
        RecordAppender appender(insert.get(), firstId, m_replacedCharacters);
        return produce(appender);
    });
}

TransactionResult SQLite3PowerClass::RunInTransaction(
    std::u16string_view path, const std::vector<std::u16string>& statements) {
    return InTransaction(path, [&] {
        sqlite3_set_authorizer(m_db, &DenyTransactionControl, nullptr);
        bool ok = true;
        for (size_t i = 0; ok && i < statements.size(); ++i) {
            ok = Execute(statements[i], Rows::Discard) == Outcome::Done;
        }
        sqlite3_set_authorizer(m_db, nullptr, nullptr);
        return ok;
    });
}

}  // namespace corvana
