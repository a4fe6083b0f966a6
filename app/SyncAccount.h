#pragma once
// The network side of the sync as the program's windows use it: the password in the desktop's
// keyring, the address books a server lists, and the server of the chosen book.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/SyncSettings.h"
#include "services/CardServer.h"

namespace corvana {

struct FoundBook {
    std::u16string url;
    std::u16string name;
};

enum class StoredPassword { Found, Missing, NoKeyring };
// The password kept for the settings' server and user.
[[nodiscard]] StoredPassword LookUpSyncPassword(const SyncSettings& settings,
                                                std::string& password);

enum class PasswordKept { InKeyring, NoKeyring, Failed };
[[nodiscard]] PasswordKept KeepSyncPassword(const SyncSettings& settings,
                                            const std::string& password);

// The address books the server lists for the user; cancel is asked during transfers.
[[nodiscard]] ServerResult FindAddressBooks(const SyncSettings& settings,
                                            const std::string& password,
                                            std::function<bool()> cancel,
                                            std::vector<FoundBook>& books);

// The server of the settings' book; cancel is asked during transfers.
using BookConnector = std::function<std::unique_ptr<CardServer>(
    const SyncSettings& settings, const std::string& password, std::function<bool()> cancel)>;
[[nodiscard]] std::unique_ptr<CardServer> ConnectToBook(const SyncSettings& settings,
                                                        const std::string& password,
                                                        std::function<bool()> cancel);

}  // namespace corvana
