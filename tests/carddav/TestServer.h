#pragma once
// A server process for a test, started through one of the scripts beside this file
// (radicale-fixture, bad-dav-server) in a fresh temporary folder, and stopped (folder removed)
// when the object goes. Use RadicaleServer for a real CardDAV server:
//
//     corvana::testing::RadicaleServer server;         // starts Radicale, waits until it answers
//     HttpClient http;  http.SetCredentials("user", "password");
//     CardDavClient client(http, server.BookUrl());    // http://127.0.0.1:PORT/user/contacts/
//     ... server.CardFile("name.vcf") is Radicale's own file for /user/contacts/name.vcf
//
// Link the test with the target carddav_test_support (tests/carddav/CMakeLists.txt) to get the
// scripts' folder compiled in.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace corvana::testing {

class TestServer {
public:
    TestServer(const std::string& script, const std::string& arguments) : m_script(script) {
        char pattern[] = "/tmp/corvana-dav-XXXXXX";
        m_folder = mkdtemp(pattern);
        std::string command =
            "/usr/bin/python3 " + Script() + " start " + m_folder + "/server " + arguments;
        FILE* output = popen(command.c_str(), "r");
        char line[512] = {};
        if (output != nullptr && fgets(line, sizeof line, output) != nullptr) {
            m_url = line;
            while (!m_url.empty() && (m_url.back() == '\n' || m_url.back() == '\r')) {
                m_url.pop_back();
            }
        }
        if (output != nullptr) {
            pclose(output);
        }
        if (m_url.empty()) {
            ADD_FAILURE() << "The test server did not start: " << command;
        }
    }
    ~TestServer() {
        Stop();
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }
    TestServer(const TestServer&) = delete;
    TestServer& operator=(const TestServer&) = delete;

    // "http://127.0.0.1:PORT/"
    [[nodiscard]] const std::string& Url() const { return m_url; }
    [[nodiscard]] std::string Folder() const { return m_folder + "/server"; }
    void Stop() {
        if (!m_stopped) {
            m_stopped = true;
            std::string command = "/usr/bin/python3 " + Script() + " stop " + Folder();
            EXPECT_EQ(std::system(command.c_str()), 0) << command;
        }
    }

private:
    [[nodiscard]] std::string Script() const {
        return std::string(CORVANA_CARDDAV_TEST_SCRIPTS) + "/" + m_script;
    }

    std::string m_script;
    std::string m_folder;
    std::string m_url;
    bool m_stopped = false;
};

class RadicaleServer : public TestServer {
public:
    RadicaleServer() : TestServer("radicale-fixture", "") {}

    // The book /user/contacts/ (user "user", password "password").
    [[nodiscard]] std::string BookUrl() const { return Url() + "user/contacts/"; }
    // Radicale's own copy of the card /user/contacts/NAME (empty when there is none).
    [[nodiscard]] std::string CardFile(const std::string& name) const {
        std::ifstream file(Folder() + "/collections/collection-root/user/contacts/" + name,
                           std::ios::binary);
        std::ostringstream text;
        text << file.rdbuf();
        return text.str();
    }
    // What tests/carddav/dav-list (Python's requests, not our client) reads from the book:
    // "HREF ETAG UID" lines sorted by href.
    [[nodiscard]] std::string ListedByPython() const {
        std::string command = "/usr/bin/python3 " + std::string(CORVANA_CARDDAV_TEST_SCRIPTS) +
                              "/dav-list " + BookUrl() + " user password";
        std::string listing;
        if (FILE* output = popen(command.c_str(), "r")) {
            char buffer[4096];
            size_t read = 0;
            while ((read = fread(buffer, 1, sizeof buffer, output)) > 0) {
                listing.append(buffer, read);
            }
            EXPECT_EQ(pclose(output), 0) << command;
        }
        return listing;
    }
    [[nodiscard]] bool HasCardFile(const std::string& name) const {
        return std::filesystem::exists(Folder() + "/collections/collection-root/user/contacts/" +
                                       name);
    }
};

// MODE: error, garbage, slow, html (see bad-dav-server).
class BadServer : public TestServer {
public:
    explicit BadServer(const std::string& mode) : TestServer("bad-dav-server", mode) {}
};

}  // namespace corvana::testing
