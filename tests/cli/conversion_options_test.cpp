/*
 * Checks how the options of the convert command become the flags, margin and line length of a
 * conversion plan, without converting anything. Each case goes through the real parser:
 * AddConvertCommand binds the options to a ConvertSettings, parsing fills it, and PlanConversion
 * turns it into the numbers compared here. Settings must therefore be registered before the parse
 * and planned after it.
 */
#include <gtest/gtest.h>

#include <CLI/CLI.hpp>

#include "cli/convert_command.h"
#include "cli/convert_plan.h"
#include "dravlinw.h"

namespace dravlin::test {
namespace {

// The command line writes UTF-8 unless asked otherwise.
constexpr uint16_t kDefaultFlags = OPT_HEADER | OPT_MESSAGE | OPT_UTF8 | OPT_WRAP;
constexpr uint16_t kAnsiFlags = OPT_HEADER | OPT_MESSAGE | OPT_ANSI | OPT_WRAP;

// Each option's flag, margin and line length as the engine receives them.
TEST(ConversionOptions, MapToTheEngineArguments) {
    // OEM has no flag of its own: it is the absence of both OPT_ANSI and OPT_UTF8. Of several
    // character set options the last one wins, so "--utf8 --oem" leaves neither flag and "--oem
    // --utf8" leaves OPT_UTF8.
    const struct {
        std::vector<std::string> args;
        uint16_t flags;
        int16_t margin;
        int16_t lineLength;
    } cases[] = {
        {{}, kDefaultFlags, 0, 80},
        {{"--no-header"}, OPT_MESSAGE | OPT_UTF8 | OPT_WRAP, 0, 80},
        {{"--no-header", "--header"}, kDefaultFlags, 0, 80},
        {{"--no-message"}, OPT_HEADER | OPT_UTF8 | OPT_WRAP, 0, 80},
        {{"--max-header"}, kDefaultFlags | OPT_MAXHEADER, 0, 80},
        {{"--map"}, kDefaultFlags | OPT_MSGMAP, 0, 80},
        {{"--database"}, kDefaultFlags | OPT_DATABASE, 0, 80},
        {{"--oem"}, OPT_HEADER | OPT_MESSAGE | OPT_WRAP, 0, 80},
        {{"--ansi"}, kAnsiFlags, 0, 80},
        {{"--oem", "--ansi"}, kAnsiFlags, 0, 80},
        {{"--utf8"}, OPT_HEADER | OPT_MESSAGE | OPT_UTF8 | OPT_WRAP, 0, 80},
        {{"--utf8", "--oem"}, OPT_HEADER | OPT_MESSAGE | OPT_WRAP, 0, 80},
        {{"--oem", "--utf8"}, OPT_HEADER | OPT_MESSAGE | OPT_UTF8 | OPT_WRAP, 0, 80},
        {{"--utf8", "--ansi"}, kAnsiFlags, 0, 80},
        {{"--ansi", "--utf8", "--no-wrap"}, OPT_HEADER | OPT_MESSAGE | OPT_UTF8, 0, 80},
        {{"--no-wrap"}, OPT_HEADER | OPT_MESSAGE | OPT_UTF8, 0, 80},
        {{"--margin", "20", "--line-length", "65"}, kDefaultFlags, 20, 65},
        {{"--margin=0", "--line-length=255"}, kDefaultFlags, 0, 255},
        {{"--append"}, kDefaultFlags | OPT_APPEND, 0, 80},
        {{"--no-header", "--no-message", "--oem", "--no-wrap", "--map", "--database", "--max-header"},
         OPT_MAXHEADER | OPT_MSGMAP | OPT_DATABASE,
         0,
         80},
    };
    for (const auto& c : cases) {
        // The parser and the settings are new for each case, so that no option of an earlier case
        // carries over.
        CLI::App program;
        cli::ConvertSettings settings;
        cli::AddConvertCommand(program, settings);
        // The destination and the source only make the command line complete. The source need not
        // exist, since planning succeeds without it.
        std::vector<std::string> args{"convert", "-o", "out.txt", "no-such-source.cim"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        std::vector<const char*> argv{"dravlin"};
        for (const std::string& arg : args) argv.push_back(arg.c_str());
        program.parse(static_cast<int>(argv.size()), argv.data());

        const cli::ConversionPlan plan = cli::PlanConversion(settings);
        const std::string label = ::testing::PrintToString(c.args);
        EXPECT_EQ(plan.flags, c.flags) << label;
        EXPECT_EQ(plan.margin, c.margin) << label;
        EXPECT_EQ(plan.lineLength, c.lineLength) << label;
    }
}

}  // namespace
}  // namespace dravlin::test
