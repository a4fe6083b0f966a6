#pragma once
// The temporary files of a killed run: every AtomicFileWriter target of a run is noted in a
// journal (Platform::KeepWriteJournal), and the next run removes what is left beside them.

#include <filesystem>

namespace corvana {

// Removes the abandoned temporary files (RemoveAbandonedTemporaries) of every target the journal
// lists, then empties the journal. Nothing happens when the journal does not exist.
// REQUIRES: no writer of this or another process is running (the instance lock is held).
void RemoveTemporariesOfJournal(const std::filesystem::path& journal);

}  // namespace corvana
