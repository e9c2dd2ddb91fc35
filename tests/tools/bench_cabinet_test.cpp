#include "tools/bench_cabinet/bench_cabinet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <vector>

#include "dravlinw.h"
#include "engine/cabinet_lists.h"
#include "tests/support/engine_run.h"

namespace dravlin::test {
namespace {

using tools::BenchCabinetSummary;
using tools::BenchRandom;

// Every file below root, by its relative path, with its bytes.
std::map<std::string, std::string> Contents(const std::string& root) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (entry.is_regular_file()) {
            files[entry.path().lexically_relative(root).generic_string()] = ReadFile(entry.path().string());
        }
    }
    return files;
}

TEST(BenchCabinet, TheSeedAloneDecidesTheBytes) {
    TempDir first, again, other;
    tools::WriteBenchCabinet(first.Path(), 7, 300);
    tools::WriteBenchCabinet(again.Path(), 7, 300);
    tools::WriteBenchCabinet(other.Path(), 8, 300);
    const std::map<std::string, std::string> bytes = Contents(first.Path());
    EXPECT_EQ(bytes, Contents(again.Path()));
    EXPECT_NE(bytes, Contents(other.Path()));
}

// The cabinet is one that the engine reads without a single error, in every mode, and that
// the cabinet lists show: the baskets and the key file's folders, every message in its folder.
TEST(BenchCabinet, EveryFileConvertsAndEveryFolderIsListed) {
    TempDir dir;
    const BenchCabinetSummary summary = tools::WriteBenchCabinet(dir.Path(), 3, 400);
    EXPECT_EQ(summary.Messages(), 400u);
    EXPECT_GE(summary.threads, 1u);
    EXPECT_GE(summary.smallestThread, 50u);
    EXPECT_LE(summary.largestThread, 500u);

    std::vector<char> buffer(65535);
    ASSERT_EQ(engine::GetFolderList(dir.File("CABINET").c_str(), buffer.data(), 65535), LIST_OK);
    const auto* folders = reinterpret_cast<const FolderListRecord*>(buffer.data());
    std::vector<std::string> listed;
    for (const FolderListRecord* folder = folders; folder->path != nullptr; ++folder) {
        listed.push_back(std::filesystem::path(folder->path).lexically_normal().lexically_relative(dir.Path()).generic_string());
    }
    std::vector<std::string> written;
    ConversionRequest request;
    for (const tools::BenchFolderSummary& folder : summary.folders) {
        written.push_back(folder.directory);
        request.sources.push_back(dir.File(folder.directory) + "/*.*");
        std::vector<char> messages(65535);
        EXPECT_EQ(engine::GetMessageList(dir.File(folder.directory).c_str(), messages.data(), 65535), LIST_OK);
        size_t count = 0;
        for (auto* record = reinterpret_cast<const MessageListRecord*>(messages.data()); record->path; ++record) {
            EXPECT_NE(std::find(folder.fileTypes.begin(), folder.fileTypes.end(), record->fileType),
                      folder.fileTypes.end())
                << record->path;
            ++count;
        }
        EXPECT_EQ(count, folder.files) << folder.directory;
    }
    EXPECT_EQ(listed, written);

    for (const uint16_t flags :
         {OPT_HEADER | OPT_MESSAGE | OPT_WRAP, OPT_HEADER | OPT_MAXHEADER | OPT_MESSAGE | OPT_ANSI,
          OPT_HEADER | OPT_MSGMAP | OPT_ANSI, OPT_DATABASE | OPT_ANSI}) {
        request.flags = static_cast<uint16_t>(flags);
        const ConversionResult run = Convert(request);
        EXPECT_EQ(run.result, ENGINE_OK);
        EXPECT_EQ(run.reports.size(), summary.Files());
        EXPECT_TRUE(std::all_of(run.reports.begin(), run.reports.end(),
                                [](const StatusReport& report) { return report.code == STATUS_OK; }))
            << "flags " << flags;
    }
}

TEST(BenchCabinet, ProseHasItsLengthAndWhatRealBodiesHold) {
    BenchRandom random(11);
    for (const size_t length : {2u, 3u, 300u, 20000u, 65503u}) {
        const std::string text = tools::BenchProse(random, length);
        ASSERT_EQ(text.size(), length);
        EXPECT_TRUE(text.ends_with("\r\n") || text.ends_with("\r\n\x1A")) << length;
    }
    const std::string text = tools::BenchProse(random, 20000);
    for (const char* part : {"\r\n\r\n", "\t", "\"", "@"}) EXPECT_NE(text.find(part), std::string::npos) << part;
    EXPECT_TRUE(std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; }));
}

TEST(BenchCabinet, AFewBodiesReachTheLongestLength) {
    BenchRandom random(5);
    size_t nearLimit = 0, longest = 0;
    for (int i = 0; i < 5000; ++i) {
        const size_t length = tools::BenchBodyLength(random, FILE_TYPE_EMAIL);
        longest = std::max(longest, length);
        if (length >= 64000) ++nearLimit;
        EXPECT_GE(length, 300u);
    }
    EXPECT_GE(nearLimit, 2u);
    EXPECT_LE(nearLimit, 30u);
    EXPECT_LE(longest, 65503u);
}

}  // namespace
}  // namespace dravlin::test
