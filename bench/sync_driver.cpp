// One two-way sync of a database with a CardDAV book, timed: what File > Synchronise now does,
// without the window. Prints "SECONDS CAME_IN WENT_OUT" and exits 0 when the sync completed.
//   sync_driver DATABASE BOOK_URL USER PASSWORD

#include <chrono>
#include <cstdio>
#include <string>

#include "list/CardSync.h"
#include "platform/HttpClient.h"
#include "platform/Text.h"
#include "services/CardDavClient.h"

int main(int argc, char** argv) {
    using namespace corvana;
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s DATABASE BOOK_URL USER PASSWORD\n", argv[0]);
        return 2;
    }
    HttpClient http;
    http.SetCredentials(argv[3], argv[4]);
    CardDavClient client(http, argv[2]);
    SyncOptions options;
    options.bookUrl = argv[2];
    options.conflictNote = u"conflict";
    const auto start = std::chrono::steady_clock::now();
    const SyncReport report = CardSync(client, FromUtf8(argv[1]), options).Run();
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    std::printf("%.3f %d %d\n", took.count(), report.cameIn, report.wentOut);
    if (report.result != SyncReport::Result::Done) {
        std::fprintf(stderr, "sync failed: %s%s\n", report.server.detail.c_str(),
                     report.localError.c_str());
        return 1;
    }
    return 0;
}
