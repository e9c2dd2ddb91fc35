// The command line's rules where Windows file systems ignore case: two outputs whose names
// differ only in case are one file.
#include <gtest/gtest.h>

#include <filesystem>

#include "cli/convert_plan.h"
#include "tests/cli/cli_fixtures.h"
#include "tests/support/engine_run.h"

namespace dravlin::test {
namespace {

TEST(WindowsConvertPlan, OutputsThatDifferOnlyInCaseCollide) {
    TempDir dir;
    std::filesystem::create_directory(dir.File("sub"));
    WriteArticle(dir.File("A.ART"));
    WriteArticle(dir.File("sub/a.art"));
    const struct {
        const char* what;
        std::vector<std::string> sources;
        // Empty where the plan must have no complaint. A.ART and sub/a.art are different files
        // whose outputs differ only in case, and the message quotes the output in the second
        // spelling.
        std::string error;
    } cases[] = {
        {"two files, one output",
         {dir.File("A.ART"), dir.File("sub/a.art")},
         dir.File("A.ART") + " and " + dir.File("sub/a.art") + " would both be written to " + dir.File("out/a.txt")},
        {"one file in two spellings", {dir.File("A.ART"), dir.File("a.art")}, ""},
        {"one file through both separators", {dir.File("sub/a.art"), dir.Path() + "/sub/A.ART"}, ""},
    };
    for (const auto& c : cases) {
        cli::ConvertSettings settings;
        // The directory is not created first, so planning must not depend on its existence.
        settings.outputDirectory = dir.File("out");
        settings.extension = "txt";
        settings.sources = c.sources;
        // One source named twice, by case or by separator, does not collide with itself.
        EXPECT_EQ(cli::PlanConversion(settings).error, c.error) << c.what;
    }
}

}  // namespace
}  // namespace dravlin::test
