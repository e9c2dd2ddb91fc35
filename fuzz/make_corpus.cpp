// Writes the seed inputs of one fuzz target into a directory: the sample files and the edge
// case files of the test support, each under the options that lead through every mode. Run before each fuzzing session,
// so no binary corpus is kept in the repository.
//
// Usage: make_fuzz_corpus TARGET DIRECTORY (TARGET: driver, cabinet, body_filter or settings).
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "dravlinw.h"
#include "tests/support/edge_case_files.h"
#include "tools/fixtures/cabinet_fixture.h"
#include "tools/fixtures/cim_writer.h"
#include "tools/samples/sample_set.h"

namespace {

using namespace dravlin::test;

// Copies the bytes of each file, samples before edge cases. The seeds are numbered by their place,
// so this order decides which seed a file ends up in.
std::vector<std::string> SourceFiles() {
    std::vector<std::string> files;
    for (const dravlin::tools::SampleFile& sample : dravlin::tools::AllSamples()) files.push_back(sample.bytes);
    for (EdgeCaseFile& file : EdgeCaseFiles()) files.push_back(std::move(file.bytes));
    return files;
}

// The option bytes put before a file in a driver seed. The signed fields are cast to unsigned as
// they are written, which keeps their bits.
struct DriverOptions {
    uint16_t flags;
    int8_t margin;
    int16_t lineLength;
};

// Each row makes one more seed of every source file, so the eight rows turn 10 files into 80
// seeds. OPT_DATABASE stands both with and without OPT_ANSI, and the margins and line lengths vary
// from 0 and 80 up to 4 and 255.
constexpr DriverOptions kDriverOptions[] = {
    {OPT_HEADER | OPT_MESSAGE | OPT_ANSI | OPT_WRAP, 0, 80},
    {OPT_MAXHEADER | OPT_MESSAGE | OPT_WRAP, 4, 70},
    {OPT_MSGMAP | OPT_HEADER | OPT_MESSAGE | OPT_ANSI, 0, 80},
    {OPT_DATABASE | OPT_ANSI, 0, 80},
    {OPT_DATABASE, 0, 80},
    {OPT_VIEWER | OPT_ANSI | OPT_HEADER | OPT_MESSAGE | OPT_MAXHEADER | OPT_MSGMAP | OPT_WRAP, 2, 100},
    {OPT_UTF8 | OPT_HEADER | OPT_MESSAGE | OPT_WRAP, 0, 255},
    {OPT_HEADER | OPT_MESSAGE, 0, 80},
};

// A seed is flags, margin, line length and then the whole file up to the end of the input. The
// file needs no length before it because nothing follows it.
std::vector<std::string> DriverSeeds() {
    std::vector<std::string> seeds;
    for (const std::string& file : SourceFiles()) {
        for (const DriverOptions& options : kDriverOptions) {
            CimWriter seed;
            seed.U16(options.flags).U8(static_cast<uint8_t>(options.margin));
            seed.U16(static_cast<uint16_t>(options.lineLength)).Bytes(file);
            seeds.push_back(seed.Bytes());
        }
    }
    return seeds;
}

// Packs the files two to a cabinet, and a last odd one alone: five files give the groups 0-1, 2-3
// and 4. Each group is written twice, with bit 2 of the switch byte clear and set, so those five
// files make six seeds.
std::vector<std::string> CabinetSeeds() {
    const std::string keyFile = KeyFileBytes({{"FOLDER", "001", "Forums"}, {"", "", ""}, {"MAIL", "", "Mail"}});
    const std::vector<std::string> files = SourceFiles();
    std::vector<std::string> seeds;
    for (size_t first = 0; first < files.size(); first += 2) {
        const size_t count = std::min<size_t>(2, files.size() - first);
        for (const uint8_t lower : {0, 4}) {
            CimWriter seed;
            // The lowest bit holds the number of files less one, so the byte is 0 or 4 for one
            // file and 1 or 5 for two.
            seed.U16(65535).U16(65535).U8(static_cast<uint8_t>(lower | (count - 1)));
            // The key file and each file after it carry a 16-bit length, the form that
            // FuzzInput::Sized takes apart. The cast keeps only the low 16 bits, so a length
            // matches its bytes only up to 65535.
            seed.U16(static_cast<uint16_t>(keyFile.size())).Bytes(keyFile);
            for (size_t i = first; i < first + count; ++i) {
                seed.U16(static_cast<uint16_t>(files[i].size())).Bytes(files[i]);
            }
            seeds.push_back(seed.Bytes());
        }
    }
    return seeds;
}

// Every body goes with every switch value, 36 seeds in all. The values leave out 3 and 7, so bits
// 0 and 1 are never set together. The 300 letters without a blank or hyphen offer no natural place
// to wrap.
std::vector<std::string> BodyFilterSeeds() {
    const std::string bodies[] = {
        "Dear all,\r\nthe meeting moves to Tuesday.\r\n\r\n  Indented line\r\nlast line\r\n\x1A",
        "@bA break@@at sign @lliteral\r\nlines\r\n@l joined\r\nagain\r\n@b\r\n\r\n",
        "Tabs\tand \"quotes\"\tin a field\r\n\t\"\"\r\n",
        "A very-long-hyphenated-word-that-keeps-going-and-going-well-beyond-the-width-of-any-line-at-all "
        "followed by words of ordinary length that wrap at blanks as they should do.",
        std::string(300, 'x'),
        "\t",
    };
    std::vector<std::string> seeds;
    for (const std::string& body : bodies) {
        for (const uint8_t switches : {0, 1, 2, 4, 5, 6}) {
            CimWriter seed;
            // Only the lone tab is shorter than four bytes and gets 0xFD as its third byte; the
            // other bodies get 0.
            seed.U8(switches).U8(15).U8(body.size() < 4 ? 0xFD : 0).Bytes(body);
            seeds.push_back(seed.Bytes());
        }
    }
    return seeds;
}

// Settings files: as the program writes them, as people edit them, and ones it rejects.
std::vector<std::string> SettingsSeeds() {
    // The source list is left out here because it must come last, and each seed adds its own form
    // of that line.
    const std::string keys =
        "[Destination Path]=c:\\out,,,2,1,1\r\n"
        "[Parameters]=0,80,1,1,1,0,0,0,1\r\n"
        "[Viewer Parameters]=80,0,1,1,1,0,0,0\r\n"
        "[CompuServe File Cabinet]=0,\r\n"
        "[Windows Positions]=120,80,0,0,-1,0,0,0,-1,0,0,0,40,30,600,420\r\n";
    std::string hundred = keys + "[Source Files]=\r\n";
    // Numbers 0 to 99 make exactly 100 sources, as many as a save keeps; the seed that adds
    // 100.plx goes one beyond, so the settings target has to shorten its expected list.
    for (int i = 0; i < 100; ++i) hundred += "/cim/mail/" + std::to_string(i) + ".plx\r\n";
    // The last seed swaps the first "0,80," for "0,300,", a line length above the limit of 255.
    // The window positions also contain that text in "120,80,", so the [Parameters] line must stay
    // ahead of them in keys.
    return {
        keys + "[Source Files]=\r\nc:\\cim\\mail\\0001.plx\r\n",
        "[Destination Path]=/home/a%2Cb/100%25,all.txt,txt,1,2,0\n"
        "[Parameters]=4,72,2,0,1,1,1,1,0\n"
        "[Viewer Parameters]=100,1,0,0,0,1,1,1\n"
        "[CompuServe File Cabinet]=1,/home/user/cim\n"
        "[Windows Positions]=-1,0,0,0,-1,0,0,0,-1,0,0,0,-1,0,0,0\n"
        "[Source Files]=\n/cim/a.plx\n/cim/b,c.plx\n",
        "; edited by hand\r\n\r\n  [source files]=\r\n\t[destination path]=/out ,x,y,2,1,1,more\r\n"
        "[parameters]=05, +70,1,x,1,0,0,0,1\r\n[viewer parameters]=80,0,1,1,1,0,0,0\r\n"
        "[compuserve file cabinet]=0,/cim\r\n[windows positions]=1,2,0,0,-1,0,0,0,-1,0,0,0,0,0,65535,-1\r\n",
        hundred,
        hundred + "/cim/mail/100.plx\r\n",
        keys + "[Source Files] =\r\n",
        std::string(keys).replace(keys.find("0,80,"), 5, "0,300,") + "[Source Files]=\r\n",
    };
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: make_fuzz_corpus driver|cabinet|body_filter|settings DIRECTORY\n";
        return 2;
    }
    const std::string target = argv[1];
    std::vector<std::string> seeds;
    if (target == "driver") {
        seeds = DriverSeeds();
    } else if (target == "cabinet") {
        seeds = CabinetSeeds();
    } else if (target == "body_filter") {
        seeds = BodyFilterSeeds();
    } else if (target == "settings") {
        seeds = SettingsSeeds();
    } else {
        // An unknown target ends here, before the directory is created.
        std::cerr << "make_fuzz_corpus: unknown target " << target << "\n";
        return 2;
    }
    const std::filesystem::path directory = argv[2];
    // A directory that already exists is no error, so a run can be repeated into it. Nothing is
    // deleted: when a target makes fewer seeds than before, the files with higher numbers stay.
    std::filesystem::create_directories(directory);
    for (size_t i = 0; i < seeds.size(); ++i) {
        CimWriter().Bytes(seeds[i]).WriteTo((directory / ("seed-" + std::to_string(i))).string());
    }
    return 0;
}
