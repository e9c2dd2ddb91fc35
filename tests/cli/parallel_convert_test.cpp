/*
 * Converts the same inputs with "-j 1" and with "-j 4" into separate directories and requires
 * equal exit status, file list, bytes and error text. ManyMessages builds the messages in memory;
 * the test writes them once as loose files and once into two folders of a cabinet, and pairs both
 * inputs with three option sets, which makes six comparisons. The sequential run is the expected
 * result, so a change that alters both runs alike still passes.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "tests/cli/cabinet_cli_fixtures.h"
#include "tests/support/engine_run.h"

namespace dravlin::test {
namespace {

std::vector<std::string> Concat(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::string Body(int lines) {
    std::string body;
    for (int i = 0; i < lines; ++i) {
        // The space after \xE9 ends the hex escape, which would otherwise swallow a following hex
        // digit.
        body += "Line " + std::to_string(i) +
                " of a body with @bcodes@b, \"quotes\", a caf\xE9 and a tab\there, "
                "long enough to be wrapped somewhere along the way.\r\n";
    }
    return body;
}

// Three dozen message files of every type and size, named A00 to A35; the first is a long
// thread, so that later files are done before it.
std::vector<CabinetFile> ManyMessages(const std::string& directory) {
    std::vector<CabinetFile> files{{directory + kSeparator + "A00.THD", ThreadBytes("Long thread", 400, Body(20))}};
    const char* extensions[] = {"PLX", "MSG", "THD", "ART", "NWS"};
    for (int i = 1; i < 36; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "/A%02d.%s", i, extensions[i % 5]);
        const std::string subject = "Subject " + std::to_string(i);
        // As 7 and 30 share no factor, i from 1 to 30 gives each length from 1 to 30 lines once: i
        // = 1 gives 8, i = 7 gives 20, i = 30 gives 1.
        const std::string body = Body(1 + (i * 7) % 30);
        std::string bytes;
        // The cases must keep the order of extensions, since both go by i % 5: 7 % 5 is 2, so A07
        // is a .THD made by ThreadBytes.
        switch (i % 5) {
            case 0: bytes = EMailBytes(subject, body); break;
            case 1: bytes = ForumMessageBytes(subject, body); break;
            case 2: bytes = ThreadBytes(subject, static_cast<size_t>(1 + i % 9), body); break;
            case 3: bytes = ArticleBytes(subject, body); break;
            default: bytes = StoryBytes(body); break;
        }
        files.push_back({directory + name, bytes});
    }
    files.push_back({directory + kSeparator + "B01.ART", BrokenArticleBytes()});
    files.push_back({directory + kSeparator + "B02.TXT", "plain text\r\n"});
    return files;
}

struct Outcome {
    CliRun run;
    std::vector<std::string> files;
    std::vector<std::string> contents;
};

Outcome ConvertInto(const TempDir& out, const std::vector<std::string>& args) {
    // Braced initializers are evaluated left to right, so the run is over before its tree is
    // listed; the listing must stay second.
    Outcome outcome{RunDravlin(Concat(args, {"-d", out.Path()})), TreeListing(out.Path()), {}};
    for (const std::string& file : outcome.files) outcome.contents.push_back(ReadFile(out.File(file)));
    return outcome;
}

// Four engines side by side write the same files and the same status lines, in the same
// order, as one: for a list of sources (one named twice, one pattern that matches nothing)
// and for a cabinet.
TEST(ParallelConvert, FourJobsWriteExactlyWhatOneJobWrites) {
    TempDir sources;
    for (const CabinetFile& file : ManyMessages("")) WriteTextFile(sources.Path() + file.path, file.bytes);
    CabinetFixture cabinet = SmallCabinet();
    for (CabinetFile& file : ManyMessages("CABINET/FORUMS.001")) cabinet.files.push_back(std::move(file));
    for (CabinetFile& file : ManyMessages("BASKET.IN")) cabinet.files.push_back(std::move(file));
    TempDir cabinetRoot;
    cabinet.WriteTo(cabinetRoot.Path());

    const std::vector<std::string> inputs[] = {
        {"convert", sources.File("*.*"), sources.File("*.none"), sources.File("A07.*")},
        {"convert", "--cabinet", cabinetRoot.File("CABINET")},
    };
    const std::vector<std::string> options[] = {
        {"--ext", "txt"},
        {"--database", "--ext", "csv"},
        {"--max-header", "--map", "--oem", "--margin", "3", "--line-length", "70"},
    };
    for (const auto& input : inputs) {
        for (const auto& option : options) {
            // New directories for each combination keep the output of earlier options out of the
            // listings.
            TempDir one, four;
            const Outcome sequential = ConvertInto(one, Concat(Concat(input, option), {"-j", "1"}));
            const Outcome parallel = ConvertInto(four, Concat(Concat(input, option), {"-j", "4"}));
            const std::string what = ::testing::PrintToString(Concat(input, option));
            EXPECT_EQ(sequential.run.status, 1) << what;  // B01.ART and B02.TXT or BROKEN.ART fail
            EXPECT_EQ(parallel.run.status, sequential.run.status) << what;
            // A floor of one file for each of A00 to A35, so that two empty trees cannot pass as
            // equal.
            EXPECT_GE(sequential.files.size(), 36u) << what;
            EXPECT_EQ(parallel.files, sequential.files) << what;
            // Compared by index, in the order of files; a mismatch prints the arguments and not
            // the whole contents.
            EXPECT_TRUE(parallel.contents == sequential.contents) << what;
            EXPECT_EQ(parallel.run.err, sequential.run.err) << what;
        }
    }
}

}  // namespace
}  // namespace dravlin::test
