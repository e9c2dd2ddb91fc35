// Writes the sample files into a directory (the project's samples/ by default).
#include <filesystem>
#include <fstream>
#include <iostream>

#include "tools/samples/sample_set.h"

int main(int argc, char** argv) {
    const std::filesystem::path root = argc > 1 ? argv[1] : "samples";
    for (const dravlin::tools::SampleFile& sample : dravlin::tools::AllSamples()) {
        const std::filesystem::path path = root / sample.path;
        // A sample's path may have directories of its own, which ofstream would not create.
        // Directories that already exist are no error.
        std::filesystem::create_directories(path.parent_path());
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(sample.bytes.data(), static_cast<std::streamsize>(sample.bytes.size()));
        // The first failure ends the run; samples written before it stay on disk.
        if (!out) {
            std::cerr << "make_samples: cannot write " << path.string() << "\n";
            return 1;
        }
    }
    return 0;
}
