// The conversion parameters that every converting command takes, with the defaults of the
// desktop front end, and the option word they give the engine.
#pragma once

#include <cstdint>

namespace CLI {
class App;
}

namespace dravlin::cli {

struct ConversionOptions {
    bool header = true;
    bool message = true;
    bool maxHeader = false;
    bool messageMap = false;
    bool database = false;
    bool ansi = true;
    bool wrap = true;
    int margin = 0;
    int lineLength = 80;
};

// --header/--no-header, --message/--no-message, --max-header, --map, --database, --ansi/--oem,
// --wrap/--no-wrap, --margin N, --line-length N.
void AddConversionOptions(CLI::App& command, ConversionOptions& options);

// The option word of these parameters (OPT_APPEND belongs to the destination, not to them).
uint16_t OptionFlagsOf(const ConversionOptions& options);

}  // namespace dravlin::cli
