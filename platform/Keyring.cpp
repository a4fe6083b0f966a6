/*
 * Keeps CardDAV passwords in the Secret Service through libsecret's synchronous calls, filed under
 * a schema with two string attributes, server and user. Every public call first runs Probe, which
 * looks for a session bus in the environment and then asks the bus whether the service's name is
 * owned or can be started. Only then does the libsecret call run, and its GLib error is sorted
 * into Unavailable (service absent or silent) or Failed.
 */
#include "platform/Keyring.h"

#include <libsecret/secret.h>

#include <cstdlib>
#include <filesystem>

namespace corvana {

namespace {

// Bounds each probing bus call, so a silent bus costs at most this long per question.
constexpr int kProbeMilliseconds = 2000;
constexpr const char* kServiceName = "org.freedesktop.secrets";

const SecretSchema* AccountSchema() {
    // Built once on first use; the null entry ends the attribute list, and lookups match by this
    // schema's name and both attribute names, so changing any of them leaves stored passwords
    // unfound.
    static const SecretSchema schema = {"org.corvana.Peoplefile.CardDAV",
                                        SECRET_SCHEMA_NONE,
                                        {{"server", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                         {"user", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                         {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
                                        0,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr};
    return &schema;
}

KeyringResult Unavailable(std::string detail) {
    return {KeyringStatus::Unavailable, std::move(detail)};
}

// Takes the words of a GLib error and frees it.
KeyringResult FailureFrom(GError* error) {
    // The words are copied before g_clear_error frees the message they point into.
    std::string words = error != nullptr && error->message != nullptr ? error->message : "";
    // An unknown service, no reply or a timeout means nobody answers, which counts as Unavailable;
    // any other error is a refusal (Failed).
    bool noService =
        error != nullptr && (g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_SERVICE_UNKNOWN) ||
                             g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_NO_REPLY) ||
                             g_error_matches(error, G_IO_ERROR, G_IO_ERROR_TIMED_OUT));
    g_clear_error(&error);
    if (noService) {
        return Unavailable("The desktop keyring does not answer: " + words);
    }
    return {KeyringStatus::Failed, "The desktop keyring refused: " + words};
}

// GLib would start a bus of its own (dbus-launch) when the session has none; we only ask an
// existing one.
bool SessionBusNamed() {
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address != nullptr && address[0] != '\0') {
        return true;
    }
    // Without an address, the session counts as having a bus only when XDG_RUNTIME_DIR is set and
    // holds an entry named bus; an error from that check counts as absent.
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::error_code ignored;
    return runtime != nullptr &&
           std::filesystem::exists(std::filesystem::path(runtime) / "bus", ignored);
}

// Asks the bus daemon one question and reads the reply as one boolean or, with listSearch, as a
// list of names searched for the Secret Service's name; a failed or timed-out call answers no.
bool BusCallSaysYes(GDBusConnection* bus, const char* method, GVariant* parameters,
                    const GVariantType* replyType, bool listSearch) {
    GError* error = nullptr;
    GVariant* reply = g_dbus_connection_call_sync(
        bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", method,
        parameters, replyType, G_DBUS_CALL_FLAGS_NONE, kProbeMilliseconds, nullptr, &error);
    if (reply == nullptr) {
        g_clear_error(&error);
        return false;
    }
    bool yes = false;
    if (listSearch) {
        GVariantIter* names = nullptr;
        g_variant_get(reply, "(as)", &names);
        const gchar* name = nullptr;
        // The &s format borrows each string from the reply, so the search must end before the
        // reply is unreffed.
        while (g_variant_iter_next(names, "&s", &name)) {
            yes = yes || g_strcmp0(name, kServiceName) == 0;
        }
        g_variant_iter_free(names);
    } else {
        gboolean owned = FALSE;
        g_variant_get(reply, "(b)", &owned);
        yes = owned != FALSE;
    }
    g_variant_unref(reply);
    return yes;
}

}  // namespace

KeyringResult Keyring::Probe() {
    if (!SessionBusNamed()) {
        return Unavailable(
            "No desktop session bus runs, so there is no keyring to keep the password.");
    }
    GError* error = nullptr;
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    if (bus == nullptr) {
        std::string words = error != nullptr ? error->message : "";
        g_clear_error(&error);
        return Unavailable("The desktop session bus cannot be reached: " + words);
    }
    // An owned name means the service runs now; otherwise it still counts when the bus can start
    // it on demand, which only the activatable list tells.
    bool running = BusCallSaysYes(bus, "NameHasOwner", g_variant_new("(s)", kServiceName),
                                  G_VARIANT_TYPE("(b)"), false);
    bool startable = running || BusCallSaysYes(bus, "ListActivatableNames", nullptr,
                                               G_VARIANT_TYPE("(as)"), true);
    g_object_unref(bus);
    if (!startable) {
        return Unavailable("No keyring service (Secret Service) runs on this desktop.");
    }
    return {};
}

KeyringResult Keyring::Store(const std::string& server, const std::string& user,
                             const std::string& password) {
    if (KeyringResult probe = Probe(); probe.status != KeyringStatus::Ok) {
        return probe;
    }
    // The label is only what a keyring manager shows; lookups go by the server and user attributes
    // alone.
    std::string label = "Corvana Peoplefile CardDAV: " + user + " at " + server;
    GError* error = nullptr;
    gboolean stored = secret_password_store_sync(
        AccountSchema(), SECRET_COLLECTION_DEFAULT, label.c_str(), password.c_str(), nullptr,
        &error, "server", server.c_str(), "user", user.c_str(), nullptr);
    if (!stored) {
        return FailureFrom(error);
    }
    return {};
}

KeyringResult Keyring::Lookup(const std::string& server, const std::string& user,
                              std::string& password) {
    // Cleared first, so the caller sees an empty password on every result but Ok.
    password.clear();
    if (KeyringResult probe = Probe(); probe.status != KeyringStatus::Ok) {
        return probe;
    }
    GError* error = nullptr;
    gchar* found = secret_password_lookup_sync(AccountSchema(), nullptr, &error, "server",
                                               server.c_str(), "user", user.c_str(), nullptr);
    if (error != nullptr) {
        return FailureFrom(error);
    }
    // No error and no password means nothing matched those attributes.
    if (found == nullptr) {
        return {KeyringStatus::NotFound, "No password is kept for " + user + " at " + server + "."};
    }
    password = found;
    secret_password_free(found);
    return {};
}

KeyringResult Keyring::Clear(const std::string& server, const std::string& user) {
    if (KeyringResult probe = Probe(); probe.status != KeyringStatus::Ok) {
        return probe;
    }
    GError* error = nullptr;
    // Its boolean result is not read: only an error fails, so a missing item still gives Ok.
    secret_password_clear_sync(AccountSchema(), nullptr, &error, "server", server.c_str(), "user",
                               user.c_str(), nullptr);
    if (error != nullptr) {
        return FailureFrom(error);
    }
    return {};
}

}  // namespace corvana
