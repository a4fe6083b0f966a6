#pragma once
// Two-way sync of the address book with one address book on a card server. The server's changes
// come in first (new cards become entries; a changed card updates its entry unless the entry
// changed here too; a removed card removes its entry unless the entry changed here), then ours go
// out (new entries as new cards, changed entries written into their last server card, removed
// entries' cards removed). Changed on both sides: the server's version takes the entry and ours
// is kept as a further entry whose notes say so.
//
// Every local change is made in one transaction per step, and what the server confirmed is
// recorded before the next step; the sync token is stored only with the last incoming step. A
// failed, cancelled or killed sync therefore leaves a consistent book, and the next sync resumes
// where it stopped without losing or doubling anything.

#include <cstdint>
#include <functional>
#include <string>

#include "services/CardServer.h"
#include "store/SyncTable.h"

namespace corvana {

struct SyncOptions {
    std::string bookUrl;  // which server book; another than last time starts afresh
    // The line added to the notes of the entry that keeps our side of a conflict.
    std::u16string conflictNote;
    // Called between cards with how far the sync is; false asks it to stop.
    std::function<bool(uint64_t done, uint64_t total)> progress;
    size_t batchSize = 500;  // cards per server request and per local transaction
};

struct SyncReport {
    enum class Result { Done, Cancelled, ServerFailed, LocalFailed };
    Result result = Result::Done;
    ServerResult server;     // the failed request, for ServerFailed
    std::string localError;  // SQLite's words, for LocalFailed
    int cameIn = 0;          // entries new or changed from the server
    int wentOut = 0;         // cards sent to the server, new or changed
    int removedHere = 0;     // entries removed because their card was removed on the server
    int removedThere = 0;    // cards removed on the server because their entry was removed here
    int conflicts = 0;       // entries changed on both sides (the local side kept as a copy)
};

class CardSync {
public:
    CardSync(CardServer& server, std::u16string databasePath, SyncOptions options);
    [[nodiscard]] SyncReport Run();

private:
    class Incoming;
    class Outgoing;

    bool Stopped(uint64_t done, uint64_t total);
    bool Commit(const SyncBatch& batch);
    bool Failed(const ServerResult& result);

    CardServer& m_server;
    SyncTable m_table;
    SyncOptions m_options;
    SyncReport m_report;
};

}  // namespace corvana
