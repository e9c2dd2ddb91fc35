#include "engine/line_buffer.h"

#include <cstring>

namespace dravlin::engine {

void LineBuffer::PutLong(const char* data, size_t size) {
    // A longer line goes out in pieces: the output stream treats every byte on its own, so
    // the pieces give the same file as the whole.
    Flush();
    if (size > sizeof line_) {
        output_.Write(std::string_view(data, size));
        flushed_ += size;
        return;
    }
    std::memcpy(line_, data, size);
    used_ = size;
}

void LineBuffer::Flush() {
    if (used_ == 0) return;
    output_.Write(std::string_view(line_, used_));
    flushed_ += used_;
    used_ = 0;
}

LineBuffer& LineBuffer::LeftAligned(std::string_view text, size_t width) {
    static constexpr char kBlanks[] = "                                ";
    Put(text.data(), text.size());
    for (size_t missing = width > text.size() ? width - text.size() : 0; missing > 0;) {
        const size_t part = missing < sizeof kBlanks - 1 ? missing : sizeof kBlanks - 1;
        Put(kBlanks, part);
        missing -= part;
    }
    return *this;
}

namespace {
// The digits of value at least width wide, filled in front with fill, at the end of digits;
// how many there are.
size_t FormatDecimal(char (&digits)[24], unsigned long value, size_t width, char fill) {
    size_t count = 0;
    do {
        digits[sizeof digits - 1 - count++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    while (count < width && count < sizeof digits) digits[sizeof digits - 1 - count++] = fill;
    return count;
}
}  // namespace

LineBuffer& LineBuffer::Decimal(unsigned long value, size_t minDigits) {
    char digits[24];
    const size_t count = FormatDecimal(digits, value, minDigits, '0');
    Put(digits + sizeof digits - count, count);
    return *this;
}

LineBuffer& LineBuffer::RightAligned(unsigned long value, size_t width) {
    char digits[24];
    const size_t count = FormatDecimal(digits, value, width, ' ');
    Put(digits + sizeof digits - count, count);
    return *this;
}

LineBuffer& LineBuffer::Hex(unsigned long value, size_t digits) {
    static constexpr char kHexDigits[] = "0123456789ABCDEF";
    char text[24];
    size_t count = 0;
    do {
        text[sizeof text - 1 - count++] = kHexDigits[value & 0xF];
        value >>= 4;
    } while (value != 0);
    while (count < digits && count < sizeof text) text[sizeof text - 1 - count++] = '0';
    Put(text + sizeof text - count, count);
    return *this;
}

}  // namespace dravlin::engine
