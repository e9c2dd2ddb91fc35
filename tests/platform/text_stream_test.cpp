#include "platform/text_stream.h"

#include <gtest/gtest.h>

#include "tests/support/engine_run.h"
#include "tools/fixtures/cim_writer.h"

namespace dravlin::test {
namespace {

using platform::DosTextWriter;

std::string WriteAndRead(bool utf8, std::string_view text, std::string_view verbatim = {}) {
    TempDir dir;
    DosTextWriter out;
    EXPECT_TRUE(out.Open(dir.File("t.txt"), false));
    out.SetUtf8(utf8);
    out.Write(text);
    out.WriteVerbatim(verbatim);
    const uint64_t counted = out.Length();
    EXPECT_TRUE(out.Close());
    const std::string written = ReadFile(dir.File("t.txt"));
    EXPECT_EQ(written.size(), counted);
    return written;
}

TEST(DosTextWriter, WritesEachLineFeedAsCrLf) {
    EXPECT_EQ(WriteAndRead(false, "a\nb\n\nc\r"), "a\r\nb\r\n\r\nc\r");
}

// Line feeds anywhere in the blocks that are copied at once, runs of them, and texts that fill
// the output buffer several times over, written in one piece and in pieces of every size.
TEST(DosTextWriter, EveryLineFeedBecomesCrLfWhereverItFalls) {
    std::string text, expected;
    uint32_t state = 7;
    for (size_t i = 0; i < 700000; ++i) {
        state = state * 1103515245u + 12345u;
        const char c = (state >> 16) % 5 == 0 ? '\n' : static_cast<char>('a' + (state >> 20) % 26);
        text.push_back(c);
        if (c == '\n') expected.push_back('\r');
        expected.push_back(c);
    }
    text.append(40, '\n');
    for (int i = 0; i < 40; ++i) expected.append("\r\n");
    EXPECT_TRUE(WriteAndRead(false, text) == expected);

    TempDir dir;
    DosTextWriter out;
    ASSERT_TRUE(out.Open(dir.File("pieces.txt"), false));
    for (size_t at = 0, size = 0; at < text.size(); at += size) {
        size = std::min(text.size() - at, size % 37 + 1);
        out.Write(std::string_view(text).substr(at, size));
    }
    EXPECT_TRUE(out.Close());
    EXPECT_TRUE(ReadFile(dir.File("pieces.txt")) == expected);
}

// Full blocks of a replaced destination go out behind the conversion: a run discarded with
// blocks out leaves the destination as it was, and the next run of the same writer (an engine
// converts many) is whole, appended or replacing.
TEST(DosTextWriter, BlocksWrittenBehindTheRunKeepNothingOfADiscardedRun) {
    TempDir dir;
    const std::string path = dir.File("out.txt");
    CimWriter().Bytes("earlier\r\n").WriteTo(path);
    const std::string line = "a line of a message that fills block after block\n";
    DosTextWriter out;
    ASSERT_TRUE(out.Open(path, false));
    for (int i = 0; i < 40000; ++i) out.Write(line);
    out.Discard();
    EXPECT_EQ(ReadFile(path), "earlier\r\n");

    std::string expected;
    for (const bool append : {false, true}) {
        ASSERT_TRUE(out.Open(path, append));
        for (int i = 0; i < 20000; ++i) out.Write(line);
        EXPECT_FALSE(out.Failed());
        ASSERT_TRUE(out.Close());
        std::string run;
        for (int i = 0; i < 20000; ++i) run += "a line of a message that fills block after block\r\n";
        expected = append ? expected + run : run;
        EXPECT_TRUE(ReadFile(path) == expected) << (append ? "appended" : "replaced");
    }
}

TEST(DosTextWriter, AnsiBytesPassUnchangedWithoutUtf8) {
    EXPECT_EQ(WriteAndRead(false, "caf\xE9 \x80\x81"), "caf\xE9 \x80\x81");
}

TEST(DosTextWriter, Utf8TranscodesWindows1252) {
    struct Case {
        const char* ansi;
        const char* utf8;
    };
    const Case cases[] = {
        {"\xE9", "\xC3\xA9"},      // e acute, Latin-1 range
        {"\xA0", "\xC2\xA0"},      // no-break space, the first of A0..FF
        {"\xFF", "\xC3\xBF"},      // y diaeresis, the last
        {"\x80", "\xE2\x82\xAC"},  // euro sign
        {"\x99", "\xE2\x84\xA2"},  // trade mark
        {"\x9F", "\xC5\xB8"},      // Y diaeresis
        {"\x83", "\xC6\x92"},      // f hook
        {"\x81", "\xC2\x81"},      // undefined: the C1 control of the same number
        {"\x8D\x8F\x90\x9D", "\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D"},
        {"a\n\x93q\x94\n", "a\r\n\xE2\x80\x9Cq\xE2\x80\x9D\r\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(WriteAndRead(true, c.ansi), c.utf8) << c.ansi;
}

TEST(DosTextWriter, VerbatimBytesAreNeverTranscoded) {
    EXPECT_EQ(WriteAndRead(true, "\xE9", "/m\xE9l/x\n"), "\xC3\xA9/m\xE9l/x\r\n");
}

TEST(DosTextWriter, AppendingCountsTheExistingLength) {
    TempDir dir;
    {
        DosTextWriter out;
        ASSERT_TRUE(out.Open(dir.File("t.txt"), false));
        out.Write("12345\n");
        ASSERT_TRUE(out.Close());
    }
    DosTextWriter out;
    ASSERT_TRUE(out.Open(dir.File("t.txt"), true));
    EXPECT_EQ(out.Length(), 7u);
    out.Write("x");
    EXPECT_EQ(out.Length(), 8u);
    EXPECT_TRUE(out.Close());
    EXPECT_EQ(ReadFile(dir.File("t.txt")), "12345\r\nx");
}

TEST(DosTextWriter, DirectoryCannotBeOpened) {
    TempDir dir;
    DosTextWriter out;
    EXPECT_FALSE(out.Open(dir.Path(), false));
}

}  // namespace
}  // namespace dravlin::test
