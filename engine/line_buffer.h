// One output line put together from its parts with the few printf conversions that the line
// writers use most, without a format string to parse for every line. Each part gives exactly
// what its printf conversion gives; the line goes to the output stream in one write.
#pragma once

#include <cstddef>
#include <cstring>
#include <string_view>

#include "platform/text_stream.h"

namespace dravlin::engine {

class LineBuffer {
public:
    explicit LineBuffer(platform::DosTextWriter& output) : output_(output) {}
    ~LineBuffer() { Flush(); }
    LineBuffer(const LineBuffer&) = delete;
    LineBuffer& operator=(const LineBuffer&) = delete;

    // %s
    LineBuffer& Text(std::string_view text) {
        Put(text.data(), text.size());
        return *this;
    }
    // %-<width>s: the text, then blanks up to the width.
    LineBuffer& LeftAligned(std::string_view text, size_t width);
    // %lu, %u and %d of a value that is never negative; %0<digits>d.
    LineBuffer& Decimal(unsigned long value, size_t minDigits = 1);
    // %<width>u: blanks, then the digits.
    LineBuffer& RightAligned(unsigned long value, size_t width);
    // %0<digits>X and %0<digits>lX.
    LineBuffer& Hex(unsigned long value, size_t digits);
    // Writes what has been put together so far.
    void Flush();
    // The characters put together since the buffer was made, written or not.
    size_t Written() const { return flushed_ + used_; }

private:
    // A line is put together from many short parts: each is copied here without a call.
    void Put(const char* data, size_t size) {
        if (size <= sizeof line_ - used_) {
            std::memcpy(line_ + used_, data, size);
            used_ += size;
        } else {
            PutLong(data, size);
        }
    }
    void PutLong(const char* data, size_t size);

    platform::DosTextWriter& output_;
    char line_[512];
    size_t used_ = 0;
    size_t flushed_ = 0;  // characters written before those in line_
};

}  // namespace dravlin::engine
