/*
 * Checks the Sha1 class against known digests and against GLib's checksum, once for each way of
 * processing blocks. Digest hashes a text in a single Update, while the random test also splits it
 * over many; both paths end in Final, whose bytes Hex turns into text for comparing. The last test
 * compares the class's own detection of the processor's SHA instructions with what Linux reports.
 */
#include "mail/sha1.h"

#include <glib.h>
#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <string>

namespace dravlin::mail {
namespace {

// Gives two lower-case digits for each byte, the high half first, so 0xDA becomes "da" as in
// GLib's checksum strings.
std::string Hex(const std::array<uint8_t, 20>& digest) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    for (const uint8_t byte : digest) {
        hex += kDigits[byte >> 4];
        hex += kDigits[byte & 0xF];
    }
    return hex;
}

std::string Digest(std::string_view text, Sha1::Blocks blocks) {
    Sha1 sha(blocks);
    sha.Update(text);
    return Hex(sha.Final());
}

// Both ways must give the same digests, so the tests loop over this list and an error in just one
// of them shows.
constexpr Sha1::Blocks kBothWays[] = {Sha1::Blocks::kFastest, Sha1::Blocks::kGLib};

TEST(Sha1, TheStandardsExamples) {
    struct Case {
        std::string text;
        const char* digest;
    };
    const Case cases[] = {
        {"", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
        {"abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
        {std::string(1000000, 'a'), "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
    };
    for (const Sha1::Blocks blocks : kBothWays) {
        for (const Case& c : cases) EXPECT_EQ(Digest(c.text, blocks), c.digest) << c.text.size() << " bytes";
    }
}

// Every length around the block and padding limits, given whole and in pieces, as GLib's digest.
TEST(Sha1, AnyTextInAnyPiecesAsGLibsDigest) {
    std::mt19937 random(1804);
    // SHA-1 works in blocks of 64 bytes and needs 9 bytes of padding: a rest of 55 bytes still
    // fits its block, while 56 needs one more. Lengths up to 299 pass these limits several times.
    for (size_t length = 0; length < 300; ++length) {
        std::string text(length, '\0');
        for (char& c : text) c = static_cast<char>(random());
        gchar* expected =
            g_compute_checksum_for_data(G_CHECKSUM_SHA1, reinterpret_cast<const guchar*>(text.data()), text.size());
        for (const Sha1::Blocks blocks : kBothWays) {
            EXPECT_EQ(Digest(text, blocks), expected) << length;
            Sha1 pieces(blocks);
            // A piece has 0 to 69 bytes, so empty updates and pieces longer than a block both
            // occur. After an empty piece the position stays and the loop draws again.
            for (size_t at = 0; at < text.size();) {
                const size_t take = std::min<size_t>(random() % 70, text.size() - at);
                pieces.Update(std::string_view(text).substr(at, take));
                at += take;
            }
            EXPECT_EQ(Hex(pieces.Final()), expected) << length << " in pieces";
        }
        // GLib allocated this string for the caller. The checks above are EXPECTs, which let the
        // loop go on to this call even when they fail.
        g_free(expected);
    }
}

// The fast way is taken wherever the processor has the instructions, so that it is the one tested.
TEST(Sha1, UsesTheShaInstructionsWhereTheProcessorHasThem) {
    std::ifstream cpuinfo("/proc/cpuinfo");
    if (!cpuinfo) GTEST_SKIP() << "no /proc/cpuinfo";
    bool flagged = false;
    for (std::string line; std::getline(cpuinfo, line) && !flagged;) {
        // The added blank lets the flag be found at the end of the line too, and the blanks around
        // the name keep longer flag names from matching.
        flagged = line.starts_with("flags") && (line + " ").find(" sha_ni ") != std::string::npos;
    }
    EXPECT_EQ(Sha1::HasShaInstructions(), flagged);
}

}  // namespace
}  // namespace dravlin::mail
