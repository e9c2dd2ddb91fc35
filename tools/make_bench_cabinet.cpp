// Writes the benchmark cabinet: make_bench_cabinet [--seed N] [--messages N] DIR
// or the realistic set of files like a user's: make_bench_cabinet [--seed N] --realistic [--files N] DIR
// or one e-mail with a large file sent with it: make_bench_cabinet --attachment MB DIR
// or a cabinet of N folders of one name: make_bench_cabinet --same-name-folders N DIR
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <string>

#include "tools/bench_cabinet/bench_cabinet.h"
#include "tools/fixtures/email_fixture.h"

namespace {

// Returns 2 so that main can end with "return Usage();" on a bad command line; a failure while
// writing gives 1 instead.
int Usage() {
    std::cerr << "usage: make_bench_cabinet [--seed N] [--messages N] DIR\n"
                 "  writes DIR/BASKET.IN, DIR/BASKET.OUT and DIR/CABINET (CABINET.DAT and its folders)\n"
                 "       make_bench_cabinet [--seed N] --realistic [--files N] DIR\n"
                 "  writes the same folders with N files (default 3000) of 15 to 20 KB on average\n"
                 "       make_bench_cabinet [--seed N] --attachment MB DIR\n"
                 "  writes DIR/BIG.PLX, an e-mail that sent DIR/files/BIG.BIN, MB megabytes of random bytes\n"
                 "       make_bench_cabinet --same-name-folders N DIR\n"
                 "  writes a cabinet whose key file holds N folders of one name, one message in each\n";
    return 2;
}

// An e-mail and the file it sent: random bytes, which no transfer encoding makes smaller.
void WriteAttachmentMail(const std::string& root, unsigned long long seed, unsigned long long megabytes) {
    // Creates root along with files, because an ofstream makes no directories and BIG.PLX is
    // written straight into root at the end.
    std::filesystem::create_directories(root + "/files");
    std::ofstream file(root + "/files/BIG.BIN", std::ios::binary);
    // The standard fixes this engine's sequence, and its words are used raw, with no distribution
    // in between.
    std::mt19937_64 random(seed);
    // One block of 1,048,576 bytes is refilled for each megabyte, so memory use does not grow with
    // the file. The size must stay a multiple of 8, or the last memcpy below would run past the
    // end.
    std::string block(1 << 20, '\0');
    for (unsigned long long i = 0; i < megabytes; ++i) {
        for (size_t at = 0; at < block.size(); at += 8) {
            const uint64_t word = random();
            std::memcpy(block.data() + at, &word, 8);
        }
        file.write(block.data(), static_cast<std::streamsize>(block.size()));
    }
    // A failed open or write leaves the stream in a failed state, so this one test covers the
    // whole loop. Flushing here also brings out an error that the destructor would swallow.
    if (!file.flush()) throw std::runtime_error("cannot write " + root + "/files/BIG.BIN");
    dravlin::test::EMailFixture mail;
    mail.primary = {{"Bob", "70000,2", 0}};
    dravlin::test::EMailItem item;
    item.itemType = 3;  // a binary file
    // The size must fit 32 bits: main lets through at most 4095, and 4095 << 20 is 4,293,918,720,
    // just below 2^32, while 4096 would become 0.
    item.size = static_cast<uint32_t>(megabytes << 20);
    item.pathName = "C:\\CIM\\DOWNLOAD\\BIG.BIN";
    mail.items = {item};
    mail.WriteTo(root + "/BIG.PLX");
}

// Accepts text only if strtoull used it to the end: "12x" stops at the x and is refused. Empty
// text needs its own test, as does a leading minus, since strtoull would turn "-1" into
// 18446744073709551615. The value is overwritten even when the result is false.
bool ParseNumber(const char* text, unsigned long long& value) {
    char* end = nullptr;
    value = std::strtoull(text, &end, 10);
    return text[0] != 0 && text[0] != '-' && *end == 0;
}

}  // namespace

int main(int argc, char** argv) {
    unsigned long long seed = 1, messages = 20000, files = 3000, attachment = 0, sameNameFolders = 0;
    bool realistic = false, filesGiven = false;
    std::string root;
    for (int i = 1; i < argc; ++i) {
        // An option that lacks its value matches no branch that needs one and, since it starts
        // with '-', ends in Usage.
        const bool hasValue = i + 1 < argc;
        if (std::strcmp(argv[i], "--seed") == 0 && hasValue) {
            if (!ParseNumber(argv[++i], seed)) return Usage();
        } else if (std::strcmp(argv[i], "--messages") == 0 && hasValue) {
            if (!ParseNumber(argv[++i], messages) || messages == 0) return Usage();
        } else if (std::strcmp(argv[i], "--realistic") == 0) {
            realistic = true;
        } else if (std::strcmp(argv[i], "--files") == 0 && hasValue) {
            if (!ParseNumber(argv[++i], files) || files == 0) return Usage();
            // Remembered separately because files has a default, so its value cannot show whether
            // the option was given.
            filesGiven = true;
        } else if (std::strcmp(argv[i], "--attachment") == 0 && hasValue) {
            if (!ParseNumber(argv[++i], attachment) || attachment == 0 || attachment >= 4096) return Usage();
        } else if (std::strcmp(argv[i], "--same-name-folders") == 0 && hasValue) {
            if (!ParseNumber(argv[++i], sameNameFolders) || sameNameFolders == 0) return Usage();
        } else if (argv[i][0] != '-' && root.empty()) {
            // Only the first plain argument is taken; a second one finds root filled and ends in
            // Usage.
            root = argv[i];
        } else {
            return Usage();
        }
    }
    // Tested after the loop so that --files may come before --realistic.
    if (root.empty() || (filesGiven && !realistic)) return Usage();

    try {
        // The modes are tried in a fixed order, whatever their order on the command line:
        // attachment, then folders of one name, then a full cabinet. Zero means not requested,
        // which is why the parser refuses 0 for both options.
        if (attachment != 0) {
            WriteAttachmentMail(root, seed, attachment);
            return 0;
        }
        if (sameNameFolders != 0) {
            dravlin::tools::WriteSameNameFoldersCabinet(root, sameNameFolders);
            std::cout << sameNameFolders << " folders named \"Same name\", one forum message each\n";
            return 0;
        }
        const dravlin::tools::BenchCabinetSummary summary =
            realistic ? dravlin::tools::WriteRealisticCabinet(root, seed, files)
                      : dravlin::tools::WriteBenchCabinet(root, seed, messages);
        for (const dravlin::tools::BenchFolderSummary& folder : summary.folders) {
            std::cout << folder.directory << ": " << folder.files << " files, " << folder.messages << " messages, "
                      << folder.bytes << " bytes\n";
        }
        std::cout << "total: " << summary.Files() << " files, " << summary.Messages() << " messages, "
                  << summary.Bytes() << " bytes; " << summary.threads << " threads of " << summary.smallestThread
                  << " to " << summary.largestThread << " messages; longest body " << summary.longestBody << " bytes\n";
    } catch (const std::exception& error) {
        // Errors from std::filesystem arrive here too, as they derive from std::exception.
        std::cerr << "make_bench_cabinet: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
