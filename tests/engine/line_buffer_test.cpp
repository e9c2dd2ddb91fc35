/*
 * Checks the formatting parts of LineBuffer by writing them through a DosTextWriter into a
 * temporary file and comparing the bytes read back. Numbers and padded text are held against what
 * snprintf makes of the matching conversion, so the C library supplies the expected values. A
 * second test chains parts past the buffer's size to show that nothing is lost or reordered.
 */
#include "engine/line_buffer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/support/engine_run.h"

namespace dravlin::engine {
namespace {

// What a LineBuffer writes, through a real output stream.
template <typename Build>
std::string Built(Build build) {
    test::TempDir dir;
    platform::DosTextWriter output;
    EXPECT_TRUE(output.Open(dir.File("out"), false));
    {
        // The inner scope destroys the LineBuffer before the stream closes. No flush is called
        // here, so text still held must be out by then.
        LineBuffer line(output);
        build(line);
    }
    output.Close();
    return test::ReadFile(dir.File("out"));
}

// snprintf returns the untruncated length, so a result has to stay below 1200 characters; the
// longest here has 255.
template <typename... Args>
std::string Printed(const char* format, Args... args) {
    char text[1200];
    const int length = std::snprintf(text, sizeof text, format, args...);
    return std::string(text, static_cast<size_t>(length));
}

// Every part gives exactly what its printf conversion gives, at the edges of its width.
TEST(LineBuffer, PartsAreThoseOfTheirPrintfConversions) {
    // Widths are minimums: 100 with width 2 stays "100", and 65535 as hex with width 2 gives
    // "FFFF".
    for (const unsigned long value : {0ul, 1ul, 9ul, 10ul, 99ul, 100ul, 255ul, 1970ul, 65535ul, 4294967295ul}) {
        EXPECT_EQ(Built([&](LineBuffer& l) { l.Decimal(value); }), Printed("%lu", value));
        EXPECT_EQ(Built([&](LineBuffer& l) { l.Decimal(value, 2); }), Printed("%02lu", value));
        EXPECT_EQ(Built([&](LineBuffer& l) { l.RightAligned(value, 3); }), Printed("%3lu", value));
        EXPECT_EQ(Built([&](LineBuffer& l) { l.Hex(value, 2); }), Printed("%02lX", value));
        EXPECT_EQ(Built([&](LineBuffer& l) { l.Hex(value, 4); }), Printed("%04lX", value));
        EXPECT_EQ(Built([&](LineBuffer& l) { l.Hex(value, 8); }), Printed("%08lX", value));
    }
    // The lengths sit on and around the widths 11, 26 and 40. Longer text is kept whole, without
    // padding.
    for (const size_t length : {0u, 1u, 10u, 11u, 12u, 25u, 26u, 27u, 40u, 255u}) {
        const std::string text(length, 'n');
        EXPECT_EQ(Built([&](LineBuffer& l) { l.LeftAligned(text, 11); }), Printed("%-11s", text.c_str()));
        EXPECT_EQ(Built([&](LineBuffer& l) { l.LeftAligned(text, 26); }), Printed("%-26s", text.c_str()));
        EXPECT_EQ(Built([&](LineBuffer& l) { l.LeftAligned(text, 40); }), Printed("%-40s", text.c_str()));
    }
}

// Lines longer than the buffer come out whole, in order, each '\n' as CR LF.
TEST(LineBuffer, LongLinesComeOutWholeAndInOrder) {
    const std::string long1(700, 'a'), long2(300, 'b');
    const std::string written = Built(
        [&](LineBuffer& l) { l.Text("start ").Text(long1).LeftAligned("x", 20).Text(long2).Decimal(42).Text("\n"); });
    EXPECT_EQ(written, test::Dos("start " + long1 + "x" + std::string(19, ' ') + long2 + "42\n"));
}

}  // namespace
}  // namespace dravlin::engine
