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

// The left margin, in blanks written before every line of wrapped text. 0 to 20: the margin
// field takes two digits, and 20 blanks before the widest fixed part of a header line (41
// columns of label and name) still end before column 65, the shortest line.
inline constexpr int16_t kMinMargin = 0;
inline constexpr int16_t kMaxMargin = 20;

// The line length, in characters, at which bodies wrap and rules end. At least 65: a header's
// column line holds 41 columns of label and name and still leaves 24 for its value before the
// value moves to a line of its own. At most 255: the length of the longest CIM string, so that
// no field is ever wrapped for want of room on a line of its own; the rules are drawn one shorter.
inline constexpr int16_t kMinLineLength = 65;
inline constexpr int16_t kMaxLineLength = 255;
// The line length of a run without wrapping, and of a field that holds no number: the width of
// a DOS screen, which the layouts were made for.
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

// The option word of DRAVLINMAIN for these switches.
constexpr uint16_t OptionWord(const OptionSwitches& switches) {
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
