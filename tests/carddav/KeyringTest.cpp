/*
 * Checks Keyring's Store, Lookup and Clear in two settings. In the first, the session bus cannot
 * be reached, so every call must report Unavailable quickly, give a detail text and leave no stale
 * password. In the second, inside a session with a Secret Service, passwords are kept per server
 * and user, replaced by a second Store and removed by Clear. ScopedEnvironment changes each
 * variable for one loop pass and restores it when that pass ends.
 */
#include "platform/Keyring.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <cstdlib>
#include <string>

namespace corvana {
namespace {

// Sets an environment variable for one test and puts the old value back.
class ScopedEnvironment {
public:
    // Records whether the variable was set before changing it, so the destructor can tell an empty
    // old value from an unset one; a null value unsets the variable for the test.
    ScopedEnvironment(const char* name, const char* value) : m_name(name) {
        const char* old = std::getenv(name);
        m_had = old != nullptr;
        m_old = m_had ? old : "";
        if (value == nullptr) {
            unsetenv(name);
        } else {
            setenv(name, value, 1);
        }
    }
    // Restores the exact earlier state: sets the old value again, or unsets the variable when it
    // had none.
    ~ScopedEnvironment() {
        if (m_had) {
            setenv(m_name, m_old.c_str(), 1);
        } else {
            unsetenv(m_name);
        }
    }

private:
    // Only the pointer is kept, so the name must outlive the object; the tests pass string
    // literals.
    const char* m_name;
    bool m_had = false;
    std::string m_old;
};

TEST(KeyringWithoutService, EveryCallSaysUnavailableAtOnce) {
    struct Case {
        const char* busAddress;
        const char* why;
    };
    // Three ways the bus can be out of reach: no address at all, a socket path that does not
    // exist, and text that is not an address.
    const Case cases[] = {
        {nullptr, "no session bus named"},
        {"unix:path=/nonexistent/corvana-bus", "a bus address that leads nowhere"},
        {"not a bus address", "a malformed bus address"},
    };
    for (const Case& c : cases) {
        ScopedEnvironment bus("DBUS_SESSION_BUS_ADDRESS", c.busAddress);
        // The runtime folder and the X display are also taken away, so the library cannot reach a
        // bus through either of them.
        ScopedEnvironment runtime("XDG_RUNTIME_DIR", "/nonexistent");
        ScopedEnvironment display("DISPLAY", nullptr);
        auto started = std::chrono::steady_clock::now();
        // Filled in beforehand so the test can see that a failed Lookup empties the output.
        std::string password = "left over";
        EXPECT_EQ(Keyring::Store("https://dav.example.org", "ann", "secret").status,
                  KeyringStatus::Unavailable)
            << c.why;
        KeyringResult lookup = Keyring::Lookup("https://dav.example.org", "ann", password);
        EXPECT_EQ(lookup.status, KeyringStatus::Unavailable) << c.why;
        EXPECT_FALSE(lookup.detail.empty());
        EXPECT_TRUE(password.empty());
        EXPECT_EQ(Keyring::Clear("https://dav.example.org", "ann").status,
                  KeyringStatus::Unavailable)
            << c.why;
        // Not a speed figure: a call that waits for the bus's own timeout (25 s) would hang the
        // options page.
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10)) << c.why;
    }
}

// Runs only inside a session with a Secret Service (tests/carddav/keyring-session starts one:
// dbus-run-session with gnome-keyring-daemon), which sets CORVANA_KEYRING_SESSION.
TEST(KeyringWithService, StoresLooksUpAndClears) {
    if (std::getenv("CORVANA_KEYRING_SESSION") == nullptr) {
        GTEST_SKIP() << "no Secret Service session";
    }
    // Probe is called a second time only to stream its detail when the assertion fails.
    ASSERT_EQ(Keyring::Probe().status, KeyringStatus::Ok) << Keyring::Probe().detail;
    const std::string server = "https://dav.example.org/";
    std::string password;
    EXPECT_EQ(Keyring::Lookup(server, "ann", password).status, KeyringStatus::NotFound);

    ASSERT_EQ(Keyring::Store(server, "ann", "first secret").status, KeyringStatus::Ok);
    ASSERT_EQ(Keyring::Store(server, "bob", "bob's").status, KeyringStatus::Ok);
    // Storing again for the same server and user, with non-ASCII text, must replace the first
    // password and return the UTF-8 bytes unchanged.
    ASSERT_EQ(Keyring::Store(server, "ann", "s3cret ÄÖ").status, KeyringStatus::Ok);
    ASSERT_EQ(Keyring::Lookup(server, "ann", password).status, KeyringStatus::Ok);
    EXPECT_EQ(password, "s3cret ÄÖ") << "a second store replaces the first";
    ASSERT_EQ(Keyring::Lookup(server, "bob", password).status, KeyringStatus::Ok);
    EXPECT_EQ(password, "bob's");
    // Entries are keyed by server as well as user, so another server finds nothing.
    EXPECT_EQ(Keyring::Lookup("https://other.example.org/", "ann", password).status,
              KeyringStatus::NotFound);

    ASSERT_EQ(Keyring::Clear(server, "ann").status, KeyringStatus::Ok);
    EXPECT_EQ(Keyring::Lookup(server, "ann", password).status, KeyringStatus::NotFound);
    // A NotFound lookup leaves the output password empty.
    EXPECT_TRUE(password.empty());
    // Clearing an entry that is already gone still reports Ok, not NotFound.
    EXPECT_EQ(Keyring::Clear(server, "ann").status, KeyringStatus::Ok) << "clearing twice is fine";
    // Clearing ann's entry leaves bob's in place.
    ASSERT_EQ(Keyring::Lookup(server, "bob", password).status, KeyringStatus::Ok);
}

}  // namespace
}  // namespace corvana
