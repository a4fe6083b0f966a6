#pragma once
// A card server in memory for the sync's tests: cards by href with ETags that change on every
// write, a change log behind its sync tokens, and seams to make a request fail or to change a
// card behind the client's back. With a file set, the state is written after every change, so
// that a test can kill a sync in a child process and read what the server holds afterwards.

#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "services/CardServer.h"

namespace corvana::testing {

class FakeCardServer : public CardServer {
public:
    struct Card {
        std::string etag;
        std::string vcard;
    };

    // Answers a request instead of the server when it returns a result: op is "changes",
    // "fetch", "put" or "remove"; calls counts the requests of that kind so far (from 1).
    std::function<std::optional<ServerResult>(const std::string& op, int calls)> fault;
    // Runs just before a put or remove of href is served (to change the card meanwhile).
    std::function<void(const std::string& href)> beforeWrite;
    bool incremental = true;  // answers sync tokens; false: lists every card each time
    std::string file;         // where the state is kept, when set
    std::map<std::string, int> calls;

    std::string BookPath() const override { return "/user/book/"; }

    ServerResult Changes(const std::string& token, RemoteChanges& changes) override {
        if (auto failed = Fault("changes"))
            return *failed;
        changes = {};
        const size_t since = token.empty() ? 0 : std::stoul(token);
        changes.complete = !incremental || token.empty() || since > m_log.size();
        if (changes.complete) {
            for (const auto& [href, card] : m_cards)
                changes.changed.push_back({href, card.etag, ""});
        } else {
            std::map<std::string, bool> touched;
            for (size_t i = since; i < m_log.size(); ++i)
                touched[m_log[i]] = true;
            for (const auto& [href, flag] : touched) {
                const auto card = m_cards.find(href);
                if (card == m_cards.end())
                    changes.removedHrefs.push_back(href);
                else
                    changes.changed.push_back({href, card->second.etag, ""});
            }
        }
        changes.newToken = std::to_string(m_log.size());
        return {};
    }

    ServerResult Fetch(const std::vector<std::string>& hrefs,
                       std::vector<RemoteCard>& cards) override {
        if (auto failed = Fault("fetch"))
            return *failed;
        cards.clear();
        for (const auto& href : hrefs) {
            const auto card = m_cards.find(href);
            if (card != m_cards.end())
                cards.push_back({href, card->second.etag, card->second.vcard});
        }
        return {};
    }

    ServerResult Put(const std::string& href, const std::string& vcard,
                     const std::string& ifMatchEtag) override {
        if (auto failed = Fault("put"))
            return *failed;
        if (beforeWrite)
            beforeWrite(href);
        const auto card = m_cards.find(href);
        if (ifMatchEtag.empty() ? card != m_cards.end()
                                : card == m_cards.end() || card->second.etag != ifMatchEtag) {
            const bool gone = !ifMatchEtag.empty() && card == m_cards.end();
            return {gone ? ServerOutcome::NotFound : ServerOutcome::Conflict, gone ? 404 : 412,
                    "precondition failed", "", ""};
        }
        ServerResult result;
        result.etag = Store(href, vcard);
        return result;
    }

    ServerResult Remove(const std::string& href, const std::string& ifMatchEtag) override {
        if (auto failed = Fault("remove"))
            return *failed;
        if (beforeWrite)
            beforeWrite(href);
        const auto card = m_cards.find(href);
        if (card == m_cards.end())
            return {ServerOutcome::NotFound, 404, "not found", "", ""};
        if (card->second.etag != ifMatchEtag)
            return {ServerOutcome::Conflict, 412, "precondition failed", "", ""};
        m_cards.erase(card);
        m_log.push_back(href);
        Save();
        return {};
    }

    // Another client's changes.
    std::string Store(const std::string& href, const std::string& vcard) {
        const std::string etag = "\"" + std::to_string(++m_nextEtag) + "\"";
        m_cards[href] = {etag, vcard};
        m_log.push_back(href);
        Save();
        return etag;
    }
    void Erase(const std::string& href) {
        m_cards.erase(href);
        m_log.push_back(href);
        Save();
    }

    const std::map<std::string, Card>& cards() const { return m_cards; }

    void Save() const {
        if (file.empty())
            return;
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << m_nextEtag << ' ' << m_log.size() << ' ' << m_cards.size() << '\n';
        for (const auto& href : m_log)
            Field(out, href);
        for (const auto& [href, card] : m_cards) {
            Field(out, href);
            Field(out, card.etag);
            Field(out, card.vcard);
        }
    }
    void Load() {
        std::ifstream in(file, std::ios::binary);
        size_t logSize = 0, cardCount = 0;
        in >> m_nextEtag >> logSize >> cardCount;
        in.get();
        m_log.clear();
        m_cards.clear();
        for (size_t i = 0; i < logSize; ++i)
            m_log.push_back(ReadField(in));
        for (size_t i = 0; i < cardCount; ++i) {
            std::string href = ReadField(in);
            std::string etag = ReadField(in);
            m_cards[href] = {etag, ReadField(in)};
        }
    }

private:
    std::optional<ServerResult> Fault(const std::string& op) {
        const int count = ++calls[op];
        return fault ? fault(op, count) : std::nullopt;
    }
    static void Field(std::ostream& out, const std::string& text) {
        out << text.size() << ':' << text;
    }
    static std::string ReadField(std::istream& in) {
        size_t size = 0;
        in >> size;
        in.get();
        std::string text(size, '\0');
        in.read(text.data(), static_cast<std::streamsize>(size));
        return text;
    }

    std::map<std::string, Card> m_cards;
    std::vector<std::string> m_log;
    int m_nextEtag = 0;
};

}  // namespace corvana::testing
