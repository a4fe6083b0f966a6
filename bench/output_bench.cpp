// Speed of the text and CSV exports of 100,000 entries and of the import of a 100,000-line CSV
// file, through the program's own code paths (list fill, export lines, encoding, atomic write;
// CSV reading, planning, one transaction of inserts). output_bench.sh runs it beside the sqlite3
// command doing the same work. The CSV reading is also timed alone, for the program's own file
// and a spreadsheet file, beside the line splitter the import used before it understood quoting
// (kept here as the reference).
//
//   output_bench PROGRAM_FOLDER DATABASE.sqlite WORK_FOLDER
// prints "name milliseconds" lines, the best of three runs each.

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <functional>

#include "list/CViewTab.h"
#include "list/CsvImportPlan.h"
#include "list/CsvReader.h"
#include "list/Export.h"
#include "list/Import.h"
#include "platform/Platform.h"
#include "platform/TestPlatform.h"
#include "platform/Text.h"
#include "services/PowerClass.h"
#include "services/TextFile.h"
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

// The reading alone is timed in processor time, best of five, so that other work on the machine
// weighs less in the comparison of the two readers.
double BestCpuOfFive(const std::function<void()>& work) {
    double best = 1e30;
    for (int run = 0; run < 5; ++run) {
        const std::clock_t start = std::clock();
        work();
        best = std::min(best, 1000.0 * static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC);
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

std::string ReadBytes(const fs::path& file) {
    const auto bytes = CurrentPlatform().ReadFile(FromFsPath(file));
    if (!bytes) {
        std::fprintf(stderr, "cannot read %s\n", file.c_str());
        std::exit(1);
    }
    return *bytes;
}

// The entries as the import read them before: lines split at LF, the header dropped, each line
// brought to fifteen ";" and cut at every ";".
std::vector<AddressTexts> LineSplitterRecords(std::string_view bytes) {
    std::vector<std::u16string> lines = SplitTextLines(bytes);
    if (!lines.empty() && lines.front() == kCsvHeader)
        lines.erase(lines.begin());
    std::vector<AddressTexts> records;
    records.reserve(lines.size());
    for (auto& line : lines) {
        const int32_t semicolons = PowerClass::CountSemicolons(line);
        if (semicolons < kColumnCount - 1)
            line.append(static_cast<size_t>(kColumnCount - 1 - semicolons), u';');
        AddressTexts& fields = records.emplace_back();
        size_t start = line.find(u';') + 1;
        for (int i = 0; i < kTextFieldCount; ++i) {
            const size_t end = std::min(line.find(u';', start), line.size());
            fields[i] = line.substr(start, end - start);
            start = std::min(end + 1, line.size());
        }
    }
    return records;
}

std::vector<AddressTexts> PlannedRecords(std::string_view bytes) {
    return PlanCsvBytes(bytes, u"Column %d").entries;
}

void Append(const std::vector<AddressTexts>& records, const fs::path& database) {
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
    std::printf("spreadsheet_export %.1f\n", BestOfThree([&] {
                    ExportAs(ExportKind::AllSpreadsheetCsv, list, work / "spreadsheet.csv");
                }));

    const std::string own = ReadBytes(work / "all.csv");
    const std::string spreadsheet = ReadBytes(work / "spreadsheet.csv");
    size_t count = 0;
    std::printf("csv_read_before %.1f\n",
                BestCpuOfFive([&] { count = LineSplitterRecords(own).size(); }));
    std::printf("csv_read %.1f\n", BestCpuOfFive([&] { count = PlannedRecords(own).size(); }));
    std::printf("spreadsheet_read %.1f\n",
                BestCpuOfFive([&] { count = PlannedRecords(spreadsheet).size(); }));
    if (count != 100000)
        std::fprintf(stderr, "read %zu entries\n", count);

    const fs::path target = work / "import" / "tessalynx_corvana_peoplefile.sqlite";
    fs::create_directories(target.parent_path());
    const auto import = [&](const std::function<std::vector<AddressTexts>()>& read) {
        return BestOfThree([&] {
            fs::copy_file(program / "tessalynx_corvana_peoplefile.sqlite", target,
                          fs::copy_options::overwrite_existing);
            Append(read(), target);
        });
    };
    std::printf("csv_import_before %.1f\n", import([&] { return LineSplitterRecords(own); }));
    std::printf("csv_import %.1f\n", import([&] { return PlannedRecords(own); }));
    std::printf("spreadsheet_import %.1f\n", import([&] { return PlannedRecords(spreadsheet); }));
    return 0;
}
