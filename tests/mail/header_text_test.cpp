/*
 * Checks how text is made fit for a mail header: control characters are flattened to blanks, and
 * encoded words are split by hand, then decoded with GMime to prove the round trip.
 */
#include "mail/header_text.h"

#include <gmime/gmime.h>
#include <gtest/gtest.h>

namespace dravlin::mail {
namespace {

TEST(HeaderText, ControlCharactersBecomeOneBlankAndTheEndsAreTrimmed) {
    struct Case {
        // A std::string, since one case holds a NUL byte that a plain C string would end at.
        std::string text;
        const char* header;
    };
    // Only runs of controls collapse; ordinary spaces stay, so "a \r\n b" keeps its two and gains
    // one, giving three.
    const Case cases[] = {
        {"a\r\nb", "a b"},
        {"a\r\n\r\nb", "a b"},
        {"a\nb\rc", "a b c"},
        {"a\tb", "a b"},
        {std::string("a\0b", 3), "a b"},
        {"a\x1B[31mb", "a [31mb"},
        {"a\x7F" "b", "a b"},
        {"a\xC2\x81\xC2\x9D" "b", "a b"},  // C1 controls in UTF-8
        {"a\xC2\x85" "b", "a b"},          // NEL
        {"caf\xC3\xA9 \xC2\xA0" "x", "caf\xC3\xA9 \xC2\xA0" "x"},  // no-break space is text
        {"a  b", "a  b"},
        {"a \r\n b", "a   b"},
        {"\r\n\tlead and trail \t\r\n", "lead and trail"},
        {"\r\n", ""},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(HeaderText(c.text), c.header) << c.text;
}

TEST(HeaderText, EncodedWordsDecodeToTheTextAndStayShort) {
    g_mime_init();
    std::string euros;
    for (int i = 0; i < 40; ++i) euros += "\xE2\x82\xAC";
    for (const std::string& text : {std::string("=?utf-8?q?abc?="), std::string("a"), euros,
                                    std::string(200, 'x') + " =?" + euros}) {
        const std::string words = EncodedWords(text);
        for (size_t start = 0, end; start < words.size(); start = end + 1) {
            // For the last word find gives npos, which min turns into the size, so the next start
            // lies past the end and the loop stops.
            end = std::min(words.find(' ', start), words.size());
            // Prefix and closing "?=" take 12 of the 52 characters, leaving 40: at most four euro
            // signs at nine each (=E2=82=AC).
            EXPECT_LE(end - start, 52u);
            EXPECT_EQ(words.substr(start, 10), "=?UTF-8?Q?");
        }
        // Decoding drops the blanks between adjacent encoded words, so the separators must not
        // show up in the result.
        char* decoded = g_mime_utils_header_decode_text(nullptr, words.c_str());
        EXPECT_EQ(decoded, text);
        g_free(decoded);
    }
    EXPECT_TRUE(LooksEncoded("x =?y"));
    EXPECT_FALSE(LooksEncoded("x = ?y"));
}

}  // namespace
}  // namespace dravlin::mail
