#include <gtest/gtest.h>

#include <filesystem>

#include "dravlinw.h"
#include "tests/cli/cabinet_cli_fixtures.h"
#include "tests/support/engine_run.h"

namespace dravlin::test {
namespace {

constexpr uint16_t kDefaultFlags = OPT_HEADER | OPT_MESSAGE | OPT_ANSI | OPT_WRAP;

// The messages of SmallCabinet() in the order of the folder list and the directory search.
const std::vector<std::string> kMessages = {
    "CABINET/../BASKET.IN/NEW.PLX", "CABINET/../BASKET.OUT/SENT.PLX", "CABINET/FORUMS.001/Q.MSG",
    "CABINET/FORUMS.001/T.THD",     "CABINET/NEWS/BROKEN.ART",        "CABINET/NEWS/S.NWS",
    "CABINET/NEWS/W.ART",
};

std::string StatusLines(const TempDir& root) {
    std::string lines;
    for (const std::string& message : kMessages) {
        lines += root.File(message) +
                 (message == "CABINET/NEWS/BROKEN.ART" ? ": Error reading message header...\n" : ": Ok...\n");
    }
    return lines + "7 files, 6 converted, 1 error\n";
}

std::string SkippedLine(const TempDir& root) {
    // The spelling on disk (an exists() test would find either where names ignore case).
    std::string cabinet = "cabinet";
    for (const auto& entry : std::filesystem::directory_iterator(root.Path())) {
        if (entry.path().filename() == "CABINET") cabinet = "CABINET";
    }
    return "dravlin: skipped the folder \"Not on disk\": " + root.File(cabinet + kSeparator + "GONE.002") + " is no directory\n";
}

// Every message, the baskets' too, one file per message in a directory per folder; the files
// that are no messages are passed over, a message that cannot be read is reported, and the
// folder that is not on disk is named and skipped.
TEST(CabinetConvert, EveryFolderIntoADirectoryOfItsOwn) {
    TempDir root, out;
    SmallCabinet().WriteTo(root.Path());
    const CliRun run = RunDravlin({"convert", "--cabinet", root.File("CABINET"), "-d", out.Path(), "--ext", "txt"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, SkippedLine(root) + StatusLines(root));
    EXPECT_EQ(TreeListing(out.Path()),
              (std::vector<std::string>{"BASKET.IN/NEW.txt", "BASKET.OUT/SENT.txt", "FORUMS.001/Q.txt",
                                        "FORUMS.001/T.txt", "NEWS/S.txt", "NEWS/W.txt"}));
    const std::pair<const char*, const char*> written[] = {
        {"BASKET.IN/NEW.txt", "CABINET/../BASKET.IN/NEW.PLX"},
        {"BASKET.OUT/SENT.txt", "CABINET/../BASKET.OUT/SENT.PLX"},
        {"FORUMS.001/Q.txt", "CABINET/FORUMS.001/Q.MSG"},
        {"FORUMS.001/T.txt", "CABINET/FORUMS.001/T.THD"},
        {"NEWS/S.txt", "CABINET/NEWS/S.NWS"},
        {"NEWS/W.txt", "CABINET/NEWS/W.ART"},
    };
    for (const auto& [output, source] : written) {
        const ConversionResult expected = ConvertOne(root.File(source), kDefaultFlags);
        ASSERT_EQ(expected.reports.size(), 1u);
        EXPECT_EQ(expected.reports[0].code, STATUS_OK) << source;
        EXPECT_EQ(ReadFile(out.File(output)), expected.output) << output;
    }
}

TEST(CabinetConvert, IntoOneFileIsOneRunOverEveryMessage) {
    TempDir root, out;
    SmallCabinet().WriteTo(root.Path());
    const CliRun run =
        RunDravlin({"convert", "--cabinet", root.File("CABINET"), "-o", out.File("all.csv"), "--database"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, SkippedLine(root) + StatusLines(root));
    ConversionRequest direct;
    direct.flags = kDefaultFlags | OPT_DATABASE;
    for (const std::string& message : kMessages) direct.sources.push_back(root.File(message));
    EXPECT_EQ(ReadFile(out.File("all.csv")), Convert(direct).output);
}

// Where a case-sensitive host would miss the copy's lower-case names, the cabinet's spelling
// is looked up. Only the copy's own paths differ: its names in the output tree and the
// source paths in the File lines, the file column and the status lines.
TEST(CabinetConvert, LowerCaseCopyConvertsLikeItsUpperCaseForm) {
    TempDir upperCase, copy;
    SmallCabinet().WriteTo(upperCase.Path());
    SmallCabinet().WriteTo(copy.Path(), NameCase::Lower);
    const auto lower = [](std::string text) {
        for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return text;
    };
    // The first cabinet's paths as the copy spells them: its directory, the rest in lower case.
    const auto asInCopy = [&](const std::string& text) {
        std::string result;
        size_t done = 0;
        for (size_t at; (at = text.find(upperCase.Path(), done)) != std::string::npos;) {
            const size_t pathEnd = text.find_first_of("'\": \n", at + upperCase.Path().size());
            result += text.substr(done, at - done) + copy.Path() +
                      lower(text.substr(at + upperCase.Path().size(), pathEnd - at - upperCase.Path().size()));
            done = pathEnd;
        }
        return result + text.substr(done);
    };

    for (const std::vector<std::string>& destination : {std::vector<std::string>{"-d", "text", "--ext", "txt"},
                                                        std::vector<std::string>{"-o", "all.csv", "--database"}}) {
        TempDir upperCaseOut, copyOut;
        std::vector<std::string> upperCaseArgs{"convert", "--cabinet", upperCase.File("CABINET")};
        std::vector<std::string> copyArgs{"convert", "--cabinet", copy.File("cabinet")};
        for (const std::string& arg : destination) {
            const bool path = arg == "text" || arg == "all.csv";
            upperCaseArgs.push_back(path ? upperCaseOut.File(arg) : arg);
            copyArgs.push_back(path ? copyOut.File(arg) : arg);
        }
        const CliRun upperCaseRun = RunDravlin(upperCaseArgs);
        const CliRun copyRun = RunDravlin(copyArgs);
        EXPECT_EQ(upperCaseRun.status, 1);
        EXPECT_EQ(copyRun.status, 1);
        // A folder that is on neither disk keeps the key file's spelling.
        const std::string skipped = SkippedLine(copy);
        ASSERT_EQ(copyRun.err.substr(0, skipped.size()), skipped);
        EXPECT_EQ(copyRun.err.substr(skipped.size()), asInCopy(upperCaseRun.err.substr(SkippedLine(upperCase).size())));

        const std::vector<std::string> upperCaseFiles = TreeListing(upperCaseOut.Path());
        std::vector<std::string> expectedFiles;
        for (const std::string& file : upperCaseFiles) expectedFiles.push_back(lower(file));
        EXPECT_EQ(TreeListing(copyOut.Path()), expectedFiles) << destination[0];
        for (const std::string& file : upperCaseFiles) {
            EXPECT_EQ(ReadFile(copyOut.File(lower(file))), asInCopy(ReadFile(upperCaseOut.File(file)))) << file;
        }
    }
}

// The files that are no messages get no output file: one that shares its output name with a
// message is no collision, and a file already at such a file's output name stays as it was.
TEST(CabinetConvert, FilesThatAreNoMessagesTouchNoOutput) {
    TempDir root, out;
    CabinetFixture cabinet = SmallCabinet();
    cabinet.files.push_back({"CABINET/FORUMS.001/Q.TXT", "not a message\r\n"});
    cabinet.WriteTo(root.Path());
    std::filesystem::create_directories(out.File("FORUMS.001"));
    WriteTextFile(out.File("FORUMS.001/NOTES.txt"), "kept");

    const CliRun run = RunDravlin({"convert", "--cabinet", root.File("CABINET"), "-d", out.Path(), "--ext", "txt"});
    EXPECT_EQ(run.status, 1);  // BROKEN.ART
    EXPECT_EQ(run.err, SkippedLine(root) + StatusLines(root));
    EXPECT_EQ(ReadFile(out.File("FORUMS.001/NOTES.txt")), "kept");
    EXPECT_EQ(ReadFile(out.File("FORUMS.001/Q.txt")),
              ConvertOne(root.File("CABINET/FORUMS.001/Q.MSG"), kDefaultFlags).output);
}

TEST(CabinetConvert, UsageAndCabinetFailures) {
    TempDir root, out;
    SmallCabinet().WriteTo(root.Path());
    // A key-file folder inside the cabinet named like a basket: both would fill out/BASKET.IN.
    CabinetFixture twins;
    twins.keyFile = {{"BASKET", "IN", "Twin"}};
    twins.files = {{"BASKET.IN/NEW.PLX", EMailBytes("Lunch", "Noon?\r\n")},
                   {"CABINET/BASKET.IN/NEW.PLX", EMailBytes("Dinner", "Eight?\r\n")}};
    TempDir twinRoot;
    twins.WriteTo(twinRoot.Path());
    const std::string cabinet = root.File("CABINET");

    const struct {
        std::vector<std::string> args;
        int status;
        std::string message;
    } cases[] = {
        {{"convert", "--cabinet", cabinet, "-d", out.Path(), root.File("x.art")},
         2,
         "dravlin convert: give either SOURCEs or --cabinet DIR, not both"},
        {{"convert", "--cabinet", "", "-d", out.Path()}, 2, "dravlin convert: --cabinet needs a directory"},
        {{"convert", "--cabinet", cabinet, "-d", out.Path(), "-j", "0"}, 2, "-j"},
        {{"convert", "--cabinet", root.File("BASKET.IN"), "-d", out.Path()},
         1,
         "dravlin convert: no filing cabinet in " + root.File("BASKET.IN")},
        {{"convert", "--cabinet", twinRoot.File("CABINET"), "-d", out.Path()},
         2,
         "would both be written to " + out.File("BASKET.IN/NEW.PLX")},
    };
    for (const auto& c : cases) {
        const CliRun run = RunDravlin(c.args);
        EXPECT_EQ(run.status, c.status) << ::testing::PrintToString(c.args) << "\n" << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << ::testing::PrintToString(c.args) << "\n" << run.err;
        EXPECT_TRUE(TreeListing(out.Path()).empty());
    }
}

}  // namespace
}  // namespace dravlin::test
