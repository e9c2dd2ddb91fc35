#include "frontend/shell/line_ends.h"

#include <cstring>

namespace dravlin::frontend {
namespace {

// Writes the expansion into target, whose room counts the terminator; returns the bytes written.
size_t Expand(std::string_view source, char* target, size_t room) {
    size_t written = 0;
    for (const char c : source) {
        if (c == '\0' || written >= kExpandedTextLimit) break;
        const bool lineEnd = c == '\r' || c == '\n';
        if (written + (lineEnd ? 2 : 1) >= room) break;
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

}  // namespace

size_t ExpandLineEnds(const WDVBuffer& source, WDVBuffer& destination) {
    return Expand(source.View(), destination.text(), destination.Size());
}

std::string ExpandLineEnds(std::string_view source) {
    std::string expanded(kExpandedTextBufferSize, '\0');
    expanded.resize(Expand(source, expanded.data(), expanded.size()));
    return expanded;
}

}  // namespace dravlin::frontend
