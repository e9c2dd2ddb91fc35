// Every sample file, and the edge case files of the test support, cut at every byte offset:
// converted in each mode and listed in a cabinet folder, it never crashes or hangs and gets
// exactly the status of a short read at that place.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "dravlinw.h"
#include "engine/cabinet_lists.h"
#include "engine/driver.h"
#include "engine/engine.h"
#include "engine/line_writers.h"
#include "tests/robustness/sample_layout.h"
#include "tests/support/edge_case_files.h"
#include "tests/support/engine_run.h"
#include "tools/fixtures/cabinet_fixture.h"
#include "tools/fixtures/cim_writer.h"

namespace dravlin::test {
namespace {

namespace fs = std::filesystem;

struct Sample {
    std::string name;  // relative to samples/
    std::string bytes;
};

// Every regular file under samples/, then the edge case files.
std::vector<Sample> FilesToCut() {
    const fs::path root = DRAVLIN_SAMPLES_DIR;
    std::vector<Sample> samples;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file()) continue;
        samples.push_back({entry.path().lexically_relative(root).generic_string(), ReadFile(entry.path().string())});
    }
    for (const EdgeCaseFile& file : EdgeCaseFiles()) samples.push_back({file.name, file.bytes});
    return samples;
}

struct ModeCase {
    SweepMode mode;
    uint16_t flags;
    const char* name;
};

const ModeCase kModes[] = {
    {SweepMode::kText, OPT_HEADER | OPT_MESSAGE | OPT_ANSI | OPT_WRAP, "text"},
    {SweepMode::kMaxHeader, OPT_MAXHEADER | OPT_MESSAGE | OPT_WRAP, "maximum header"},
    {SweepMode::kMap, OPT_MSGMAP | OPT_HEADER | OPT_MESSAGE | OPT_ANSI, "map"},
    {SweepMode::kDatabase, OPT_DATABASE | OPT_ANSI, "database"},
};

long long FileLength(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? static_cast<long long>(info.st_size) : -1;
}

// The result of a folder's message list and the number of records before its terminator.
struct MessageCount {
    uint16_t result;
    size_t records;
};

MessageCount ListMessages(const std::string& folder, std::vector<char>& buffer) {
    const uint16_t result = engine::GetMessageList(folder.c_str(), buffer.data(), static_cast<uint16_t>(buffer.size()));
    size_t records = 0;
    for (;; ++records) {
        const char* path = nullptr;
        std::memcpy(&path, buffer.data() + records * sizeof(MessageListRecord), sizeof path);
        if (path == nullptr) break;
    }
    return {result, records};
}

// The folder paths of a folder list, in order.
std::vector<std::string> ListFolders(const std::string& cabinet, std::vector<char>& buffer, uint16_t& result) {
    result = engine::GetFolderList(cabinet.c_str(), buffer.data(), static_cast<uint16_t>(buffer.size()));
    std::vector<std::string> paths;
    for (size_t i = 0;; ++i) {
        FolderListRecord record;
        std::memcpy(&record, buffer.data() + i * sizeof record, sizeof record);
        if (record.path == nullptr) break;
        paths.emplace_back(record.path);
    }
    return paths;
}

TEST(TruncationSweep, EveryFileCutAtEveryOffsetGetsTheStatusOfAShortRead) {
    const std::vector<Sample> samples = FilesToCut();
    ASSERT_FALSE(samples.empty());

    // A cabinet whose one folder holds the cut file; the baskets beside it stay empty.
    TempDir root;
    CabinetFixture cabinet;
    cabinet.keyFile = {{"CUTS", "001", "Cut files"}};
    cabinet.WriteTo(root.Path());
    const std::string cabinetPath = root.File("CABINET");
    const std::string folder = cabinetPath + kSeparator + "CUTS.001";
    fs::create_directories(folder);
    const std::string destination = root.File("out.txt");

    // The folder as the folder list gives it, which is how a browser reaches its messages.
    std::vector<char> listBuffer(65535);
    uint16_t folderResult = 0;
    const std::vector<std::string> folders = ListFolders(cabinetPath, listBuffer, folderResult);
    ASSERT_EQ(folderResult, LIST_OK);
    ASSERT_EQ(folders.size(), 3u);
    const std::string folderPath = folders[2];
    ASSERT_EQ(fs::path(folderPath), fs::path(folder));

    engine::Engine engine;
    ASSERT_EQ(engine::InitEngine(engine), ENGINE_OK);
    size_t cuts = 0;

    for (const Sample& sample : samples) {
        SCOPED_TRACE(sample.name);
        FileLayout layout;
        ASSERT_NO_THROW(layout = WalkLayout(sample.bytes));
        const std::string source = folder + kSeparator + fs::path(sample.name).filename().string();
        const char* sources[] = {source.c_str(), nullptr};

        // From the whole file down to nothing: each cut only shortens the file.
        CimWriter().Bytes(sample.bytes).WriteTo(source);
        for (size_t cut = sample.bytes.size() + 1; cut-- > 0; ++cuts) {
            fs::resize_file(source, cut);
            for (const ModeCase& mode : kModes) {
                RecordingWindow window;
                fs::remove(destination);  // a run that writes nothing leaves the earlier output as it was
                ASSERT_EQ(
                    engine::ConvertSources(engine, mode.flags, 2, 72, destination.c_str(), sources, window.Window()),
                    ENGINE_OK);
                ASSERT_EQ(window.Reports().size(), 1u);
                const uint16_t expected = ExpectedStatus(layout, cut, mode.mode);
                ASSERT_EQ(window.Reports()[0].code, expected) << mode.name << ", cut at " << cut;
                // A file that fails before its converter writes leaves nothing behind it (the
                // database heading alone is no output).
                if (expected == STATUS_BAD_FORMAT || expected == STATUS_HEADER_ERROR) {
                    ASSERT_EQ(FileLength(destination), -1) << mode.name << ", cut at " << cut;
                }
            }

            const MessageCount listed = ListMessages(folderPath, listBuffer);
            if (layout.fileType == 0 || cut < 10) {
                ASSERT_EQ(listed.result, LIST_OK) << "cut at " << cut;  // not a message: skipped
                ASSERT_EQ(listed.records, 0u) << "cut at " << cut;
            } else if (cut < layout.commonEnd) {
                ASSERT_EQ(listed.result, LIST_BAD_MESSAGE) << "cut at " << cut;
                ASSERT_EQ(listed.records, 0u) << "cut at " << cut;
            } else {
                ASSERT_EQ(listed.result, LIST_OK) << "cut at " << cut;
                ASSERT_EQ(listed.records, 1u) << "cut at " << cut;
            }
        }
        std::remove(source.c_str());
    }
    engine::ExitEngine(engine);
    RecordProperty("cuts", static_cast<int>(cuts));
}

// CABINET.DAT cut at every offset: the baskets always, then every whole used record.
TEST(TruncationSweep, KeyFileCutAtEveryOffsetListsItsWholeRecords) {
    const std::vector<KeyFileEntry> entries = {
        {"FORUMS", "001", "Forums"}, {"", "", ""}, {"MAIL", "", "Mail"}, {"NEWS", "002", "News from the wire"}};
    const std::string keyFile = KeyFileBytes(entries);
    TempDir root;
    CabinetFixture cabinet;
    cabinet.WriteTo(root.Path());
    const std::string cabinetPath = root.File("CABINET");
    std::vector<char> buffer(65535);

    for (size_t cut = 0; cut <= keyFile.size(); ++cut) {
        CimWriter().Bytes(std::string_view(keyFile).substr(0, cut)).WriteTo(cabinetPath + kSeparator + "CABINET.DAT");
        uint16_t result = 0;
        const std::vector<std::string> folders = ListFolders(cabinetPath, buffer, result);
        if (cut < 20) {
            EXPECT_EQ(result, LIST_BAD_KEYFILE) << "cut at " << cut;
            EXPECT_EQ(folders.size(), 2u) << "cut at " << cut;
            continue;
        }
        size_t used = 0;
        for (size_t i = 0; i < (cut - 20) / 30; ++i) used += entries[i].baseName.empty() ? 0 : 1;
        EXPECT_EQ(result, LIST_OK) << "cut at " << cut;
        EXPECT_EQ(folders.size(), 2 + used) << "cut at " << cut;
    }
}

}  // namespace
}  // namespace dravlin::test
