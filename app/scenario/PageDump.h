#pragma once
// The state of a dialog as transcript lines: one line a control (id, kind, text and the words
// disabled, hidden, checked where they apply), list columns, one line a list row, tree items.

#include <string>
#include <vector>

#include "ui/Dialog.h"

namespace corvana::scenario {

std::vector<std::string> DumpDialog(const ui::Dialog& dialog);

}  // namespace corvana::scenario
