// SHA-1 (FIPS 180-4), for the digests that name messages: every text of an export passes through
// it twice, so it uses the processor's SHA instructions where there are any (three times the
// speed of GLib's digest, which it uses elsewhere).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

typedef struct _GChecksum GChecksum;

namespace dravlin::mail {

class Sha1 {
public:
    // How the 64-byte blocks are digested: the processor's SHA instructions where it has them,
    // else by GLib; or by GLib always.
    enum class Blocks { kFastest, kGLib };

    explicit Sha1(Blocks blocks = Blocks::kFastest);
    ~Sha1();
    Sha1(const Sha1&) = delete;
    Sha1& operator=(const Sha1&) = delete;

    void Update(std::string_view bytes);
    // The digest; nothing can be added after.
    std::array<uint8_t, 20> Final();

    // Whether kFastest uses the processor's SHA instructions on this machine.
    static bool HasShaInstructions();

private:
    GChecksum* glib_ = nullptr;  // the digest where the SHA instructions are not used
    uint32_t state_[5] = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0};
    uint8_t pending_[64] = {};
    size_t pendingLength_ = 0;
    uint64_t length_ = 0;  // bytes given so far
};

}  // namespace dravlin::mail
