#pragma once
// What the two-way sync with a card server remembers, in two tables of the address book's own
// database beside Addresses (which stays exactly as it is, so that older readers of the file keep
// working): SyncCards, one row per card the book shares with the server (its entry, UID, href,
// ETag, the card text as the server last sent it and a fingerprint of the fifteen fields as last
// synced), and SyncState, one row (the server book's address and its sync token).
//
// The tables are made only once the book is synchronised. With them come two triggers on
// Addresses that keep SyncCards in step with every writer of the table, in the writer's own
// transaction: removing an entry turns its row into a tombstone (no entry, href and ETag kept, so
// that the next sync removes the card), and renumbering an entry carries its row along.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/AddressRecord.h"
#include "store/SQLite3PowerClass.h"

namespace corvana {

// The fifteen texts of an entry as the table Addresses holds them (Windows-1252 bytes).
using StoredTexts = std::array<std::string, kTextFieldCount>;

struct StoredEntry {
    int32_t id = 0;
    StoredTexts texts;
};

// A fingerprint of the fifteen texts (64-bit FNV-1a over the texts with their lengths, in hex):
// equal texts give equal fingerprints, and a change of any text changes it.
std::string EntryFingerprint(const StoredTexts& texts);

// One row of SyncCards.
struct SyncedCard {
    std::optional<int32_t> entryId;  // nullopt: the entry was removed here (a tombstone)
    std::string uid;
    std::string href;
    std::string etag;         // empty: the server has not confirmed the card yet
    std::string fingerprint;  // of the fields as last synced; empty until the server confirmed
    std::string card;         // the card's text as last synced (only when loaded with texts)
};

struct SyncState {
    std::string bookUrl;  // the server book this database is a replica of
    std::string token;    // sync token or ctag of the last sync whose incoming changes are in
};

// The changes of one sync step, made in one transaction in this order: rows dropped, rows
// written, entries updated, entries inserted, entries removed, state written.
struct SyncBatch {
    struct EntryInsert {
        StoredTexts texts;
        std::optional<SyncedCard> card;  // its row; entryId is set to the new entry's ID
    };
    std::vector<std::string> dropHrefs;  // rows removed without touching an entry
    std::vector<SyncedCard> rows;        // rows inserted or replaced, matched by href
    std::vector<StoredEntry> updates;    // entries given new texts (by ID)
    std::vector<EntryInsert> inserts;    // new entries, numbered N+1, N+2, ...
    // Entries removed, by their IDs before the batch; the last entry takes a removed entry's
    // number as everywhere else. Their rows should be dropped first (else they become tombstones).
    std::vector<int32_t> removals;
    std::optional<SyncState> state;

    bool empty() const {
        return dropHrefs.empty() && rows.empty() && updates.empty() && inserts.empty() &&
               removals.empty() && !state;
    }
};

class SyncTable {
public:
    // REQUIRES: path names the address book's database file.
    explicit SyncTable(std::u16string path) : m_path(std::move(path)) {}

    // Makes the tables and the triggers where they are missing. False when the file is missing or
    // refuses (then nothing changed).
    [[nodiscard]] bool Create();
    // Every row (withCards: with the card texts), and the state (empty without a state row).
    // False when the file cannot be read.
    [[nodiscard]] bool Load(std::vector<SyncedCard>& rows, SyncState& state, bool withCards);
    // Every entry of Addresses with its ID.
    [[nodiscard]] bool LoadEntries(std::vector<StoredEntry>& entries);
    // The last synced text of the card at href; empty when there is none.
    [[nodiscard]] bool CardText(std::string_view href, std::string& card);
    // Makes the batch's changes, all or nothing.
    [[nodiscard]] TransactionResult Apply(const SyncBatch& batch);

    // SQLite's words for the last failure.
    const std::string& error() const { return m_error; }

private:
    std::u16string m_path;
    std::string m_error;
};

}  // namespace corvana
