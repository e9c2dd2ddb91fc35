/*
 * Checks a text buffer of fixed size and the function that copies text from one such buffer to
 * another while turning line ends into CR LF pairs. The buffer tests cover cutting, clearing and a
 * size of zero. The expansion tests fill a source, run it into a destination and compare the
 * returned length or the resulting text, including at the size limits.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "frontend/shell/line_ends.h"
#include "frontend/shell/wdv_buffer.h"

namespace dravlin::frontend {
namespace {

TEST(WDVBufferTest, AFreshBufferIsEmptyAndTextStaysTerminated) {
    WDVBuffer buffer(kPathBufferSize);
    EXPECT_EQ(buffer.View(), "");
    EXPECT_EQ(buffer.Limit(), 256u);
    for (uint32_t i = 0; i < buffer.Size(); ++i) ASSERT_EQ(buffer.text()[i], '\0');

    buffer.Assign(std::string(300, 'x'));  // cut to the limit
    EXPECT_EQ(buffer.View(), std::string(256, 'x'));
    EXPECT_EQ(buffer.text()[256], '\0');

    buffer.Assign("short");  // nothing of the longer text is left behind
    EXPECT_EQ(buffer.View(), "short");
    // The terminator is at index 5, so a zero at 6 shows that the old text was cleared and not
    // just cut off.
    EXPECT_EQ(buffer.text()[6], '\0');

    // With no room even for a terminator, the buffer still reads as empty and drops what is
    // assigned.
    WDVBuffer none(0);
    EXPECT_EQ(none.View(), "");
    none.Assign("x");
    EXPECT_EQ(none.View(), "");
}

// The extra byte is for the terminator, so the text is never cut. In a call such as *Holding(x),
// the buffer lives until the whole expression is done.
std::unique_ptr<WDVBuffer> Holding(std::string_view text) {
    auto buffer = std::make_unique<WDVBuffer>(static_cast<uint32_t>(text.size() + 1));
    buffer->Assign(text);
    return buffer;
}

TEST(ExpandLineEndsTest, EveryCarriageReturnAndLineFeedBecomesAPair) {
    struct Case {
        const char* source;
        const char* expanded;
    };
    // Each character is expanded by itself, so an existing CR LF becomes two pairs.
    const Case cases[] = {
        {"a\nb", "a\r\nb"},   {"a\r\nb", "a\r\n\r\nb"}, {"a\rb", "a\r\nb"},
        {"\n\n", "\r\n\r\n"}, {"plain", "plain"},       {"", ""},
    };
    for (const Case& c : cases) {
        WDVBuffer destination(kExpandedTextBufferSize);
        const size_t written = ExpandLineEnds(*Holding(c.source), destination);
        EXPECT_EQ(destination.View(), c.expanded);
        EXPECT_EQ(written, std::string_view(c.expanded).size());
    }
}

TEST(ExpandLineEndsTest, StopsOnceTheViewersLimitIsReached) {
    struct Case {
        std::string source;
        size_t written;
    };
    // 40000 line feeds stop after 16383 pairs, which is 32766 characters. After 32765 letters one
    // pair still starts below the limit and ends at 32767; the second line feed is dropped.
    const Case cases[] = {
        {std::string(40000, 'x'), 32766},
        {std::string(40000, '\n'), 32766},
        {std::string(32765, 'x') + "\n\n", 32767},  // a pair may cross the limit by one
        {std::string(32765, 'x'), 32765},
    };
    for (const Case& c : cases) {
        WDVBuffer destination(kExpandedTextBufferSize);
        EXPECT_EQ(ExpandLineEnds(*Holding(c.source), destination), c.written);
        EXPECT_EQ(destination.View().size(), c.written);
    }
}

TEST(ExpandLineEndsTest, ASmallerDestinationTakesWhatFitsAndAStaleOneIsTerminated) {
    // Six bytes hold five characters and the terminator. After "ab" and one pair a single place is
    // left, yet "c" is not put there: copying ends at the pair that did not fit.
    WDVBuffer small(6);
    EXPECT_EQ(ExpandLineEnds(*Holding("ab\n\ncd"), small), 4u);  // a pair that does not fit is left out
    EXPECT_EQ(small.View(), "ab\r\n");

    WDVBuffer used(kExpandedTextBufferSize);
    used.Assign("an older and longer text");
    ExpandLineEnds(*Holding("new"), used);
    EXPECT_EQ(used.View(), "new");
}

TEST(ExpandLineEndsTest, StopsAtTheSourcesTerminator) {
    WDVBuffer source(8);
    // Copied as raw bytes to place a zero in the middle with more text behind it.
    std::memcpy(source.text(), "ab\0cd", 5);
    WDVBuffer destination(kExpandedTextBufferSize);
    EXPECT_EQ(ExpandLineEnds(source, destination), 2u);
    EXPECT_EQ(destination.View(), "ab");
}

}  // namespace
}  // namespace dravlin::frontend
