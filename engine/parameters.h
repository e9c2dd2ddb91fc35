// The parameters that every caller of DRAVLINMAIN gives the engine, and their rules: the option
// word made from the caller's switches, the ranges of the margin and the line length, the
// version. Header-only and over dravlinw.h alone, so that the command line and the desktop front
// end (which reaches the engine only through its C interface and links none of its code) state
// them from here, and the engine clamps to the same numbers.
#pragma once

#include <cstdint>

#include "dravlinw.h"
#include "engine/version.h"

namespace dravlin::engine {

// The version DRAVLINVER reports; a front end runs only with the engine of its own version.
inline constexpr int16_t kVersionMajor = DRAVLIN_VERSION_MAJOR;
inline constexpr int16_t kVersionMinor = DRAVLIN_VERSION_MINOR;

// The left margin, in blanks written in front of every line of text, on top of the line length.
// 0 to 20: 20 keeps a line of the default length within 100 columns.
inline constexpr int16_t kMinMargin = 0;
inline constexpr int16_t kMaxMargin = 20;

// The line length, in characters, at which bodies wrap and values are cut. At least 65: a
// header's column line takes 41 columns for its label and name and must keep room for a value
// beside them. At most 255: the most that a length byte counts, as it counts a CIM string; a rule
// line is one shorter, 254 characters at most.
inline constexpr int16_t kMinLineLength = 65;
inline constexpr int16_t kMaxLineLength = 255;
// The line length of a run without wrapping, and of a field that holds no number: 80, the width
// of a text screen and of most terminals.
inline constexpr int16_t kDefaultLineLength = 80;

// The character set that the output is written in.
enum class OutputCharset {
    kOem,   // code page 437, for DOS tools
    kAnsi,  // Windows-1252, as the cabinet stores its text
    kUtf8,  // that text written as UTF-8
};

// The switches of a conversion, as a command line, a dialog or the viewer gives them.
struct OptionSwitches {
    bool header = false;
    bool message = false;
    bool maxHeader = false;
    bool messageMap = false;
    bool database = false;
    OutputCharset charset = OutputCharset::kOem;
    bool wrap = false;
    bool append = false;  // onto the destination, never replacing it
    bool viewer = false;  // for the viewer: no separator lines, threads cut at 32768 bytes
};

// The option flags of DRAVLINMAIN for these switches.
constexpr uint16_t OptionFlags(const OptionSwitches& switches) {
    uint16_t flags = 0;
    if (switches.header) flags |= OPT_HEADER;
    if (switches.message) flags |= OPT_MESSAGE;
    if (switches.maxHeader) flags |= OPT_MAXHEADER;
    if (switches.messageMap) flags |= OPT_MSGMAP;
    if (switches.database) flags |= OPT_DATABASE;
    if (switches.charset == OutputCharset::kAnsi) flags |= OPT_ANSI;
    if (switches.charset == OutputCharset::kUtf8) flags |= OPT_UTF8;
    if (switches.wrap) flags |= OPT_WRAP;
    if (switches.append) flags |= OPT_APPEND;
    if (switches.viewer) flags |= OPT_VIEWER;
    return flags;
}

}  // namespace dravlin::engine
