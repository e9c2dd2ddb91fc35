/*
 * Checks how convert settings become a plan, without converting anything. PlanConversion runs
 * against real files in a temporary directory, because it has to match patterns, and the tests
 * inspect the flags, the steps in order and the error text of the plan it returns. A plan that can
 * be carried out has an empty error. OutputName and CheckConvertSettings are tested on their own
 * with plain values and need no files.
 */
#include "cli/convert_plan.h"

#include <gtest/gtest.h>

#include "dravlinw.h"
#include "tests/cli/cli_fixtures.h"
#include "tests/support/engine_run.h"

namespace dravlin::test {
namespace {

using cli::ConversionPlan;
using cli::ConvertSettings;
using cli::PlanConversion;
using cli::StepKind;

// The command line writes UTF-8 unless asked otherwise.
constexpr uint16_t kDefaultFlags = OPT_HEADER | OPT_MESSAGE | OPT_UTF8 | OPT_WRAP;

// With -o the engine gets the list as the user gave it, patterns included, in a single step.
// Splitting it up would turn one output into several calls on the same file.
TEST(ConvertPlan, SingleFileIsOneCallWithTheSourcesUnchanged) {
    TempDir dir;
    WriteArticle(dir.File("B.ART"));
    WriteArticle(dir.File("A.ART"));
    ConvertSettings settings;
    settings.sources = {dir.File("*.art"), dir.File("none.*")};
    settings.outputFile = dir.File("all.txt");
    // Only the append bit may differ between the rounds; the step itself stays the same.
    for (const bool append : {false, true}) {
        settings.append = append;
        const ConversionPlan plan = PlanConversion(settings);
        EXPECT_EQ(plan.flags, kDefaultFlags | (append ? OPT_APPEND : 0));
        ASSERT_EQ(plan.steps.size(), 1u);
        EXPECT_EQ(plan.steps[0].kind, StepKind::kConvert);
        EXPECT_EQ(plan.steps[0].sources, settings.sources);
        EXPECT_EQ(plan.steps[0].destination, dir.File("all.txt"));
        // Reported gives the names behind the patterns: the matches sorted, though B.ART was
        // written first, and the pattern without a match as it stands.
        EXPECT_EQ(plan.steps[0].Reported(),
                  (std::vector<std::string>{dir.File("A.ART"), dir.File("B.ART"), dir.File("none.*")}));
        EXPECT_TRUE(plan.error.empty());
    }
}

TEST(ConvertPlan, OneCallPerMatchedFileInSourceOrder) {
    TempDir dir;
    WriteArticle(dir.File("B.ART"));
    WriteStory(dir.File("a.nws"));
    WriteTextFile(dir.File("README"), "not a CIM file");
    const struct {
        std::optional<std::string> extension;
        // The order is by byte value, so capitals come before small letters: B.ART, README, a.nws.
        std::vector<std::string> names;  // of B.ART, README, a.nws, then B.ART again
    } cases[] = {
        {std::nullopt, {"B.ART", "README", "a.nws", "B.ART"}},
        {"txt", {"B.txt", "README.txt", "a.txt", "B.txt"}},
        {"", {"B.", "README.", "a.", "B."}},
    };
    for (const auto& c : cases) {
        ConvertSettings settings;
        // A trailing separator on the directory gives no doubled one.
        settings.outputDirectory = dir.File("out/");
        settings.extension = c.extension;
        settings.append = false;
        // Three matches of "*", one pattern that finds nothing and B.ART once more make the five
        // steps checked below. The repeated file is not merged with its first mention.
        settings.sources = {dir.File("*"), dir.File("*.plx"), dir.File("B.ART")};
        const ConversionPlan plan = PlanConversion(settings);
        EXPECT_EQ(plan.flags, kDefaultFlags);
        EXPECT_TRUE(plan.error.empty()) << plan.error;
        ASSERT_EQ(plan.steps.size(), 5u);
        const std::string matched[] = {dir.File("B.ART"), dir.File("README"), dir.File("a.nws")};
        // The first three steps belong to "*". Each holds the matched path and not the pattern,
        // and reports just that file.
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(plan.steps[i].kind, StepKind::kConvert);
            EXPECT_EQ(plan.steps[i].sources, std::vector<std::string>{matched[i]});
            EXPECT_EQ(plan.steps[i].Reported(), std::vector<std::string>{matched[i]});
            EXPECT_EQ(plan.steps[i].destination, dir.File("out/" + c.names[i]));
        }
        // A pattern without a match keeps its place between the others as a step of its own kind,
        // so that the failure can be reported in source order.
        EXPECT_EQ(plan.steps[3].kind, StepKind::kNotFound);
        EXPECT_EQ(plan.steps[3].sources, std::vector<std::string>{dir.File("*.plx")});
        EXPECT_EQ(plan.steps[4].destination, dir.File("out/" + c.names[3]));
    }
}

// The part behind the last dot is replaced, so a.b.c becomes a.b.txt. A name without a dot gets
// the extension added, and a dot at the end of the name or at the start of the extension is not
// doubled. Without an extension the name stays as it is.
TEST(ConvertPlan, OutputNames) {
    const struct {
        const char* source;
        std::optional<std::string> extension;
        const char* name;
    } cases[] = {
        {"A.PLX", std::nullopt, "A.PLX"}, {"A.PLX", "txt", "A.txt"},      {"A.PLX", ".txt", "A.txt"},
        {"README", "txt", "README.txt"},  {"a.b.c", "txt", "a.b.txt"},    {"A.PLX", "", "A."},
        {"README", "", "README."},        {"notes.", "txt", "notes.txt"},
    };
    for (const auto& c : cases) {
        // The dash only stands for a missing extension in the failure text.
        EXPECT_EQ(cli::OutputName(c.source, c.extension), c.name) << c.source << " " << c.extension.value_or("-");
    }
}

TEST(ConvertPlan, TwoSourcesBoundForOneDestinationAreRefused) {
    TempDir dir;
    WriteArticle(dir.File("A.ART"));
    WriteStory(dir.File("A.NWS"));
    ConvertSettings settings;
    settings.outputDirectory = dir.File("out");
    settings.extension = "txt";
    settings.sources = {dir.File("A.*")};
    // The message names the two sources in matching order and then the destination, so the user
    // can see which pair to separate.
    EXPECT_EQ(PlanConversion(settings).error,
              dir.File("A.ART") + " and " + dir.File("A.NWS") + " would both be written to " + dir.File("out/A.txt"));

    // The same file named twice is converted twice into the same output: nothing is lost.
    settings.sources = {dir.File("A.ART"), dir.File("A.ART")};
    EXPECT_EQ(PlanConversion(settings).error, "");
}

// A file that another source's step writes, and that is no CIM file, is an earlier output of
// the plan: left out, in whatever place the sources name it. A file whose only output is itself
// stays a source, and the plan is refused.
TEST(ConvertPlan, AnEarlierOutputAmongTheSourcesIsLeftOut) {
    TempDir dir;
    WriteArticle(dir.File("A.ART"));
    WriteTextFile(dir.File("A.txt"), "the earlier output");
    ConvertSettings settings;
    // Output goes into the source directory, the setup in which a second run over the same
    // directory meets the files of the first.
    settings.outputDirectory = dir.Path();
    settings.extension = "txt";
    // A.txt is named first, before the source that produces it, so the plan has to know all
    // destinations before it can drop a source.
    settings.sources = {dir.File("A.txt"), dir.File("A.ART")};
    const ConversionPlan plan = PlanConversion(settings);
    EXPECT_EQ(plan.error, "");
    ASSERT_EQ(plan.steps.size(), 1u);
    EXPECT_EQ(plan.steps[0].sources, std::vector<std::string>{dir.File("A.ART")});

    // Now no other source writes A.txt. With the extension txt its own output would be A.txt
    // again, so it is not dropped as an earlier output but refused.
    settings.sources = {dir.File("A.txt")};
    EXPECT_NE(PlanConversion(settings).error.find("would be written over the source"), std::string::npos);
}

TEST(ConvertPlan, UsageErrors) {
    // Builds settings in the order file, directory, extension, append, sources. std::nullopt
    // stands for an option that was not given.
    const auto make = [](std::optional<std::string> file, std::optional<std::string> directory,
                         std::optional<std::string> extension, bool append, std::vector<std::string> sources) {
        ConvertSettings settings;
        settings.outputFile = std::move(file);
        settings.outputDirectory = std::move(directory);
        settings.extension = std::move(extension);
        settings.append = append;
        settings.sources = std::move(sources);
        return settings;
    };
    const struct {
        ConvertSettings settings;
        // The bare sentence, without the program's name in front; an empty one means that the
        // settings pass.
        const char* error;
    } cases[] = {
        {make("o.txt", std::nullopt, std::nullopt, true, {"a"}), ""},
        {make(std::nullopt, "out", "txt", false, {"a", "b"}), ""},
        {make(std::nullopt, std::nullopt, std::nullopt, false, {"a"}), "give -o FILE or -d DIR"},
        {make("o.txt", "out", std::nullopt, false, {"a"}), "give either -o FILE or -d DIR, not both"},
        {make("o.txt", std::nullopt, std::nullopt, false, {}), "give at least one SOURCE"},
        {make("", std::nullopt, std::nullopt, false, {"a"}), "-o needs a file name"},
        {make(std::nullopt, "", std::nullopt, false, {"a"}), "-d needs a directory"},
        {make(std::nullopt, "out", std::nullopt, true, {"a"}), "--append works with -o only"},
        {make("o.txt", std::nullopt, "txt", false, {"a"}), "--ext works with -d only"},
        {make(std::nullopt, "out", "x/../y", false, {"a"}), "--ext takes an extension, not a path"},
    };
    // The sources "a" and "b" are not created anywhere: the check looks at how the options fit
    // together and not at the disk. The extension "x/../y" is refused because its separators could
    // lead the output out of the chosen directory.
    for (const auto& c : cases) EXPECT_EQ(cli::CheckConvertSettings(c.settings), c.error);
}

}  // namespace
}  // namespace dravlin::test
