#pragma once
// The commands around duplicate entries: the duplicates dialog, taking the last merge back, and
// the offer to show duplicates after an import. What the user did with duplicates during this run
// (merges that can be taken back, groups dismissed) lives in a DuplicateSession that the main
// window keeps until the program closes.

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "list/DuplicateMerge.h"
#include "services/CTranslation.h"
#include "services/DuplicateGroups.h"
#include "ui/Dialog.h"
#include "ui/Progress.h"
#include "ui/TextRows.h"

namespace corvana {

struct DuplicateSession {
    std::vector<MergeRecord> merges;  // the last one is taken back first
    // Groups the user dismissed, by their entries' texts (numbers change when entries are
    // removed); a group that gains or loses an entry shows again.
    std::set<std::string> dismissed;
};

// The texts of a group's entries, as DuplicateSession::dismissed keeps them.
std::string GroupFingerprint(const ui::TextRows& rows, const DuplicateGroup& group);

// The entries of the book and their groups, without the dismissed ones.
struct BookGroups {
    ui::TextRows rows;
    std::vector<DuplicateGroup> groups;
};
enum class BookRead { Read, Unreachable, Stopped };
// Reads the book and finds its groups while progress shows the finding; the user can stop it
// there (Stopped).
[[nodiscard]] BookRead ReadBookGroups(std::u16string_view databasePath,
                                      const DuplicateSession& session, BookGroups& book,
                                      ui::Progress& progress);

// Looks for the groups, with a progress window the user can stop (then nothing more happens),
// and shows them in the duplicates dialog (CDuplicatesDlg). True when entries were merged.
bool ShowDuplicates(std::u16string_view dataFolder, const CTranslation& translation,
                    DuplicateSession& session, ui::Dialog* parent = nullptr);

// Takes the last merge back, or says why not. True when the book changed.
bool UndoLastMerge(std::u16string_view dataFolder, const CTranslation& translation,
                   DuplicateSession& session);

// After an import that added the entries numbered firstNewId and above: tells how many of them
// look like duplicates of entries the book held before and offers to show them (nothing when
// none do). True when entries were merged.
bool OfferDuplicatesAfterImport(std::u16string_view dataFolder, int32_t firstNewId,
                                const CTranslation& translation, DuplicateSession& session,
                                ui::Dialog* parent = nullptr);

}  // namespace corvana
