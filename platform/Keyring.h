#pragma once
// The password for a CardDAV account, kept in the desktop's keyring (the Secret Service, through
// libsecret) under the server address and the user name. Nothing else ever holds it on disk.
// Where no Secret Service runs (no D-Bus session, or nobody owns the service's name), every call
// says Unavailable at once instead of waiting on the bus.

#include <string>

namespace corvana {

enum class KeyringStatus {
    Ok,
    NotFound,     // Lookup: nothing stored for that server and user
    Unavailable,  // no Secret Service on this desktop
    Failed        // the service refused or failed; `detail` says how
};

struct KeyringResult {
    KeyringStatus status = KeyringStatus::Ok;
    std::string detail;  // plain English words when not Ok
};

class Keyring {
public:
    // Stores (or replaces) the password for `user` on `server`.
    [[nodiscard]] static KeyringResult Store(const std::string& server, const std::string& user,
                                             const std::string& password);
    [[nodiscard]] static KeyringResult Lookup(const std::string& server, const std::string& user,
                                              std::string& password);
    // Removes the stored password; Ok also when there was none.
    [[nodiscard]] static KeyringResult Clear(const std::string& server, const std::string& user);
    // Whether a Secret Service answers on the session bus (asked each time, briefly).
    [[nodiscard]] static KeyringResult Probe();
};

}  // namespace corvana
