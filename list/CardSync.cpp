/*
 * Synchronises the local address table with a server book of vCards in both directions. Run loads
 * the table into a Replica and starts over when the configured book URL differs from the stored
 * one. It then runs Incoming, which brings server changes into local entries, and only if that
 * succeeds runs Outgoing, which sends local edits, removals and new entries. Both passes keep the
 * Replica in step while filling SyncBatches, each committed through m_table.Apply as one
 * transaction. Stopped, Failed and Commit record cancellation and errors in m_report; rows are
 * keyed by href, and a row with an empty fingerprint is pending.
 */
#include "list/CardSync.h"

#include <map>
#include <unordered_map>
#include <unordered_set>

#include "list/SyncCard.h"
#include "list/VcardReader.h"
#include "platform/FaultHook.h"
#include "platform/Text.h"

namespace corvana {
namespace {

// The book as the sync sees it: entries by ID, rows by href.
struct Replica {
    std::map<int32_t, StoredTexts> entries;
    std::unordered_map<std::string, SyncedCard> rows;
    SyncState state;

    // withCards also loads the card texts, which only Outgoing needs for merging. Both loads go
    // into locals first, so a failure leaves the replica as it was.
    [[nodiscard]] bool Load(SyncTable& table, bool withCards) {
        std::vector<StoredEntry> loaded;
        std::vector<SyncedCard> loadedRows;
        if (!table.LoadEntries(loaded) || !table.Load(loadedRows, state, withCards))
            return false;
        entries.clear();
        for (auto& entry : loaded)
            entries.emplace(entry.id, std::move(entry.texts));
        rows.clear();
        for (auto& row : loadedRows) {
            // The key is copied before the row is moved, so reading row.href cannot race the move
            // inside one emplace call.
            std::string href = row.href;
            rows.emplace(std::move(href), std::move(row));
        }
        return true;
    }

    // Null both for a row without an entry id and for an id the entries no longer hold.
    const StoredTexts* EntryOf(const SyncedCard& row) const {
        if (!row.entryId)
            return nullptr;
        const auto entry = entries.find(*row.entryId);
        return entry == entries.end() ? nullptr : &entry->second;
    }

    // As the table numbers new entries: N + 1.
    int32_t NextId() const { return static_cast<int32_t>(entries.size()) + 1; }
};

// A row the server has not confirmed yet: planned before its card was sent.
bool IsPending(const SyncedCard& row) {
    return row.fingerprint.empty();
}

// The local texts are taken by value, so the caller's entry is untouched. The note goes on a new
// line of MoreInfo, narrowed to cp1252.
StoredTexts ConflictCopy(StoredTexts local, std::u16string_view note) {
    std::string& notes = local[column::MoreInfo];
    if (!notes.empty())
        notes += "\r\n";
    notes += NarrowCp1252(note);
    return local;
}

// The fingerprint of fields becomes the baseline. Later passes compare the local entry's
// fingerprint with it to tell whether the entry changed here since.
SyncedCard RowOfCard(std::optional<int32_t> entryId, const RemoteCard& card,
                     const StoredTexts& fields) {
    SyncedCard row;
    row.entryId = entryId;
    row.uid = ReadCardFields(card.vcard).uid;
    row.href = card.href;
    row.etag = card.etag;
    row.card = card.vcard;
    row.fingerprint = EntryFingerprint(fields);
    return row;
}

}  // namespace

// The server's changes since the last sync.
class CardSync::Incoming {
public:
    Incoming(CardSync& sync, Replica& replica) : m_sync(sync), m_replica(replica) {}

    // Only hrefs that are unknown or whose etag differs are fetched, and each fetched batch is
    // committed on its own, so an interruption keeps the finished batches. The new token is
    // committed last, so a stop before then makes the next sync list the same changes again.
    bool Run() {
        RemoteChanges changes;
        const ServerResult listed = m_sync.m_server.Changes(m_replica.state.token, changes);
        if (listed.outcome != ServerOutcome::Ok)
            return m_sync.Failed(listed);
        std::vector<std::string> wanted;
        std::unordered_set<std::string> listedHrefs;
        for (const auto& card : changes.changed) {
            listedHrefs.insert(card.href);
            const auto row = m_replica.rows.find(card.href);
            if (row == m_replica.rows.end() || row->second.etag != card.etag)
                wanted.push_back(card.href);
        }
        // The constructor keeps batchSize at least 1. For example, 250 wanted and batchSize 100
        // give the batches [0,100), [100,200) and [200,250).
        for (size_t first = 0; first < wanted.size(); first += m_sync.m_options.batchSize) {
            if (m_sync.Stopped(first, wanted.size()))
                return false;
            const size_t end = std::min(wanted.size(), first + m_sync.m_options.batchSize);
            std::vector<RemoteCard> cards;
            const ServerResult fetched = m_sync.m_server.Fetch(
                std::vector<std::string>(wanted.begin() + first, wanted.begin() + end), cards);
            if (fetched.outcome != ServerOutcome::Ok)
                return m_sync.Failed(fetched);
            SyncBatch batch;
            for (const auto& card : cards)
                TakeCard(card, batch);
            if (!m_sync.Commit(batch))
                return false;
        }
        SyncBatch last;
        for (const auto& href : changes.removedHrefs)
            TakeRemoval(href, last);
        // A complete listing names every card on the server, so a known row missing from it counts
        // as removed there.
        if (changes.complete) {
            for (const auto& [href, row] : m_replica.rows) {
                if (!listedHrefs.contains(href))
                    TakeRemoval(href, last);
            }
        }
        last.state = SyncState{m_sync.m_options.bookUrl, changes.newToken};
        return m_sync.Commit(last);
    }

private:
    // NextId mirrors the table's N + 1 numbering, so the id given to the row matches the one the
    // table assigns on insert. A conflict copy is passed with no row.
    void Insert(const StoredTexts& texts, std::optional<SyncedCard> row, SyncBatch& batch) {
        const int32_t id = m_replica.NextId();
        m_replica.entries.emplace(id, texts);
        if (row) {
            row->entryId = id;
            m_replica.rows[row->href] = *row;
        }
        batch.inserts.push_back({texts, std::move(row)});
    }

    void Update(int32_t id, const StoredTexts& texts, SyncBatch& batch) {
        m_replica.entries[id] = texts;
        batch.updates.push_back({id, texts});
    }

    void WriteRow(const SyncedCard& row, SyncBatch& batch) {
        m_replica.rows[row.href] = row;
        batch.rows.push_back(row);
    }

    // An unknown href becomes a new entry. A row whose entry is gone brings the entry back as a
    // conflict. A pending row, or one whose entry already equals the card, only gets its row
    // rewritten. Otherwise the server version replaces the entry, and a local change since the
    // baseline is first kept as a copy.
    void TakeCard(const RemoteCard& card, SyncBatch& batch) {
        const StoredTexts fields = StoredFieldsOfCard(card.vcard);
        const auto known = m_replica.rows.find(card.href);
        if (known == m_replica.rows.end()) {
            Insert(fields, RowOfCard(std::nullopt, card, fields), batch);
            ++m_sync.m_report.cameIn;
            return;
        }
        const SyncedCard row = known->second;
        const StoredTexts* local = m_replica.EntryOf(row);
        if (!local) {
            // Removed here, changed there: the change brings the entry back.
            Insert(fields, RowOfCard(std::nullopt, card, fields), batch);
            ++m_sync.m_report.conflicts;
            return;
        }
        const int32_t id = *row.entryId;
        // A card we sent whose answer was lost, or a change to what we hold already.
        if (IsPending(row) || *local == fields) {
            // A pending row takes the card's fields as its baseline. If the local entry differs
            // from the card, Outgoing then sees a changed fingerprint and sends it.
            WriteRow(RowOfCard(id, card, IsPending(row) ? fields : *local), batch);
            return;
        }
        const bool changedHere = EntryFingerprint(*local) != row.fingerprint;
        if (changedHere) {
            Insert(ConflictCopy(*local, m_sync.m_options.conflictNote), std::nullopt, batch);
            ++m_sync.m_report.conflicts;
        } else {
            ++m_sync.m_report.cameIn;
        }
        Update(id, fields, batch);
        WriteRow(RowOfCard(id, card, fields), batch);
    }

    // Pending rows are skipped because their card may not be confirmed. Any other known row is
    // dropped. The entry is removed only when it is unchanged since the baseline; otherwise it
    // keeps no row, and SendNew sends it as a new card.
    void TakeRemoval(const std::string& href, SyncBatch& batch) {
        const auto known = m_replica.rows.find(href);
        if (known == m_replica.rows.end() || IsPending(known->second))
            return;
        const SyncedCard& row = known->second;
        const StoredTexts* local = m_replica.EntryOf(row);
        batch.dropHrefs.push_back(href);
        // Changed here: the entry stays and goes to the server again as a new card.
        if (local && EntryFingerprint(*local) == row.fingerprint) {
            batch.removals.push_back(*row.entryId);
            ++m_sync.m_report.removedHere;
        }
    }

    CardSync& m_sync;
    Replica& m_replica;
};

// Our changes since the last sync.
class CardSync::Outgoing {
public:
    explicit Outgoing(CardSync& sync) : m_sync(sync) {}

    // Changes are sent before removals, and SendNew runs last. A row with no entry id counts as
    // removed here.
    bool Run() {
        if (!Load())
            return false;
        std::vector<std::string> changed, removed;
        for (const auto& [href, row] : m_replica.rows) {
            const StoredTexts* local = m_replica.EntryOf(row);
            if (!row.entryId)
                removed.push_back(href);
            else if (local && !IsPending(row) && EntryFingerprint(*local) != row.fingerprint)
                changed.push_back(href);
        }
        // m_total covers changes and removals for progress; SendNew recomputes it, adding its own
        // counts to m_done.
        m_total = changed.size() + removed.size();
        if (!InBatches(changed, &Outgoing::SendChanged) ||
            !InBatches(removed, &Outgoing::SendRemoval)) {
            return false;
        }
        // SendChanged and TakeServerSide write conflict copies and renamed or dropped rows only to
        // the table. Reloading lets SendNew see them, so conflict copies go out as new cards in
        // this same run.
        if (!changed.empty() && !Load())
            return false;
        return SendNew();
    }

private:
    using Sender = bool (Outgoing::*)(const std::string& href, SyncBatch& batch);

    bool Load() {
        if (m_replica.Load(m_sync.m_table, true))
            return true;
        m_sync.m_report.result = SyncReport::Result::LocalFailed;
        m_sync.m_report.localError = m_sync.m_table.error();
        return false;
    }

    // On a stop or a failed send, the part of the batch already done is still committed, then
    // false is returned.
    bool InBatches(const std::vector<std::string>& hrefs, Sender send) {
        for (size_t first = 0; first < hrefs.size(); first += m_sync.m_options.batchSize) {
            const size_t end = std::min(hrefs.size(), first + m_sync.m_options.batchSize);
            SyncBatch batch;
            for (size_t i = first; i < end; ++i) {
                // What the server took is recorded even when the sync stops here.
                if (m_sync.Stopped(m_done, m_total) || !(this->*send)(hrefs[i], batch)) {
                    (void)m_sync.Commit(batch);
                    return false;
                }
                ++m_done;
            }
            if (!m_sync.Commit(batch))
                return false;
        }
        return true;
    }

    // One card by its href, or nullopt when the server has none (ok false: the request failed).
    std::optional<RemoteCard> FetchOne(const std::string& href, bool& ok) {
        std::vector<RemoteCard> cards;
        const ServerResult fetched = m_sync.m_server.Fetch({href}, cards);
        // A failed request is recorded by Failed, which returns false, so ok is false.
        ok = fetched.outcome == ServerOutcome::Ok || m_sync.Failed(fetched);
        if (!ok || cards.empty())
            return std::nullopt;
        return cards.front();
    }

    // When the server stores the card under another href, the old row is dropped and the row is
    // written again under the new href.
    static void Rename(SyncedCard& row, const ServerResult& put, SyncBatch& batch) {
        if (!put.href.empty() && put.href != row.href) {
            batch.dropHrefs.push_back(row.href);
            row.href = put.href;
        }
    }

    // Put is conditional on the stored etag. On Ok the row gets the new etag, card text and
    // baseline. NotFound drops the row, so the entry goes out as a new card. Conflict fetches the
    // server's version.
    bool SendChanged(const std::string& href, SyncBatch& batch) {
        SyncedCard row = m_replica.rows.at(href);
        // Run lists only rows whose entry exists, so EntryOf is not null here.
        const StoredTexts local = *m_replica.EntryOf(row);
        const std::string merged = MergeIntoCard(row.card, local);
        const ServerResult put = m_sync.m_server.Put(href, merged, row.etag);
        fault_hook::Checkpoint();
        switch (put.outcome) {
            case ServerOutcome::Ok:
                row.etag = put.etag;
                row.card = merged;
                row.fingerprint = EntryFingerprint(local);
                Rename(row, put, batch);
                batch.rows.push_back(row);
                ++m_sync.m_report.wentOut;
                return true;
            case ServerOutcome::NotFound:
                // Removed there, changed here: the entry goes out again as a new card.
                batch.dropHrefs.push_back(href);
                return true;
            case ServerOutcome::Conflict:
                return TakeServerSide(row, local, batch);
            default:
                return m_sync.Failed(put);
        }
    }

    // The card changed on the server since we read it: its version takes the entry, ours is kept.
    bool TakeServerSide(const SyncedCard& row, const StoredTexts& local, SyncBatch& batch) {
        // If the card is gone, the row is dropped and the entry is later sent as new. Otherwise
        // the row is rewritten from the server's card, and a differing local version becomes a
        // conflict copy with no row.
        bool ok = true;
        const std::optional<RemoteCard> card = FetchOne(row.href, ok);
        if (!ok)
            return false;
        if (!card) {
            batch.dropHrefs.push_back(row.href);
            return true;
        }
        const StoredTexts fields = StoredFieldsOfCard(card->vcard);
        batch.rows.push_back(RowOfCard(row.entryId, *card, fields));
        if (fields != local) {
            batch.updates.push_back({*row.entryId, fields});
            batch.inserts.push_back({ConflictCopy(local, m_sync.m_options.conflictNote), {}});
            ++m_sync.m_report.conflicts;
        }
        return true;
    }

    // A row without an etag fetches the card first to learn its current one; a card that is
    // already gone only drops the row.
    bool SendRemoval(const std::string& href, SyncBatch& batch) {
        std::string etag = m_replica.rows.at(href).etag;
        if (etag.empty()) {
            bool ok = true;
            const std::optional<RemoteCard> card = FetchOne(href, ok);
            if (!ok)
                return false;
            if (!card) {
                batch.dropHrefs.push_back(href);
                return true;
            }
            etag = card->etag;
        }
        const ServerResult removed = m_sync.m_server.Remove(href, etag);
        fault_hook::Checkpoint();
        switch (removed.outcome) {
            case ServerOutcome::Ok:
                ++m_sync.m_report.removedThere;
                // Only a removal the server performed is counted; the other two cases just drop
                // the row.
                [[fallthrough]];
            case ServerOutcome::NotFound:
            // Changed there since: the next sync brings it back as a new entry.
            case ServerOutcome::Conflict:
                batch.dropHrefs.push_back(href);
                return true;
            default:
                return m_sync.Failed(removed);
        }
    }

    // New entries become planned rows first, committed before their cards are sent: a sync
    // killed after the server took a card then finds the card under the planned href and adopts
    // it, instead of sending the entry again under another name.
    bool SendNew() {
        // known holds every entry id that has a row. Pending rows were planned by an earlier run
        // and are sent again under their planned hrefs before any fresh entry.
        std::unordered_set<int32_t> known;
        std::vector<SyncedCard> pending;
        for (const auto& [href, row] : m_replica.rows) {
            if (row.entryId)
                known.insert(*row.entryId);
            if (row.entryId && IsPending(row))
                pending.push_back(row);
        }
        std::vector<int32_t> fresh;
        for (const auto& [id, texts] : m_replica.entries) {
            if (!known.contains(id))
                fresh.push_back(id);
        }
        // For example, 5 done earlier, 2 pending and 3 fresh give a total of 10.
        m_total = m_done + pending.size() + fresh.size();
        const size_t batchSize = m_sync.m_options.batchSize;
        for (size_t first = 0; first < pending.size(); first += batchSize) {
            std::vector<SyncedCard> slice(
                pending.begin() + first,
                pending.begin() + std::min(pending.size(), first + batchSize));
            if (!SendPlanned(slice))
                return false;
        }
        for (size_t first = 0; first < fresh.size(); first += batchSize) {
            SyncBatch plan;
            for (size_t i = first; i < std::min(fresh.size(), first + batchSize); ++i)
                plan.rows.push_back(Planned(fresh[i]));
            // The plan is committed before any Put, so a run killed after the server took a card
            // leaves a pending row with that href for the next run to adopt.
            if (!m_sync.Commit(plan) || !SendPlanned(plan.rows))
                return false;
        }
        return true;
    }

    // There is no etag or fingerprint yet, so the row is pending; its href is the book path + uid
    // + ".vcf".
    SyncedCard Planned(int32_t id) const {
        SyncedCard row;
        row.entryId = id;
        row.uid = NewCardUid();
        row.href = m_sync.m_server.BookPath() + row.uid + ".vcf";
        row.card = NewCardText(m_replica.entries.at(id), row.uid);
        return row;
    }

    bool SendPlanned(const std::vector<SyncedCard>& planned) {
        SyncBatch batch;
        for (SyncedCard row : planned) {
            if (m_sync.Stopped(m_done, m_total) || !SendOne(row, batch)) {
                (void)m_sync.Commit(batch);
                return false;
            }
            ++m_done;
        }
        return m_sync.Commit(batch);
    }

    // An empty etag asks the server to create the card. On Conflict the server's card is adopted;
    // if the fetch finds none, no row is written and the planned row stays pending for the next
    // run.
    bool SendOne(SyncedCard row, SyncBatch& batch) {
        const ServerResult put = m_sync.m_server.Put(row.href, row.card, "");
        fault_hook::Checkpoint();
        if (put.outcome == ServerOutcome::Ok) {
            row.etag = put.etag;
            row.fingerprint = EntryFingerprint(StoredFieldsOfCard(row.card));
            Rename(row, put, batch);
            batch.rows.push_back(row);
            ++m_sync.m_report.wentOut;
            return true;
        }
        if (put.outcome != ServerOutcome::Conflict)
            return m_sync.Failed(put);
        // The card is there already: an earlier sync sent it and stopped before recording it.
        bool ok = true;
        const std::optional<RemoteCard> card = FetchOne(row.href, ok);
        if (card)
            batch.rows.push_back(RowOfCard(row.entryId, *card, StoredFieldsOfCard(card->vcard)));
        return ok;
    }

    CardSync& m_sync;
    Replica m_replica;
    uint64_t m_done = 0;
    uint64_t m_total = 0;
};

// A batchSize of 0 would keep every batch loop from advancing, so it becomes 1.
CardSync::CardSync(CardServer& server, std::u16string databasePath, SyncOptions options)
    : m_server(server), m_table(std::move(databasePath)), m_options(std::move(options)) {
    if (m_options.batchSize == 0)
        m_options.batchSize = 1;
}

SyncReport CardSync::Run() {
    m_report = {};
    if (!m_table.Create()) {
        m_report.result = SyncReport::Result::LocalFailed;
        m_report.localError = m_table.error();
        return m_report;
    }
    Replica replica;
    if (!replica.Load(m_table, false)) {
        m_report.result = SyncReport::Result::LocalFailed;
        m_report.localError = m_table.error();
        return m_report;
    }
    // Dropping every row and clearing the token makes the new book list everything, and SendNew
    // then sends each entry as new.
    if (replica.state.bookUrl != m_options.bookUrl) {
        // Another server book: every entry is new to it, and nothing of the old one applies.
        SyncBatch restart;
        for (const auto& [href, row] : replica.rows)
            restart.dropHrefs.push_back(href);
        restart.state = SyncState{m_options.bookUrl, ""};
        if (!Commit(restart) || !replica.Load(m_table, false))
            return m_report;
    }
    if (Incoming(*this, replica).Run())
        (void)Outgoing(*this).Run();
    return m_report;
}

// With no progress callback the sync never stops; a callback returning false cancels it.
bool CardSync::Stopped(uint64_t done, uint64_t total) {
    if (!m_options.progress || m_options.progress(done, total))
        return false;
    m_report.result = SyncReport::Result::Cancelled;
    return true;
}

// An empty batch writes nothing and counts as success. A failed commit sets LocalFailed only while
// the result is still Done, so an earlier cancellation or server failure stays reported.
bool CardSync::Commit(const SyncBatch& batch) {
    if (batch.empty() || m_table.Apply(batch) == TransactionResult::Committed)
        return true;
    if (m_report.result == SyncReport::Result::Done) {
        m_report.result = SyncReport::Result::LocalFailed;
        m_report.localError = m_table.error();
    }
    return false;
}

// Always returns false, so callers can return its result directly; a cancelled request is reported
// as Cancelled rather than ServerFailed.
bool CardSync::Failed(const ServerResult& result) {
    m_report.result = result.outcome == ServerOutcome::Cancelled ? SyncReport::Result::Cancelled
                                                                 : SyncReport::Result::ServerFailed;
    m_report.server = result;
    return false;
}

}  // namespace corvana
