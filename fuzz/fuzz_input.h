// Takes a fuzz input apart from its front: small numbers first, then byte strings. Past the
// end every number is 0 and every string empty, so any input, however short, is usable.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace dravlin::fuzz {

class FuzzInput {
public:
    FuzzInput(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    uint8_t U8() { return at_ < size_ ? data_[at_++] : 0; }
    uint16_t U16() {
        const uint16_t low = U8();
        return static_cast<uint16_t>(low | U8() << 8);
    }
    // Up to length bytes.
    std::string_view Take(size_t length) {
        const size_t n = length < size_ - at_ ? length : size_ - at_;
        const std::string_view bytes(reinterpret_cast<const char*>(data_ + at_), n);
        at_ += n;
        return bytes;
    }
    // A string preceded by its u16 length.
    std::string_view Sized() { return Take(U16()); }
    std::string_view Rest() { return Take(size_ - at_); }

private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

// A broken promise of the code under test: printed, then the process aborts, so libFuzzer
// keeps the input as a crash.
[[noreturn]] inline void Fail(const char* what) {
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}

}  // namespace dravlin::fuzz
