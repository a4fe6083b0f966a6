// Speed of the vCard export (4.0 and 3.0) and import of 100,000 entries beside the CSV export
// and import of the same entries, through the program's own code paths (list fill, file bytes,
// atomic write; file reading, parsing, one transaction of inserts). vcard_bench.sh runs it.
//
//   vcard_bench PROGRAM_FOLDER DATABASE.sqlite WORK_FOLDER
// prints "name milliseconds bytes" lines, the best of three runs each.

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>

#include "list/CViewTab.h"
#include "list/Export.h"
#include "list/Import.h"
#include "list/VcardFile.h"
#include "platform/Platform.h"
#include "platform/TestPlatform.h"
#include "platform/Text.h"
#include "ui/headless/HeadlessHost.h"

namespace fs = std::filesystem;
using namespace corvana;

namespace {

// Runs the work three times and returns the fastest wall time in milliseconds. The 1e30 start
// means the first run always replaces it, so runs of 120, 95 and 101 ms report 95.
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

// Prints the message and ends the process with status 1, so no timing is reported after a failed
// write, read or import.
void Fail(const char* what) {
    std::fprintf(stderr, "%s\n", what);
    std::exit(1);
}

// Goes through the current platform's atomic write, the same step the export takes, so that cost
// is part of each export's time.
void Write(const fs::path& target, const std::string& bytes) {
    if (!CurrentPlatform().WriteFileAtomically(FromFsPath(target), bytes))
        Fail("cannot write the export");
}

// Returns the whole file as bytes. An empty result ends the run through Fail.
std::string Read(const fs::path& source) {
    const auto bytes = CurrentPlatform().ReadFile(FromFsPath(source));
    if (!bytes)
        Fail("cannot read the export");
    return *bytes;
}

// Plans the CSV bytes with "Column %d" as the name pattern and keeps only the planned entries.
std::vector<AddressTexts> CsvRecords(const std::string& bytes) {
    return PlanCsvBytes(bytes, u"Column %d").entries;
}

// Prints the name, the time with one decimal and the file's size in bytes. The cast to uintmax_t
// matches %ju.
void Report(const char* name, double milliseconds, const fs::path& file) {
    std::printf("%s %.1f %ju\n", name, milliseconds, static_cast<uintmax_t>(fs::file_size(file)));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s PROGRAM_FOLDER DATABASE.sqlite WORK_FOLDER\n", argv[0]);
        return 2;
    }
    const fs::path program = argv[1], database = argv[2], work = argv[3];
    // Home lies under the work folder, so settings the run writes stay there.
    PlatformSettings settings = PlatformSettings::ForHome(work / "home");
    settings.programFile = program / "corvana-peoplefile";
    TestPlatform platform(settings);
    ScopedPlatform installed(platform);
    ui::HeadlessHost host;
    ui::ScopedHost installedHost(host);

    CViewTab list;
    // The list reads its database from this folder. The trailing "/" is set before Create.
    list.m_dataFolder = FromFsPath(database.parent_path()) + u"/";
    list.Create(nullptr);
    list.SetUp(u"ColumnWidth", u"Sorting1");
    // A reference to the list view, so each FillList below refreshes the rows VcardFileBytes
    // reads.
    const ui::ListView& rows = list.List(CViewTab::kListId);

    const fs::path csv = work / "all.csv", v4 = work / "all.vcf", v3 = work / "all3.vcf";
    // Every timed run refills the list sorted by LastName before writing, so each export time
    // includes the fill.
    Report("csv_export", BestOfThree([&] {
               list.FillList(u"", u"LastName");
               Write(csv, ExportFileBytes(ExportKind::AllCsv, list));
           }),
           csv);
    Report("vcard4_export", BestOfThree([&] {
               list.FillList(u"", u"LastName");
               Write(v4, VcardFileBytes(rows, VcardVersion::V4));
           }),
           v4);
    Report("vcard3_export", BestOfThree([&] {
               list.FillList(u"", u"LastName");
               Write(v3, VcardFileBytes(rows, VcardVersion::V3));
           }),
           v3);

    // Each import run appends to a fresh copy of the template, so all three runs start from the
    // same rows.
    const fs::path target = work / "import" / "tessalynx_corvana_peoplefile.sqlite";
    fs::create_directories(target.parent_path());
    // The template is copied over the target first. records() is called inside, so reading and
    // parsing the file are timed along with the inserts.
    auto importInto = [&](const std::function<std::vector<AddressTexts>()>& records) {
        fs::copy_file(program / "tessalynx_corvana_peoplefile.sqlite", target,
                      fs::copy_options::overwrite_existing);
        if (!AppendEntries(FromFsPath(target), records()))
            Fail("import failed");
    };
    // The import lines report the size of the file that was read.
    Report("csv_import", BestOfThree([&] { importInto([&] { return CsvRecords(Read(csv)); }); }),
           csv);
    Report("vcard4_import", BestOfThree([&] {
               importInto([&] { return ReadVcards(Read(v4), VcardLabels{}).records; });
           }),
           v4);
    return 0;
}
