// SHA-1 (FIPS 180-4), for the digests that name messages: every text of an export passes through
// it twice, so it uses the processor's SHA instructions where there are any.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace dravlin::mail {

class Sha1 {
public:
    // How the 64-byte blocks are digested: the processor's SHA instructions where it has them,
    // else plain C++; or plain C++ always.
    enum class Blocks { kFastest, kPortable };

    explicit Sha1(Blocks blocks = Blocks::kFastest);

    void Update(std::string_view bytes);
    // The digest; nothing can be added after.
    std::array<uint8_t, 20> Final();

    // Whether kFastest uses the processor's SHA instructions on this machine.
    static bool HasShaInstructions();

private:
    using Digester = void (*)(uint32_t* state, const uint8_t* blocks, size_t count);

    Digester digest_;
    uint32_t state_[5] = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0};
    uint8_t pending_[64] = {};
    size_t pendingLength_ = 0;
    uint64_t length_ = 0;  // bytes given so far
};

}  // namespace dravlin::mail
