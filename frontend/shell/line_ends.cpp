/*
 * Copies text byte by byte into a buffer of limited size, doubling line ends, and stops early
 * rather than overrun it or split a pair.
 */
#include "frontend/shell/line_ends.h"

namespace dravlin::frontend {

size_t ExpandLineEnds(const WDVBuffer& source, WDVBuffer& destination) {
    char* target = destination.text();
    size_t written = 0;
    for (const char c : source.View()) {
        // Tested before each character, so a line end met at 32765 bytes still goes in whole and
        // the count ends at 32767.
        if (written >= kExpandedTextLimit) break;
        const bool lineEnd = c == '\r' || c == '\n';
        if (written + (lineEnd ? 2 : 1) >= destination.Size()) break;  // room for the terminator
        if (lineEnd) {
            target[written++] = '\r';
            target[written++] = '\n';
        } else {
            target[written++] = c;
        }
    }
    target[written] = '\0';
    return written;
}

}  // namespace dravlin::frontend
