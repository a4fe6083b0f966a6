// The CardDAV client against a running server: N new cards stored one by one, then the whole
// book listed (sync-collection) and fetched (addressbook-multiget), then a listing with nothing
// changed. Prints "step milliseconds" lines for carddav_bench.sh.
//   carddav_driver BOOK_URL USER PASSWORD COUNT

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/HttpClient.h"
#include "services/CardDavClient.h"
#include "services/DavHref.h"

namespace {

using Clock = std::chrono::steady_clock;

// Steady clock, so a change to the system time during a step does not distort its figure.
double MillisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Uses the same "bench-" UID that main builds the href from; number 7 gives UID bench-7, FN Person
// 7 and TEL +49 30 1000007, each line ending in CRLF.
std::string Card(int number) {
    std::string uid = "bench-" + std::to_string(number);
    return "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:" + uid + "\r\nFN:Person " + std::to_string(number) +
           "\r\nN:" + std::to_string(number) + ";Person;;;\r\nEMAIL:p" + std::to_string(number) +
           "@example.org\r\nTEL:+49 30 " + std::to_string(1000000 + number) + "\r\nEND:VCARD\r\n";
}

// Prints the step name with the detail and returns true, and main then exits with 1, so any failed
// request ends the run.
bool Failed(const corvana::ServerResult& result, const char* step) {
    if (result.outcome == corvana::ServerOutcome::Ok) {
        return false;
    }
    std::fprintf(stderr, "%s failed: %s\n", step, result.detail.c_str());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: carddav_driver BOOK_URL USER PASSWORD COUNT\n");
        return 2;
    }
    // atoi gives 0 for text that is not a number, so nothing is stored and the fetch check expects
    // zero cards.
    const int count = std::atoi(argv[4]);
    corvana::HttpClient http;
    http.SetCredentials(argv[2], argv[3]);
    corvana::CardDavClient client(http, argv[1]);

    auto start = Clock::now();
    for (int i = 0; i < count; ++i) {
        std::string uid = "bench-" + std::to_string(i);
        // One request per card, so the "put" time covers COUNT round trips.
        if (Failed(client.Put(corvana::DavHref::ForNewCard(client.BookPath(), uid), Card(i), ""),
                   "put")) {
            return 1;
        }
    }
    std::printf("put %.1f\n", MillisecondsSince(start));

    start = Clock::now();
    corvana::RemoteChanges changes;
    // An empty token asks for the whole book; the token it returns is kept for the last step.
    if (Failed(client.Changes("", changes), "changes")) {
        return 1;
    }
    std::printf("changes %.1f\n", MillisecondsSince(start));

    start = Clock::now();
    std::vector<std::string> hrefs;
    for (const auto& card : changes.changed) {
        hrefs.push_back(card.href);
    }
    std::vector<corvana::RemoteCard> cards;
    if (Failed(client.Fetch(hrefs, cards), "fetch")) {
        return 1;
    }
    std::printf("fetch %.1f\n", MillisecondsSince(start));
    // Compares against COUNT, so a book that held other cards before the run also fails here.
    if (static_cast<int>(cards.size()) != count) {
        std::fprintf(stderr, "fetched %zu cards of %d\n", cards.size(), count);
        return 1;
    }

    start = Clock::now();
    corvana::RemoteChanges none;
    // A listing from the kept token must report no changed card; a non-empty list fails with no
    // message.
    if (Failed(client.Changes(changes.newToken, none), "no-change") || !none.changed.empty()) {
        return 1;
    }
    std::printf("nochange %.1f\n", MillisecondsSince(start));
    return 0;
}
