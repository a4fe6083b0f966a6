#pragma once
// The program's own registry-style values (the per-user key/value file on Linux): what the
// user arranged that the settings file has no key for, such as the window's place, the sort
// directions and the folder of the file dialogs.

#include <string_view>

#include "services/PowerClass.h"

namespace corvana {

inline constexpr std::u16string_view kProgramValuesKey = u"Software\\Tessalynx\\Corvana Peoplefile";

// A PowerClass whose registry calls read and write the program's own values.
inline PowerClass ProgramValues() {
    PowerClass values;
    values.m_registryKey = kProgramValuesKey;
    return values;
}

}  // namespace corvana
