/*
 * Checks the generated cabinets that benchmarks run on, and the text generators behind them. The
 * cabinet tests write one into a temporary directory, then hold the returned summary against the
 * files on disk, the engine's folder and message lists, and full conversions through Convert. The
 * text tests call the generators directly with fixed seeds, so their random draws are the same on
 * each run.
 */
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
            // Relative keys with forward slashes let cabinets under different temporary
            // directories compare equal.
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
    // Without this, a generator that ignored its seed would pass the check above.
    EXPECT_NE(bytes, Contents(other.Path()));
}

// The cabinet is one that the engine reads without a single error, in every mode, and that
// the cabinet lists show: the baskets and the key file's folders, every message in its folder.
TEST(BenchCabinet, EveryFileConvertsAndEveryFolderIsListed) {
    TempDir dir;
    const BenchCabinetSummary summary = tools::WriteBenchCabinet(dir.Path(), 3, 400);
    // The count asked for here is of messages, and a thread file holds many;
    // WriteRealisticCabinet's count is of files.
    EXPECT_EQ(summary.Messages(), 400u);
    EXPECT_GE(summary.threads, 1u);
    EXPECT_GE(summary.smallestThread, 50u);
    EXPECT_LE(summary.largestThread, 500u);

    std::vector<char> buffer(65535);
    ASSERT_EQ(engine::GetFolderList(dir.File("CABINET").c_str(), buffer.data(), 65535), LIST_OK);
    // The buffer begins with an array of records, and a record with a null path ends it.
    const auto* folders = reinterpret_cast<const FolderListRecord*>(buffer.data());
    std::vector<std::string> listed;
    for (const FolderListRecord* folder = folders; folder->path != nullptr; ++folder) {
        // The engine's paths are brought to the form of folder.directory, relative and with
        // forward slashes, so that the two lists can be compared.
        listed.push_back(
            std::filesystem::path(folder->path).lexically_normal().lexically_relative(dir.Path()).generic_string());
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
            // A type that the summary does not name for this folder means that the list read a
            // file wrongly or that the generator put it in the wrong place.
            EXPECT_NE(std::find(folder.fileTypes.begin(), folder.fileTypes.end(), record->fileType),
                      folder.fileTypes.end())
                << record->path;
            ++count;
        }
        EXPECT_EQ(count, folder.files) << folder.directory;
    }
    // Vectors are compared, so the folders must also come in the order of the summary.
    EXPECT_EQ(listed, written);

    for (const uint16_t flags :
         {OPT_HEADER | OPT_MESSAGE | OPT_WRAP, OPT_HEADER | OPT_MAXHEADER | OPT_MESSAGE | OPT_ANSI,
          OPT_HEADER | OPT_MSGMAP | OPT_ANSI, OPT_DATABASE | OPT_ANSI}) {
        request.flags = static_cast<uint16_t>(flags);
        const ConversionResult run = Convert(request);
        EXPECT_EQ(run.result, ENGINE_OK);
        // One report for each file shows that the wildcards reached them all; the status check
        // alone would also pass with no reports.
        EXPECT_EQ(run.reports.size(), summary.Files());
        EXPECT_TRUE(std::all_of(run.reports.begin(), run.reports.end(),
                                [](const StatusReport& report) { return report.code == STATUS_OK; }))
            << "flags " << flags;
    }
}

TEST(RealisticSet, TheSeedAloneDecidesTheBytes) {
    TempDir first, again, other;
    tools::WriteRealisticCabinet(first.Path(), 7, 200);
    tools::WriteRealisticCabinet(again.Path(), 7, 200);
    tools::WriteRealisticCabinet(other.Path(), 8, 200);
    const std::map<std::string, std::string> bytes = Contents(first.Path());
    EXPECT_EQ(bytes, Contents(again.Path()));
    EXPECT_NE(bytes, Contents(other.Path()));
}

// The whole set as the benchmark writes it: 3,000 files of 15 to 20 KB on average, measured on
// the disk, of every kind in its folders, and every one converted by the engine without error.
TEST(RealisticSet, ThreeThousandFilesOfFifteenToTwentyKilobytesThatAllConvert) {
    TempDir dir;
    const BenchCabinetSummary summary = tools::WriteRealisticCabinet(dir.Path(), 1, 3000);
    const std::map<std::string, std::string> files = Contents(dir.Path());
    std::map<std::string, size_t> perFolder;
    uint64_t bytes = 0;
    for (const auto& [path, content] : files) {
        const std::string folder = std::filesystem::path(path).parent_path().generic_string();
        // The key file is not a message file, so it must stay out of both the count and the
        // average size.
        if (folder == "CABINET") continue;  // the key file
        ++perFolder[folder];
        bytes += content.size();
    }
    size_t messageFiles = 0;
    for (const auto& [folder, count] : perFolder) messageFiles += count;
    EXPECT_EQ(summary.Files(), 3000u);
    EXPECT_EQ(messageFiles, 3000u);
    // The summary's byte total must agree with the sizes read from the disk, not just with the
    // generator's own plan.
    EXPECT_EQ(bytes, summary.Bytes());
    EXPECT_GE(bytes / messageFiles, 15000u);
    // Integer division drops the fraction, so an average of 20,000.9 still passes.
    EXPECT_LE(bytes / messageFiles, 20000u);
    EXPECT_GE(summary.smallestThread, 10u);
    EXPECT_LE(summary.largestThread, 80u);

    ConversionRequest request;
    for (const tools::BenchFolderSummary& folder : summary.folders) {
        // A folder missing on the disk is created here with a count of 0 and fails the comparison;
        // the next check catches a folder that is empty in both.
        EXPECT_EQ(perFolder[folder.directory], folder.files) << folder.directory;
        EXPECT_GT(folder.files, 0u) << folder.directory;
        request.sources.push_back(dir.File(folder.directory) + "/*.*");
    }
    for (const uint16_t flags : {OPT_HEADER | OPT_MESSAGE | OPT_WRAP, OPT_DATABASE | OPT_ANSI}) {
        request.flags = flags;
        const ConversionResult run = Convert(request);
        EXPECT_EQ(run.result, ENGINE_OK);
        EXPECT_EQ(run.reports.size(), summary.Files());
        for (const StatusReport& report : run.reports) EXPECT_EQ(report.code, STATUS_OK) << report.name;
    }
}

TEST(BenchCabinet, ProseHasItsLengthAndWhatRealBodiesHold) {
    BenchRandom random(11);
    // The shortest lengths leave almost no room: 2 holds only the CR LF, and 3 holds one more
    // character, before it or as a Ctrl-Z after it.
    for (const size_t length : {2u, 3u, 300u, 20000u, 65503u}) {
        const std::string text = tools::BenchProse(random, length);
        ASSERT_EQ(text.size(), length);
        EXPECT_TRUE(text.ends_with("\r\n") || text.ends_with("\r\n\x1A")) << length;
    }
    const std::string text = tools::BenchProse(random, 20000);
    for (const char* part : {"\r\n\r\n", "\t", "\"", "@"}) EXPECT_NE(text.find(part), std::string::npos) << part;
    // A plain char may be signed, and then no value would reach 0x80 without the cast.
    EXPECT_TRUE(std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; }));
}

// A reply has its length, the longest body at most, quotes the message it answers line by line
// after its own text, and no Ctrl-Z, which would end it before the quote.
TEST(BenchCabinet, AReplyQuotesTheMessageItAnswers) {
    BenchRandom random(12);
    struct Case {
        // The length is own plus quoted until the limit cuts it: 300 + 500 gives 800, but 40,000 +
        // 40,000 gives 65,503.
        size_t own, quoted, length;
    } const cases[] = {{300, 500, 800}, {20000, 20000, 40000}, {40000, 40000, 65503}};
    for (const Case& c : cases) {
        const std::string text = tools::BenchReplyProse(random, c.own, c.quoted);
        ASSERT_EQ(text.size(), c.length);
        EXPECT_TRUE(text.ends_with("\r\n")) << c.length;
        EXPECT_EQ(text.find('\x1A'), std::string::npos) << c.length;
        const size_t wrote = text.find(" wrote:\r\n\r\n> ");
        ASSERT_NE(wrote, std::string::npos) << c.length;
        // The attribution must not start early and eat into the reply's own text; three characters
        // of slack are allowed, so 297 passes for 300.
        EXPECT_GE(wrote, c.own - 3);
        // The CR LF of the empty line is at wrote + 9, so the first line tested starts at wrote +
        // 11, the first '>'. The closing CR LF takes line to the text's size and ends the loop.
        for (size_t line = text.find("\r\n", wrote + 9) + 2; line < text.size(); line = text.find("\r\n", line) + 2) {
            ASSERT_EQ(text[line], '>') << c.length << " at " << line;
        }
    }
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
    // Of 5,000 draws, 2 to 30 may be this long, or 0.04 to 0.6 percent: long bodies must occur but
    // stay rare.
    EXPECT_GE(nearLimit, 2u);
    EXPECT_LE(nearLimit, 30u);
    EXPECT_LE(longest, 65503u);
}

}  // namespace
}  // namespace dravlin::test
