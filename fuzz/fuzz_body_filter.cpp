// The fast body filter against the literal one: the same bytes and the same result on every
// text, or the process aborts.
//
// Input: a byte of switches (bit 0 database pass, bit 1 wrapping, bit 2 join), the line length
// (65 + byte % 191), a repeat byte, then a piece of text (cut at its first zero byte). When the
// high four bits of the repeat byte are all set, the piece is repeated 2^(its low four bits)
// times, up to the longest body (65503 characters), so that short inputs reach the limit at
// which the passes stop. Only one input in sixteen is long: the literal filter is quadratic.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "dravlinw.h"
#include "engine/body_filter.h"
#include "engine/cim_records.h"
#include "fuzz/fuzz_input.h"
#include "tests/engine/body_filter_reference.h"

namespace {

// Work buffers of their real size, so that a write past the end is seen.
struct Buffers {
    std::unique_ptr<char[]> fast{new char[WORK_BUFFER_SIZE]};
    std::unique_ptr<char[]> scratch{new char[WORK_BUFFER_SIZE]};
    std::unique_ptr<char[]> literal{new char[WORK_BUFFER_SIZE]};
};

Buffers& TheBuffers() {
    static Buffers buffers;
    return buffers;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    dravlin::fuzz::FuzzInput input(data, size);
    const uint8_t switches = input.U8();
    const uint16_t flags = static_cast<uint16_t>(((switches & 1) ? OPT_DATABASE : 0) | ((switches & 2) ? OPT_WRAP : 0));
    const bool join = (switches & 4) != 0;
    const auto lineLength = static_cast<uint16_t>(65 + input.U8() % 191);
    const uint8_t repeat = input.U8();
    const size_t repeats = (repeat & 0xF0) == 0xF0 ? size_t{1} << (repeat & 15) : 1;
    std::string_view piece = input.Rest();
    piece = piece.substr(0, piece.find('\0'));

    std::string text;
    for (size_t i = 0; i < repeats && !piece.empty() && text.size() < dravlin::engine::kMaxBodyLength; ++i) {
        text.append(piece);
    }
    if (text.size() > dravlin::engine::kMaxBodyLength) text.resize(dravlin::engine::kMaxBodyLength);

    Buffers& buffers = TheBuffers();
    std::memcpy(buffers.fast.get(), text.c_str(), text.size() + 1);
    std::memcpy(buffers.literal.get(), text.c_str(), text.size() + 1);
    const bool fastComplete =
        dravlin::engine::FilterBodyText(buffers.fast.get(), buffers.scratch.get(), flags, join, lineLength);
    const bool literalComplete = dravlin::test::ReferenceFilterBody(buffers.literal.get(), flags, join, lineLength);
    if (fastComplete != literalComplete) dravlin::fuzz::Fail("the filters disagree on stopping at the limit");
    if (std::strcmp(buffers.fast.get(), buffers.literal.get()) != 0) dravlin::fuzz::Fail("the filtered texts differ");
    return 0;
}
