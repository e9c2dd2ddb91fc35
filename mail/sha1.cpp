/*
 * Computes SHA-1 digests over bytes that arrive in pieces, with the x86 SHA instructions where the
 * processor has them and with GLib's checksum otherwise. The constructor picks the way once, and a
 * null glib_ tells Update and Final that the instructions do the work. On that way Update digests
 * whole 64-byte blocks into state_ and keeps the rest in pending_, and Final pads by way of
 * Update. Final comes last, as it uses up the running state.
 */
#include "mail/sha1.h"

#include <glib.h>

#include <algorithm>
#include <cstring>
#include <utility>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#include <immintrin.h>
#define DRAVLIN_SHA1_X86 1
#endif

namespace dravlin::mail {
namespace {

#ifdef DRAVLIN_SHA1_X86
// Lets these functions alone use the instructions, whatever the build targets, so they may run
// only after HasShaInstructions has said yes.
#define DRAVLIN_SHA_TARGET __attribute__((target("sha,sse4.1,ssse3")))

// Four of the 80 rounds, number group (0 to 19), with the message schedule kept in m[0..3] as
// the instructions' design lays it out: rounds of one group take e from the one before.
template <int group>
DRAVLIN_SHA_TARGET inline void FourRounds(__m128i& abcd, __m128i& e0, __m128i& e1, __m128i* m, const uint8_t* block,
                                          const __m128i& byteOrder) {
    __m128i& current = group % 2 == 0 ? e0 : e1;
    __m128i& other = group % 2 == 0 ? e1 : e0;
    __m128i& w = m[group % 4];
    if constexpr (group < 4) {
        w = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(block + 16 * group)), byteOrder);
    }
    if constexpr (group == 0) {
        current = _mm_add_epi32(current, w);
    } else {
        current = _mm_sha1nexte_epu32(current, w);
    }
    // Kept before the rounds change it: the next group's sha1nexte derives its e from this a.
    other = abcd;
    // Words from group 4 on are made in place over three groups: m[0] goes through msg1 in group
    // 1, the xor in group 2 and msg2 in group 3, ready for group 4. The bounds stop each step once
    // group 19 has its words.
    if constexpr (group >= 3 && group <= 18) m[(group + 1) % 4] = _mm_sha1msg2_epu32(m[(group + 1) % 4], w);
    abcd = _mm_sha1rnds4_epu32(abcd, current, group / 5);
    if constexpr (group >= 1 && group <= 16) m[(group + 3) % 4] = _mm_sha1msg1_epu32(m[(group + 3) % 4], w);
    if constexpr (group >= 2 && group <= 17) m[(group + 2) % 4] = _mm_xor_si128(m[(group + 2) % 4], w);
}

template <int... groups>
DRAVLIN_SHA_TARGET inline void EightyRounds(__m128i& abcd, __m128i& e0, __m128i& e1, __m128i* m, const uint8_t* block,
                                            const __m128i& byteOrder, std::integer_sequence<int, groups...>) {
    (FourRounds<groups>(abcd, e0, e1, m, block, byteOrder), ...);
}

DRAVLIN_SHA_TARGET void DigestWithShaInstructions(uint32_t* state, const uint8_t* blocks, size_t count) {
    // Reverses all 16 bytes, which makes the words big-endian and puts the first in the top lane,
    // where the instructions expect it.
    const __m128i byteOrder = _mm_set_epi64x(0x0001020304050607LL, 0x08090a0b0c0d0e0fLL);
    // 0x1B reverses the four words, so that state[0] lies in the top lane; the same shuffle undoes
    // it at the end.
    __m128i abcd = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(state)), 0x1B);
    __m128i e0 = _mm_set_epi32(static_cast<int>(state[4]), 0, 0, 0);
    for (; count > 0; --count, blocks += 64) {
        const __m128i abcdBefore = abcd;
        const __m128i eBefore = e0;
        __m128i e1 = _mm_setzero_si128();
        __m128i m[4] = {};
        EightyRounds(abcd, e0, e1, m, blocks, byteOrder, std::make_integer_sequence<int, 20>{});
        // The last group left the state's e in e0's place, to be added like the rest.
        e0 = _mm_sha1nexte_epu32(e0, eBefore);
        abcd = _mm_add_epi32(abcd, abcdBefore);
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(state), _mm_shuffle_epi32(abcd, 0x1B));
    state[4] = static_cast<uint32_t>(_mm_extract_epi32(e0, 3));
}
#endif

}  // namespace

bool Sha1::HasShaInstructions() {
#ifdef DRAVLIN_SHA1_X86
    // CPUID: SSSE3 and SSE4.1 in leaf 1 (ECX bits 9 and 19), SHA in leaf 7 (EBX bit 29).
    static const bool has = [] {
        unsigned a = 0, b = 0, c = 0, d = 0;
        if (__get_cpuid(1, &a, &b, &c, &d) == 0 || (c & (1u << 9)) == 0 || (c & (1u << 19)) == 0) return false;
        return __get_cpuid_count(7, 0, &a, &b, &c, &d) != 0 && (b & (1u << 29)) != 0;
    }();
    return has;
#else
    return false;
#endif
}

Sha1::Sha1(Blocks blocks) {
#ifdef DRAVLIN_SHA1_X86
    if (blocks == Blocks::kFastest && HasShaInstructions()) return;
#else
    (void)blocks;
#endif
    glib_ = g_checksum_new(G_CHECKSUM_SHA1);
}

Sha1::~Sha1() {
    if (glib_ != nullptr) g_checksum_free(glib_);
}

void Sha1::Update(std::string_view bytes) {
    if (glib_ != nullptr) {
        g_checksum_update(glib_, reinterpret_cast<const guchar*>(bytes.data()), static_cast<gssize>(bytes.size()));
        return;
    }
#ifdef DRAVLIN_SHA1_X86
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
    size_t size = bytes.size();
    length_ += size;
    if (pendingLength_ > 0) {
        // With 60 bytes pending and 100 given, 4 complete the block, the next 64 are digested in
        // place and 32 are left pending.
        const size_t take = std::min(size, sizeof pending_ - pendingLength_);
        std::memcpy(pending_ + pendingLength_, data, take);
        pendingLength_ += take;
        data += take;
        size -= take;
        if (pendingLength_ < sizeof pending_) return;
        DigestWithShaInstructions(state_, pending_, 1);
        pendingLength_ = 0;
    }
    DigestWithShaInstructions(state_, data, size / 64);
    data += size / 64 * 64;
    size %= 64;
    std::memcpy(pending_, data, size);
    pendingLength_ = size;
#endif
}

std::array<uint8_t, 20> Sha1::Final() {
    std::array<uint8_t, 20> digest{};
    if (glib_ != nullptr) {
        gsize length = digest.size();
        g_checksum_get_digest(glib_, digest.data(), &length);
        return digest;
    }
    // A 1 bit, zeros to 56 bytes into a block, and the length in bits, big-endian.
    const uint64_t bits = length_ * 8;
    uint8_t tail[72] = {0x80};
    // The padding and the 8 length bytes end exactly on a block: 55 pending bytes take 1 byte of
    // padding, while 56 take 64 and run into a second block, filling all 72 bytes of tail.
    const size_t padding = (pendingLength_ < 56 ? 56 : 120) - pendingLength_;
    for (int i = 0; i < 8; ++i) tail[padding + static_cast<size_t>(i)] = static_cast<uint8_t>(bits >> (56 - 8 * i));
    Update(std::string_view(reinterpret_cast<const char*>(tail), padding + 8));
    for (size_t i = 0; i < 20; ++i) digest[i] = static_cast<uint8_t>(state_[i / 4] >> (24 - 8 * (i % 4)));
    return digest;
}

}  // namespace dravlin::mail
