// Writes the benchmark cabinet: make_bench_cabinet [--seed N] [--messages N] DIR
#include <cstdlib>
#include <cstring>
#include <exception>
#include <iostream>
#include <string>

#include "tools/bench_cabinet/bench_cabinet.h"

namespace {

int Usage() {
    std::cerr << "usage: make_bench_cabinet [--seed N] [--messages N] DIR\n"
                 "  writes DIR/BASKET.IN, DIR/BASKET.OUT and DIR/CABINET (CABINET.DAT and its folders)\n";
    return 2;
}

bool ParseNumber(const char* text, unsigned long long& value) {
    char* end = nullptr;
    value = std::strtoull(text, &end, 10);
    return text[0] != 0 && text[0] != '-' && *end == 0;
}

}  // namespace

int main(int argc, char** argv) {
    unsigned long long seed = 1, messages = 20000;
    std::string root;
    for (int i = 1; i < argc; ++i) {
        const bool hasValue = i + 1 < argc;
        if (std::strcmp(argv[i], "--seed") == 0 && hasValue) {
            if (!ParseNumber(argv[++i], seed)) return Usage();
        } else if (std::strcmp(argv[i], "--messages") == 0 && hasValue) {
            if (!ParseNumber(argv[++i], messages) || messages == 0) return Usage();
        } else if (argv[i][0] != '-' && root.empty()) {
            root = argv[i];
        } else {
            return Usage();
        }
    }
    if (root.empty()) return Usage();

    try {
        const dravlin::tools::BenchCabinetSummary summary = dravlin::tools::WriteBenchCabinet(root, seed, messages);
        for (const dravlin::tools::BenchFolderSummary& folder : summary.folders) {
            std::cout << folder.directory << ": " << folder.files << " files, " << folder.messages << " messages, "
                      << folder.bytes << " bytes\n";
        }
        std::cout << "total: " << summary.Files() << " files, " << summary.Messages() << " messages, "
                  << summary.Bytes() << " bytes; " << summary.threads << " threads of " << summary.smallestThread
                  << " to " << summary.largestThread << " messages; longest body " << summary.longestBody << " bytes\n";
    } catch (const std::exception& error) {
        std::cerr << "make_bench_cabinet: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
