// Speed of the text and CSV exports of 100,000 entries and of the import of a 100,000-line CSV
// file, through the program's own code paths (list fill, export lines, 8-bit encoding, atomic
// write; CSV reading, normalising, one transaction of inserts). output_bench.sh runs it beside the
// sqlite3 command doing the same work.
//
//   output_bench PROGRAM_FOLDER DATABASE.sqlite WORK_FOLDER
// prints "name milliseconds" lines, the best of three runs each.

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>

#include "list/CViewTab.h"
#include "list/Export.h"
#include "list/Import.h"
#include "platform/Platform.h"
#include "platform/TestPlatform.h"
#include "platform/Text.h"
#include "ui/headless/HeadlessHost.h"

namespace fs = std::filesystem;
using namespace corvana;

namespace {

double BestOfThree(const std::function<void()>& work) {
    double best = 1e30;
    for (int run = 0; run < 3; ++run) {
        const auto start = std::chrono::steady_clock::now();
        work();
        const std::chrono::duration<double, std::milli> took =
            std::chrono::steady_clock::now() - start;
        best = std::min(best, took.count());
    }
    return best;
}

void ExportAs(ExportKind kind, CViewTab& list, const fs::path& target) {
    list.FillList(u"", u"LastName");
    if (!CurrentPlatform().WriteFileAtomically(FromFsPath(target), ExportFileBytes(kind, list))) {
        std::fprintf(stderr, "cannot write %s\n", target.c_str());
        std::exit(1);
    }
}

void ImportCsv(const fs::path& csv, const fs::path& database) {
    const auto bytes = CurrentPlatform().ReadFile(FromFsPath(csv));
    std::vector<std::u16string> lines = CsvEntryLines(*bytes);
    (void)NormaliseCsvLines(lines);
    std::vector<AddressTexts> records;
    records.reserve(lines.size());
    for (const auto& line : lines)
        records.push_back(CsvFields(line));
    if (!AppendEntries(FromFsPath(database), records)) {
        std::fprintf(stderr, "import failed\n");
        std::exit(1);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s PROGRAM_FOLDER DATABASE.sqlite WORK_FOLDER\n", argv[0]);
        return 2;
    }
    const fs::path program = argv[1], database = argv[2], work = argv[3];
    PlatformSettings settings = PlatformSettings::ForHome(work / "home");
    settings.programFile = program / "corvana-peoplefile";
    TestPlatform platform(settings);
    ScopedPlatform installed(platform);
    ui::HeadlessHost host;
    ui::ScopedHost installedHost(host);

    CViewTab list;
    list.m_dataFolder = FromFsPath(database.parent_path()) + u"/";
    list.Create(nullptr);
    list.SetUp(u"ColumnWidth", u"Sorting1");

    std::printf("text_export %.1f\n",
                BestOfThree([&] { ExportAs(ExportKind::AllText, list, work / "all.txt"); }));
    std::printf("csv_export %.1f\n",
                BestOfThree([&] { ExportAs(ExportKind::AllCsv, list, work / "all.csv"); }));
    const fs::path target = work / "import" / "tessalynx_corvana_peoplefile.sqlite";
    fs::create_directories(target.parent_path());
    std::printf("csv_import %.1f\n", BestOfThree([&] {
                    fs::copy_file(program / "tessalynx_corvana_peoplefile.sqlite", target,
                                  fs::copy_options::overwrite_existing);
                    ImportCsv(work / "all.csv", target);
                }));
    return 0;
}
