// Writes the seed inputs of one fuzz target into a directory: the sample files and the edge
// case files of the test support, each under the options that lead through every mode. Run before each fuzzing session,
// so no binary corpus is kept in the repository.
//
// Usage: make_fuzz_corpus TARGET DIRECTORY (TARGET: driver, cabinet or body_filter).
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "dravlinw.h"
#include "tests/support/cabinet_fixture.h"
#include "tests/support/cim_writer.h"
#include "tests/support/edge_case_files.h"
#include "tools/samples/sample_set.h"

namespace {

using namespace dravlin::test;

std::vector<std::string> SourceFiles() {
    std::vector<std::string> files;
    for (const dravlin::tools::SampleFile& sample : dravlin::tools::AllSamples()) files.push_back(sample.bytes);
    for (EdgeCaseFile& file : EdgeCaseFiles()) files.push_back(std::move(file.bytes));
    return files;
}

struct DriverOptions {
    uint16_t flags;
    int8_t margin;
    int16_t lineLength;
};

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

std::vector<std::string> CabinetSeeds() {
    const std::string keyFile = KeyFileBytes({{"FOLDER", "001", "Forums"}, {"", "", ""}, {"MAIL", "", "Mail"}});
    const std::vector<std::string> files = SourceFiles();
    std::vector<std::string> seeds;
    for (size_t first = 0; first < files.size(); first += 2) {
        const size_t count = std::min<size_t>(2, files.size() - first);
        for (const uint8_t lower : {0, 4}) {
            CimWriter seed;
            seed.U16(65535).U16(65535).U8(static_cast<uint8_t>(lower | (count - 1)));
            seed.U16(static_cast<uint16_t>(keyFile.size())).Bytes(keyFile);
            for (size_t i = first; i < first + count; ++i) {
                seed.U16(static_cast<uint16_t>(files[i].size())).Bytes(files[i]);
            }
            seeds.push_back(seed.Bytes());
        }
    }
    return seeds;
}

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
            seed.U8(switches).U8(15).U8(body.size() < 4 ? 0xFD : 0).Bytes(body);
            seeds.push_back(seed.Bytes());
        }
    }
    return seeds;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: make_fuzz_corpus driver|cabinet|body_filter DIRECTORY\n";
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
    } else {
        std::cerr << "make_fuzz_corpus: unknown target " << target << "\n";
        return 2;
    }
    const std::filesystem::path directory = argv[2];
    std::filesystem::create_directories(directory);
    for (size_t i = 0; i < seeds.size(); ++i) {
        CimWriter().Bytes(seeds[i]).WriteTo((directory / ("seed-" + std::to_string(i))).string());
    }
    return 0;
}
