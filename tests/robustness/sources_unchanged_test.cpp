// The engine only reads CIM files: after conversions in every mode, into one file, one file per
// source, appended to, and aimed at a source itself, every source holds the same bytes and has
// not even been written to.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "dravlinw.h"
#include "engine/cabinet_lists.h"
#include "engine/cim_records.h"
#include "engine/driver.h"
#include "engine/engine.h"
#include "platform/paths.h"
#include "tests/cli/cli_fixtures.h"
#include "tests/support/engine_run.h"
#include "tools/fixtures/cim_writer.h"

namespace dravlin::test {
namespace {

namespace fs = std::filesystem;

// FNV-1a, 64 bits: enough to tell a changed file from the same one.
uint64_t Hash(const std::string& bytes) {
    uint64_t hash = 0xcbf29ce484222325u;
    for (const char c : bytes) {
        hash ^= static_cast<uint8_t>(c);
        hash *= 0x100000001b3u;
    }
    return hash;
}

struct FileState {
    uint64_t size = 0;
    uint64_t hash = 0;
    int64_t modifiedSeconds = 0;
    int64_t modifiedNanoseconds = 0;
    bool operator==(const FileState&) const = default;
};

// Every file below the directory, by its path, with what shows whether it was written.
std::map<std::string, FileState> Snapshot(const fs::path& directory) {
    std::map<std::string, FileState> files;
    for (const auto& entry : fs::recursive_directory_iterator(directory)) {
        if (!entry.is_regular_file()) continue;
        struct stat info {};
        EXPECT_EQ(::stat(entry.path().string().c_str(), &info), 0);
        const std::string bytes = ReadFile(entry.path().string());
#ifdef _WIN32  // the C library gives whole seconds only
        files[entry.path().string()] = FileState{bytes.size(), Hash(bytes), info.st_mtime, 0};
#else
        files[entry.path().string()] = FileState{bytes.size(), Hash(bytes), info.st_mtim.tv_sec, info.st_mtim.tv_nsec};
#endif
    }
    return files;
}

TEST(SourcesUnchanged, NoConversionWritesIntoASource) {
    TempDir dir;
    const fs::path sourceRoot = fs::path(dir.Path()) / "samples";
    fs::copy(DRAVLIN_SAMPLES_DIR, sourceRoot, fs::copy_options::recursive);
    std::vector<std::string> sources;  // every file, named exactly
    std::set<std::string> patterns;    // every directory that holds files, as a pattern
    for (const auto& entry : fs::recursive_directory_iterator(sourceRoot)) {
        if (!entry.is_regular_file()) continue;
        sources.push_back(entry.path().string());
        patterns.insert((entry.path().parent_path() / "*.*").string());
    }
    ASSERT_FALSE(sources.empty());
    const std::map<std::string, FileState> before = Snapshot(sourceRoot);

    // The engine in every mode, each file named and each directory as a pattern.
    const uint16_t modes[] = {
        OPT_HEADER | OPT_MESSAGE | OPT_ANSI | OPT_WRAP,
        OPT_MAXHEADER | OPT_MESSAGE | OPT_WRAP,
        OPT_MSGMAP | OPT_HEADER | OPT_MESSAGE,
        OPT_DATABASE | OPT_ANSI,
        OPT_DATABASE | OPT_APPEND,
        OPT_VIEWER | OPT_ANSI | OPT_MAXHEADER | OPT_MESSAGE | OPT_MSGMAP | OPT_WRAP,
        OPT_UTF8 | OPT_HEADER | OPT_MESSAGE,
        OPT_HEADER | OPT_MESSAGE | OPT_APPEND,
    };
    std::vector<const char*> all;
    for (const std::string& source : sources) all.push_back(source.c_str());
    for (const std::string& pattern : patterns) all.push_back(pattern.c_str());
    all.push_back(nullptr);
    engine::Engine engine;
    ASSERT_EQ(engine::InitEngine(engine), ENGINE_OK);
    const std::string destination = dir.File("all.txt");
    for (const uint16_t flags : modes) {
        RecordingWindow window;
        EXPECT_EQ(engine::ConvertSources(engine, flags, 3, 70, destination.c_str(), all.data(), window.Window()),
                  ENGINE_OK)
            << flags;
        EXPECT_EQ(window.Reports().size(), 2 * sources.size()) << flags;
        // A source as the destination is refused before anything is written, appending or not.
        for (const uint16_t append : {uint16_t{0}, uint16_t{OPT_APPEND}}) {
            EXPECT_EQ(engine::ConvertSources(engine, flags | append, 0, 80, sources.front().c_str(), all.data(),
                                             window.Window()),
                      ENGINE_DEST_ERROR)
                << flags;
        }
    }
    engine::ExitEngine(engine);

    // The command line: one output per file into another directory, in text and database form,
    // appending twice to one file, and outputs aimed at the sources themselves.
    std::vector<std::vector<std::string>> runs = {
        {"convert", "-d", dir.File("each"), "--max-header", "--map"},
        {"convert", "-d", dir.File("rows"), "--ext", "csv", "--database"},
        {"convert", "-o", dir.File("appended.txt"), "--append"},
        {"convert", "-o", dir.File("appended.txt"), "--append", "--oem"},
    };
    // The message files only, so every run must convert all it is given; of names that the host
    // takes for one (recipe.plx and RECIPE.PLX where names ignore case) the first, so that no two
    // outputs of -d are one file.
    std::vector<std::string> messages;
    std::set<std::string> names;
    for (const std::string& source : sources) {
        if (!engine::IsMessageType(engine::ProbeType(source))) continue;
        if (names.insert(platform::PathKey(platform::NamePart(source))).second) messages.push_back(source);
    }
    for (auto& run : runs) run.insert(run.end(), messages.begin(), messages.end());
    for (const auto& run : runs) EXPECT_EQ(RunDravlin(run).status, 0) << ::testing::PrintToString(run);
    const std::vector<std::vector<std::string>> refused = {
        {"convert", "-o", sources.front(), sources.back()},
        {"convert", "-o", sources.front(), "--append", sources.back()},
        {"convert", "-d", sourceRoot.string(), sources.front()},  // the output would be the source itself
    };
    for (const auto& run : refused) EXPECT_EQ(RunDravlin(run).status, 2) << ::testing::PrintToString(run);
    EXPECT_EQ(fs::directory_iterator(dir.File("each")) == fs::directory_iterator(), false);

    EXPECT_EQ(Snapshot(sourceRoot), before);
}

}  // namespace
}  // namespace dravlin::test
