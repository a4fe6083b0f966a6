#pragma once
// Where the address book is synchronised to, as the settings file keeps it. The password is never
// among them: it lives in the desktop's keyring, or is asked for at each sync.

#include <string>

#include "services/PowerClass.h"

namespace corvana {

struct SyncSettings {
    std::u16string server;  // as the user typed it: a name or a URL
    std::u16string user;
    std::u16string book;  // the chosen address book's URL
    bool atStart = false;
    bool atClose = false;

    static constexpr std::u16string_view kServerKey = u"SyncServer";
    static constexpr std::u16string_view kUserKey = u"SyncUser";
    static constexpr std::u16string_view kBookKey = u"SyncBook";
    // Two flag characters, "1" or "0": synchronise at start, at close.
    static constexpr std::u16string_view kWhenKey = u"SyncWhen";

    [[nodiscard]] static SyncSettings Read(const PowerClass& settings);
    void Write(const PowerClass& settings) const;
    // A sync needs a server and a book.
    [[nodiscard]] bool Complete() const { return !server.empty() && !book.empty(); }
};

}  // namespace corvana
