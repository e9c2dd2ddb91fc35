/*
 * Binds the conversion options of a CLI11 command to the caller's ConversionOptions, then derives
 * warnings and the engine's flag word from the parsed result. The registered options hold
 * references to that object, so it must outlive the parse, and the other two functions are
 * meaningful only afterwards. Margin and line length never enter the flag word; PlanConversion
 * carries them beside it.
 */
#include "cli/conversion_options.h"

#include <CLI/CLI.hpp>

#include "cli/number_options.h"

namespace dravlin::cli {

void AddConversionOptions(CLI::App& command, ConversionOptions& options) {
    // The '!' makes the second name store false in the same switch; with neither name given, the
    // value from DefaultSwitches stays.
    command.add_flag("--header,!--no-header", options.switches.header,
                     "Write the header block of each message (default)");
    command.add_flag("--message,!--no-message", options.switches.message, "Write the message bodies (default)");
    command.add_flag("--max-header", options.switches.maxHeader, "Write every field of every header record");
    command.add_flag("--map", options.switches.messageMap, "Write forum threads as a message map");
    command.add_flag("--database", options.switches.database,
                     "Database export: a heading line and one comma-separated row per message");
    // Three flags of one choice: each sets it the moment it is parsed, so the last one given wins.
    const struct {
        const char* name;
        engine::OutputCharset charset;
        const char* description;
    } charsets[] = {
        {"--ansi", engine::OutputCharset::kAnsi,
         "Output in the ANSI character set, Windows-1252, as the cabinet stores it"},
        {"--oem", engine::OutputCharset::kOem, "Output in the OEM character set, MS-DOS code page 437"},
        {"--utf8", engine::OutputCharset::kUtf8, "Output in UTF-8 (default)"},
    };
    // The charset is captured by value because the array is gone when the command line is parsed.
    // Without trigger_on_parse the callbacks would run in the order of registration, so "--utf8
    // --ansi" would end in UTF-8 instead of ANSI. disable_flag_override refuses a value, as in
    // "--ansi=false".
    for (const auto& choice : charsets) {
        command
            .add_flag_callback(
                choice.name, [&options, charset = choice.charset] { options.switches.charset = charset; },
                choice.description)
            ->trigger_on_parse()
            ->disable_flag_override();
    }
    command.add_flag("--wrap,!--no-wrap", options.switches.wrap,
                     "Wrap the bodies and use margin and line length (default); without it the margin is 0 and "
                     "the line length 80");
    // The ranges the front end accepts; the engine would clamp anything else silently.
    using std::to_string;
    AddWholeNumberOption(
        command, "--margin",
        [&options](int margin) {
            options.margin = margin;
            // Recorded apart from the value, since a margin typed as kMinMargin equals the default
            // and could not be told from none given.
            options.marginGiven = true;
        },
        engine::kMinMargin, engine::kMaxMargin,
        "Left margin in blanks, " + to_string(engine::kMinMargin) + " to " + to_string(engine::kMaxMargin) +
            " (default " + to_string(engine::kMinMargin) + ")");
    AddWholeNumberOption(
        command, "--line-length",
        [&options](int length) {
            options.lineLength = length;
            options.lineLengthGiven = true;
        },
        engine::kMinLineLength, engine::kMaxLineLength,
        "Line length, " + to_string(engine::kMinLineLength) + " to " + to_string(engine::kMaxLineLength) +
            " (default " + to_string(engine::kDefaultLineLength) + ")");
}

std::vector<std::string> IneffectiveOptions(const ConversionOptions& options) {
    std::vector<std::string> warnings;
    if (options.switches.database && options.switches.messageMap) {
        warnings.push_back("--map has no effect with --database: a thread gives one row per message");
    }
    // The tests are independent, so one option can be named twice: "--database --no-wrap --margin
    // 5" gives this warning and the next. Nothing is reset here; the values still go into the
    // plan.
    if (options.switches.database && options.marginGiven) warnings.push_back("--margin has no effect with --database");
    if (!options.switches.wrap && options.marginGiven) warnings.push_back("--margin has no effect with --no-wrap");
    if (!options.switches.wrap && options.lineLengthGiven)
        warnings.push_back("--line-length has no effect with --no-wrap");
    return warnings;
}

// PlanConversion adds OPT_APPEND to this result when --append is given.
uint16_t OptionFlagsOf(const ConversionOptions& options) {
    return engine::OptionFlags(options.switches);
}

}  // namespace dravlin::cli
