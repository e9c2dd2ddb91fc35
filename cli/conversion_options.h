// The conversion parameters that every converting command takes, with the defaults of the
// desktop front end (except the character set: UTF-8), and the option flags they give the engine.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/parameters.h"

namespace CLI {
class App;
}

namespace dravlin::cli {

// Header, message and wrapping on, as in the front end; UTF-8, what today's terminals, editors
// and databases expect.
constexpr engine::OptionSwitches DefaultSwitches() {
    engine::OptionSwitches switches;
    switches.header = switches.message = switches.wrap = true;
    switches.charset = engine::OutputCharset::kUtf8;
    return switches;
}

struct ConversionOptions {
    engine::OptionSwitches switches = DefaultSwitches();  // OPT_APPEND belongs to the destination
    int margin = engine::kMinMargin;
    int lineLength = engine::kDefaultLineLength;
    bool marginGiven = false;      // --margin on the command line
    bool lineLengthGiven = false;  // --line-length on the command line
};

// --header/--no-header, --message/--no-message, --max-header, --map, --database, --ansi/--oem/--utf8
// (one choice, the last given wins), --wrap/--no-wrap, --margin N, --line-length N.
void AddConversionOptions(CLI::App& command, ConversionOptions& options);

// The options given that change nothing with the others given (the margin of a database export,
// the message map of a database export, margin and line length without wrapping), as warnings.
std::vector<std::string> IneffectiveOptions(const ConversionOptions& options);

// The option flags of these parameters (OPT_APPEND belongs to the destination, not to them).
uint16_t OptionFlagsOf(const ConversionOptions& options);

}  // namespace dravlin::cli
