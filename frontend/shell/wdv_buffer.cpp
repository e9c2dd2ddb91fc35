/*
 * Keeps the buffer's text zero-terminated: a write is cut to the limit and the remainder zeroed,
 * while a read ends at the first zero.
 */
#include "frontend/shell/wdv_buffer.h"

#include <algorithm>
#include <cstring>

namespace dravlin::frontend {

WDVBuffer::WDVBuffer(uint32_t size) : size_(std::max<uint32_t>(size, 1)), text_(new char[size_]()) {}

std::string_view WDVBuffer::View() const {
    // The bound size_ keeps the scan inside the buffer even when a write through text() left no
    // zero.
    return std::string_view(text_.get(), ::strnlen(text_.get(), size_));
}

void WDVBuffer::Assign(std::string_view text) {
    const size_t length = std::min<size_t>(text.size(), Limit());
    std::memcpy(text_.get(), text.data(), length);
    std::memset(text_.get() + length, 0, size_ - length);
}

}  // namespace dravlin::frontend
