#pragma once
// What the program's file dialogs say and where they open: each names what it does, and each
// starts in the folder of the file last chosen in one of them (in this run or an earlier one),
// else in the user's home folder.

#include <cstdint>
#include <string>
#include <string_view>

#include "list/ExportKind.h"

namespace corvana {

// The text id of the title of the export dialog of kind; 0 for a kind without one of its own.
int32_t ExportDialogTitle(ExportKind kind);
// The text id of the title of the import dialog of source.
int32_t ImportDialogTitle(ImportSource source);

// The folder a file dialog starts in: the remembered one while it is still a folder, else the
// home folder.
std::u16string FileDialogFolder();
// Remembers the folder of a file the user chose (stored with the registry-style values).
void NoteFileDialogChoice(std::u16string_view path);

}  // namespace corvana
