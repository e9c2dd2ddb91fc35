// A text buffer of fixed capacity: zero-filled when built, so it holds the empty string, and
// every text written into it stays terminated by the zeros that follow. Its size counts the
// terminator: a buffer of N bytes holds at most N - 1 characters.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

namespace dravlin::frontend {

// Sizes of the buffers that the front end uses.
inline constexpr uint32_t kTextBufferSize = 4097;     // control texts, loaded strings, list entries
inline constexpr uint32_t kCaptionBufferSize = 1025;  // the main window's caption
inline constexpr uint32_t kPathBufferSize = 257;      // paths and file names
inline constexpr uint32_t kSelectorCaptionBufferSize = 256;
inline constexpr uint32_t kExpandedTextBufferSize = 32768;  // the viewer's text, see ExpandLineEnds

class WDVBuffer {
public:
    // A buffer of at least one byte, so that even a buffer of size 0 reads as the empty string.
    explicit WDVBuffer(uint32_t size);
    WDVBuffer(const WDVBuffer&) = delete;
    WDVBuffer& operator=(const WDVBuffer&) = delete;

    char* text() { return text_.get(); }
    const char* text() const { return text_.get(); }
    uint32_t Size() const { return size_; }
    // The most characters it holds: the limit that every operation filling it passes.
    uint32_t Limit() const { return size_ - 1; }
    // The text up to its terminator.
    std::string_view View() const;
    // Replaces the text by the first Limit() characters of text; the rest of the buffer is zero.
    void Assign(std::string_view text);

private:
    uint32_t size_;
    std::unique_ptr<char[]> text_;
};

}  // namespace dravlin::frontend
