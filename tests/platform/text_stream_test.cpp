#include "platform/text_stream.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "platform/windows1252.h"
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
// What a text written in pieces of every size from 1 to 37 bytes gives.
std::string WrittenInPieces(bool utf8, const std::string& text) {
    TempDir dir;
    DosTextWriter out;
    EXPECT_TRUE(out.Open(dir.File("pieces.txt"), false));
    out.SetUtf8(utf8);
    for (size_t at = 0, size = 0; at < text.size(); at += size) {
        size = std::min(text.size() - at, size % 37 + 1);
        out.Write(std::string_view(text).substr(at, size));
    }
    EXPECT_TRUE(out.Close());
    return ReadFile(dir.File("pieces.txt"));
}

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
    EXPECT_TRUE(WrittenInPieces(false, text) == expected);
}

// In UTF-8, characters from 0x80 up of every length, and line feeds, anywhere in the blocks that
// are copied at once, in runs and alone, over texts that fill the output buffer several times.
TEST(DosTextWriter, Utf8CharactersAndLineFeedsWhereverTheyFall) {
    std::string text, expected;
    uint32_t state = 11;
    for (size_t i = 0; i < 500000; ++i) {
        state = state * 1103515245u + 12345u;
        const uint32_t pick = (state >> 16) % 16;
        const char c = pick < 3   ? '\n'
                       : pick < 7 ? static_cast<char>(0x80 + (state >> 20) % 128)
                                  : static_cast<char>('a' + (state >> 20) % 26);
        text.push_back(c);
        if (c == '\n') {
            expected.append("\r\n");
        } else {
            expected += platform::Windows1252ToUtf8(std::string_view(&c, 1));
        }
    }
    text.append(20, '\xE9');
    for (int i = 0; i < 20; ++i) expected.append("\xC3\xA9");
    EXPECT_TRUE(WriteAndRead(true, text) == expected);
    EXPECT_TRUE(WrittenInPieces(true, text) == expected);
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

// With commits ahead each run's output is put in place behind the next run, whose blocks go out
// meanwhile: every output is whole, each outcome is taken in the order of the runs, and a heading
// alone still leaves no file.
TEST(DosTextWriter, CommitsAheadPutEachRunInPlaceBehindTheNext) {
    TempDir dir;
    DosTextWriter out;
    out.SetCommitAhead(true);
    const std::string line = "a line of a message\n";
    const int lines[] = {1, 30000, 2, 0, 40000, 3};  // 0: the heading alone
    for (size_t run = 0; run < std::size(lines); ++run) {
        ASSERT_TRUE(out.Open(dir.File("f" + std::to_string(run)), false));
        out.WriteHeading("heading\n");
        for (int i = 0; i < lines[run]; ++i) out.Write(line);
        ASSERT_TRUE(out.Close()) << run;
        EXPECT_EQ(out.CommitsHanded(), run == 0 ? 1u : 2u);
        if (run == 0) continue;
        const platform::CommitOutcome earlier = out.TakeCommitted();
        EXPECT_TRUE(earlier.written && earlier.placed) << run - 1;
    }
    const platform::CommitOutcome last = out.TakeCommitted();
    EXPECT_TRUE(last.written && last.placed);
    EXPECT_EQ(out.CommitsHanded(), 0u);
    for (size_t run = 0; run < std::size(lines); ++run) {
        const std::string path = dir.File("f" + std::to_string(run));
        if (lines[run] == 0) {
            EXPECT_FALSE(std::filesystem::exists(path));
            continue;
        }
        std::string expected = "heading\r\n";
        for (int i = 0; i < lines[run]; ++i) expected += "a line of a message\r\n";
        EXPECT_TRUE(ReadFile(path) == expected) << run;
    }
}

// An output that cannot be put in place (its directory went while it was written) is told for
// that run; the run after it, converted meanwhile, keeps nothing, and once the failure is taken
// the next run is put in place again.
TEST(DosTextWriter, ARunAfterOneNotPutInPlaceKeepsNothing) {
    TempDir dir;
    const std::string gone = dir.File("gone");
    std::filesystem::create_directory(gone);
    DosTextWriter out;
    out.SetCommitAhead(true);
    ASSERT_TRUE(out.Open(gone + "/a.txt", false));
    out.Write("a\n");
    std::error_code removed;
    std::filesystem::remove(gone, removed);  // empty while the output has no name yet
    if (removed) GTEST_SKIP() << "the output has a name before it is put in place on this host";
    ASSERT_TRUE(out.Close());
    ASSERT_TRUE(out.Open(dir.File("b.txt"), false));
    out.Write("b\n");
    EXPECT_FALSE(out.Close());
    EXPECT_EQ(out.CommitsHanded(), 1u);
    const platform::CommitOutcome failed = out.TakeCommitted();
    EXPECT_TRUE(failed.written);
    EXPECT_FALSE(failed.placed);
    EXPECT_EQ(failed.error, ENOENT);
    ASSERT_TRUE(out.Open(dir.File("c.txt"), false));
    out.Write("c\n");
    ASSERT_TRUE(out.Close());
    EXPECT_TRUE(out.TakeCommitted().placed);
    EXPECT_FALSE(std::filesystem::exists(dir.File("b.txt")));
    EXPECT_EQ(ReadFile(dir.File("c.txt")), "c\r\n");
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
        left.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(left, std::vector<std::string>{"c.txt"});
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
