/*
 * Pins the output of AppendQuotedPrintable in two ways. A table of short texts with hand-written
 * results fixes the rules for escapes and line breaks. Then random texts go through both this
 * encoder and GMime's, and the two results must agree byte for byte.
 */
#include "mail/quoted_printable.h"

#include <gmime/gmime.h>
#include <gtest/gtest.h>

#include <random>
#include <string>

namespace dravlin::mail {
namespace {

// The string already holds four characters, so an encoder that counted them towards the first line
// would break it too early and fail the long-line cases.
std::string Encoded(std::string_view text) {
    std::string out = "head";
    AppendQuotedPrintable(out, text);
    return out.substr(4);
}

TEST(QuotedPrintable, LinesAndBytesAsTheLayoutSays) {
    struct Case {
        const char* name;
        std::string text;
        std::string encoded;
    };
    // With the "a" that follows it in the table this makes 75 characters, and the "=" of the soft
    // break is the 76th.
    const std::string x74(74, 'x');
    const Case cases[] = {
        {"empty", "", ""},
        {"plain ASCII as it is", "Hello, world!\n", "Hello, world!\n"},
        {"8-bit bytes and '=' as =XX", "caf\xC3\xA9 = 1\n", "caf=C3=A9 =3D 1\n"},
        {"a blank that ends a line", "end \nnext\t\n", "end=20\nnext=09\n"},
        {"a blank that ends the text, with a soft break", "end ", "end=20=\n"},
        {"blanks inside a line as they are", "a  b\tc", "a  b\tc"},
        {"a long line broken after 75 characters", x74 + "abc\n", x74 + "a=\nbc\n"},
        {"an escape that would pass the line's end goes on the next", std::string(73, 'x') + "\xC3\xA9",
         std::string(73, 'x') + "=\n=C3=A9"},
        {"controls and NUL", std::string("a\x01\x7F\0b", 5), "a=01=7F=00b"},
        // Only LF ends a line: a CR is a character of the text wherever it stands.
        {"a CR as =0D, before an LF and at the end too", "a\rb\r\n\r", "a=0Db=0D\n=0D"},
        {"a blank before a CR is inside the line", "end \r\n", "end =0D\n"},
        {"CRs count on the line", std::string(73, 'x') + "\r\r", std::string(73, 'x') + "=\n=0D=0D"},
    };
    for (const Case& c : cases) EXPECT_EQ(Encoded(c.text), c.encoded) << c.name;
}

// GMime's encoder as its streams use it, a block of 4096 bytes at a time.
std::string GMimeEncoded(const std::string& text) {
    // An escaped byte takes three characters and a soft break two more per line, about 3.08 per
    // byte at worst, so four per byte is enough.
    std::string out(text.size() * 4 + 8192, '\0');
    auto* to = reinterpret_cast<unsigned char*>(out.data());
    const auto* from = reinterpret_cast<const unsigned char*>(text.data());
    // GMime's starting state for this encoding. Both variables pass from call to call, so a line
    // that crosses a block boundary keeps its length.
    int state = -1;
    guint32 save = 0;
    size_t written = 0;
    size_t at = 0;
    // The comparison is strict so that the closing call gets the last block even when it is full:
    // 4096 bytes make no step, 5000 make one step and leave 904.
    for (; at + 4096 < text.size(); at += 4096) {
        written += g_mime_encoding_quoted_encode_step(from + at, 4096, to + written, &state, &save);
    }
    written += g_mime_encoding_quoted_encode_close(from + at, text.size() - at, to + written, &state, &save);
    out.resize(written);
    return out;
}

TEST(QuotedPrintable, GivesGMimesBytesForAnyText) {
    g_mime_init();
    const std::string pieces[] = {
        "a", "b", " ",    "\t",   "\n",   "\xC3\xA9",          "=", std::string(20, 'x'), "  ",
        "!", "~", "\x01", "\x7F", "\xFF", std::string(1, '\0')};
    // The fixed seed gives the same texts on each run, so the index in a failure message is enough
    // to find the text again.
    std::mt19937 random(2045);
    for (int i = 0; i < 20000; ++i) {
        std::string text;
        // The pieces average 2.4 bytes, so 3000 of them make about 7200 bytes and carry GMime's
        // side past its 4096-byte block.
        const size_t count = i % 100 == 0 ? 3000 : random() % 300;
        for (size_t k = 0; k < count; ++k) text += pieces[random() % std::size(pieces)];
        ASSERT_EQ(Encoded(text), GMimeEncoded(text)) << "text " << i;
    }
}

}  // namespace
}  // namespace dravlin::mail
