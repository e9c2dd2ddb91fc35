/*
 * Checks the readers of message file records: the type probe, length-prefixed strings, the common
 * header, text blocks, bodies, sized records and the conversion from ANSI to OEM characters. Input
 * is built byte by byte with CimWriter, written to a temporary file and read back through an
 * InputFile. Besides the values, many cases check the file position or a marker byte behind the
 * record, because the next reader starts where the last one stopped. Short input is treated
 * differently by kind: strings and headers fail, while blocks and bodies accept the bytes that are
 * there.
 */
#include "engine/cim_records.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <future>
#include <map>

#include "dravlinw.h"
#include "tests/support/engine_run.h"
#include "tools/fixtures/cim_writer.h"

namespace dravlin::engine {
namespace {

using test::CimWriter;
using test::CommonHeaderFields;
using test::TempDir;

// An input file holding the given bytes, open for reading.
class Fixture {
public:
    explicit Fixture(const CimWriter& bytes) {
        bytes.WriteTo(dir_.File("f"));
        // An EXPECT, because the ASSERT macros return from the function and cannot be used in a
        // constructor. The file must be written in full before it is opened here.
        EXPECT_TRUE(in.Open(dir_.File("f")));
    }
    InputFile in;

private:
    TempDir dir_;
};

// ProbeType

TEST(ProbeType, RecognisesTheSignatureAndReturnsTheTypeByte) {
    TempDir dir;
    struct Case {
        const char* name;
        std::string bytes;
        uint8_t expected;
    };
    // The probe needs 10 bytes: the 6 of the signature, 3 that may hold any value, and the type.
    // The lengths are given explicitly because a string built from the literal alone would end at
    // its first zero.
    const Case cases[] = {
        {"article", std::string("VIS000\0\0\0\x05", 10), 5},
        {"type 4", std::string("VIS000\0\0\0\x04", 10), 4},
        {"type byte kept whatever it is", std::string("VIS000\x7\x8\x9\xAA", 10), 0xAA},
        {"ten bytes of VIS001", std::string("VIS001\0\0\0\x05", 10), FILE_TYPE_INVALID},
        {"lower-case signature", std::string("vis000\0\0\0\x05", 10), FILE_TYPE_INVALID},
        {"nine bytes", std::string("VIS000\0\0\0", 9), FILE_TYPE_INVALID},
        {"empty", std::string(), FILE_TYPE_INVALID},
        {"text file", std::string("Hello, world\r\n"), FILE_TYPE_INVALID},
    };
    for (const Case& c : cases) {
        CimWriter().Bytes(c.bytes).WriteTo(dir.File(c.name));
        EXPECT_EQ(ProbeType(dir.File(c.name)), c.expected) << c.name;
    }
    // A file that cannot be opened has its own result, apart from one that opens but is not a
    // message.
    EXPECT_EQ(ProbeType(dir.File("missing")), FILE_TYPE_UNREADABLE);
}

// The driver probes the file it then converts: the probe leaves it at its start, however
// short it is.
TEST(ProbeType, AnOpenFileIsLeftAtItsStart) {
    TempDir dir;
    // The literal is split after \x02 because the b of "body" is a hexadecimal digit and would
    // become part of the escape.
    const std::string files[] = {std::string("VIS000\0\0\0\x02" "body", 14), std::string("VIS0", 4), std::string()};
    for (const std::string& bytes : files) {
        CimWriter().Bytes(bytes).WriteTo(dir.File("f"));
        InputFile in;
        ASSERT_TRUE(in.Open(dir.File("f")));
        EXPECT_EQ(ProbeType(in), bytes.size() >= 10 ? 2 : FILE_TYPE_INVALID);
        EXPECT_EQ(in.Position(), 0);
        // Asks for one byte more than the file holds, so the count returned shows both that
        // reading begins at the first byte and that it stops at the end.
        std::string again(bytes.size() + 1, '\0');
        EXPECT_EQ(in.Read(again.data(), again.size()), bytes.size());
        EXPECT_EQ(again.substr(0, bytes.size()), bytes);
    }
}

TEST(ProbeType, DirectoriesAndFifosAreUnreadableWithoutBlocking) {
    TempDir dir;
    ASSERT_TRUE(std::filesystem::create_directory(dir.File("sub")));
    EXPECT_EQ(ProbeType(dir.File("sub")), FILE_TYPE_UNREADABLE);
#ifndef _WIN32  // FIFOs are POSIX
    const std::string fifo = dir.File("pipe");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // The async policy forces a second thread. A deferred call would not start until get, so the
    // wait could not tell whether the probe blocks.
    auto probe = std::async(std::launch::async, [&] { return ProbeType(fifo); });
    if (probe.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
        ADD_FAILURE() << "the probe of a FIFO blocks";
        // A writer lets the blocked open return, so the test ends.
        const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0) ::close(fd);
    }
    // Waits for the probe to finish, so the thread is done with the path before the FIFO's
    // directory goes away.
    EXPECT_EQ(probe.get(), FILE_TYPE_UNREADABLE);
#endif
}

// CimString

TEST(ReadCimString, EmptyStringConsumesOneByte) {
    Fixture f(CimWriter().String("").U8('x'));
    CimString s;
    // Old contents that the read must replace: an empty string has to set the length and write the
    // terminator, not just return early.
    s.length = 9;
    std::strcpy(s.text, "stale");
    ASSERT_TRUE(ReadCimString(s, f.in, false));
    EXPECT_EQ(s.length, 0);
    EXPECT_STREQ(s.text, "");
    // The empty string is its length byte alone; the x after it stays unread.
    EXPECT_EQ(f.in.Position(), 1);
}

TEST(ReadCimString, ReadsLengthAndTextAndTerminatesIt) {
    // 255 is the most a length byte can express, so text needs room for 256 characters with the
    // zero. The shorter string is then read into the same object, where a missing terminator would
    // leave the rest of the z's visible.
    Fixture f(CimWriter().String(std::string(255, 'z')).String("ab"));
    CimString s;
    ASSERT_TRUE(ReadCimString(s, f.in, false));
    EXPECT_EQ(s.length, 255);
    EXPECT_EQ(std::string(s.text), std::string(255, 'z'));
    ASSERT_TRUE(ReadCimString(s, f.in, false));
    EXPECT_STREQ(s.text, "ab");
    EXPECT_FALSE(ReadCimString(s, f.in, false)) << "no length byte left";
}

TEST(ReadCimString, ALengthBeyondTheEndOfTheFileIsAShortRead) {
    // The length promises 5 bytes and 3 follow. This is a failure, where ReadCimBlock would return
    // the shorter text.
    Fixture f(CimWriter().U8(5).Bytes("abc"));
    CimString s;
    EXPECT_FALSE(ReadCimString(s, f.in, false));
}

TEST(ReadCimString, ConvertsToOemOnlyWhenAsked) {
    // The byte 0x80 has no OEM replacement and becomes an underscore. The second string is read
    // without conversion and keeps its ANSI byte.
    Fixture f(CimWriter().String("Caf\xE9 \xFC\x80").String("Caf\xE9"));
    CimString s;
    ASSERT_TRUE(ReadCimString(s, f.in, true));
    EXPECT_STREQ(s.text, "Caf\x82 \x81_");
    ASSERT_TRUE(ReadCimString(s, f.in, false));
    EXPECT_STREQ(s.text, "Caf\xE9");
}

// CommonHeader

CommonHeaderFields Header() {
    // Most fields get a value of their own, so two fields read in the wrong order would show. The
    // presentation word sets the top bit as well as a size of 16.
    CommonHeaderFields h;
    h.unknownByte = 0x11;
    h.unknownWord = 0x2233;
    h.fileType = 5;
    h.created = test::Date(1995, 12, 31, 23, 59, 58);
    h.received = test::Date(2001, 1, 2, 3, 4, 5);
    h.presentation = 0x80000010u;
    h.subject = "Subject \xE9";
    h.creatorName = "Name";
    h.creatorAddress = "Address";
    h.serviceName = "SERVICE";
    return h;
}

TEST(ReadCommonHeader, ReadsEveryFieldInFileOrder) {
    Fixture f(CimWriter().CommonHeader(Header()).U8(0x77));
    CommonHeader h;
    ASSERT_TRUE(ReadCommonHeader(h, f.in, true));
    // The signature parts are compared by an explicit length of 3, without counting on a
    // terminator.
    EXPECT_EQ(std::string(h.signature1, 3), "VIS");
    EXPECT_EQ(std::string(h.signature2, 3), "000");
    EXPECT_EQ(h.unknownByte, 0x11);
    EXPECT_EQ(h.unknownWord, 0x2233);
    EXPECT_EQ(h.fileType, 5);
    EXPECT_EQ(h.creationDate.day, 31);
    EXPECT_EQ(h.creationDate.month, 12);
    // Years are stored as an offset from 1970: 1995 gives 25, and 2001 gives 31 below.
    EXPECT_EQ(h.creationDate.years, 25);
    EXPECT_EQ(h.creationDate.hours, 23);
    EXPECT_EQ(h.creationDate.minutes, 59);
    EXPECT_EQ(h.creationDate.seconds, 58);
    EXPECT_EQ(h.receiptDate.years, 31);
    EXPECT_EQ(h.receiptDate.seconds, 5);
    EXPECT_EQ(h.PresentationSize(), 16u);
    EXPECT_EQ(h.NotReadBit(), 1);
    EXPECT_STREQ(h.subject.text, "Subject \x82") << "the strings are converted";
    EXPECT_STREQ(h.creatorName.text, "Name");
    EXPECT_STREQ(h.creatorAddress.text, "Address");
    EXPECT_STREQ(h.serviceName.text, "SERVICE");
    // The marker byte behind the header must be the next one read, so the header took neither too
    // much nor too little.
    uint8_t next = 0;
    ASSERT_TRUE(ReadU8(f.in, next));
    EXPECT_EQ(next, 0x77);
}

TEST(ReadCommonHeader, WithEmptyStringsIsThirtyBytes) {
    CommonHeaderFields fields;
    fields.fileType = 6;
    Fixture f(CimWriter().CommonHeader(fields).U8(0x42));
    CommonHeader h;
    ASSERT_TRUE(ReadCommonHeader(h, f.in, false));
    // The smallest header: 10 bytes up to and including the type, two dates of 6 bytes, the
    // presentation word of 4, and one length byte for each of the 4 empty strings, 10 + 12 + 4 + 4
    // = 30.
    EXPECT_EQ(f.in.Position(), 30);
    EXPECT_STREQ(h.serviceName.text, "");
    uint8_t next = 0;
    ASSERT_TRUE(ReadU8(f.in, next));
    EXPECT_EQ(next, 0x42);
}

TEST(ReadCommonHeader, ATruncationAnywhereFails) {
    const CimWriter whole = CimWriter().CommonHeader(Header());
    // Tries each length from nothing to one byte short, so a cut inside any field is covered. The
    // writer is copied for each round because Truncate shortens the one it is called on.
    for (size_t length = 0; length < whole.Size(); ++length) {
        Fixture f(CimWriter(whole).Truncate(length));
        CommonHeader h;
        EXPECT_FALSE(ReadCommonHeader(h, f.in, false)) << "cut at " << length;
    }
    Fixture f(whole);
    CommonHeader h;
    EXPECT_TRUE(ReadCommonHeader(h, f.in, false));
}

// One 32-bit word carries both values: the top bit is the not-read flag and the lower 31 bits are
// the size. So 0x80000010 gives size 16 with the flag set, and 0x80000000 gives size 0 with it.
TEST(CommonHeader, PresentationSizeAndNotReadBit) {
    struct Case {
        uint32_t word, size;
        int notRead;
    };
    for (const Case c :
         {Case{0x80000010u, 16, 1}, Case{16, 16, 0}, Case{0x7FFFFFFFu, 0x7FFFFFFFu, 0}, Case{0x80000000u, 0, 1}}) {
        CommonHeader h;
        h.presentation = c.word;
        EXPECT_EQ(h.PresentationSize(), c.size) << std::hex << c.word;
        EXPECT_EQ(h.NotReadBit(), c.notRead) << std::hex << c.word;
    }
}

// AnsiToOemTable

TEST(AnsiToOemTable, HoldsTheFiftyFiveReplacementsAndUnderscoresElsewhere) {
    const std::map<int, int> replacements = {
        {0x83, 0x9F}, {0xA1, 0xAD}, {0xA2, 0x9B}, {0xA3, 0x9C}, {0xA5, 0x9D}, {0xA7, 0x15}, {0xAB, 0xAE}, {0xAC, 0xAA},
        {0xB0, 0xF8}, {0xB1, 0xF1}, {0xB2, 0xFD}, {0xB5, 0xE6}, {0xB6, 0xE3}, {0xBB, 0xAF}, {0xBC, 0xAC}, {0xBD, 0xAB},
        {0xBF, 0xA8}, {0xC4, 0x8E}, {0xC5, 0x8F}, {0xC6, 0x92}, {0xC7, 0x80}, {0xC9, 0x90}, {0xD1, 0xA5}, {0xD6, 0x99},
        {0xDC, 0x9A}, {0xDF, 0xE1}, {0xE0, 0x85}, {0xE1, 0xA0}, {0xE2, 0x83}, {0xE3, 0xB6}, {0xE4, 0x84}, {0xE5, 0x86},
        {0xE6, 0x91}, {0xE7, 0x87}, {0xE8, 0x8A}, {0xE9, 0x82}, {0xEA, 0x88}, {0xEB, 0x89}, {0xEC, 0x8D}, {0xED, 0xA1},
        {0xEE, 0x8C}, {0xEF, 0x8B}, {0xF0, 0xEB}, {0xF1, 0xA4}, {0xF2, 0x95}, {0xF3, 0xA2}, {0xF4, 0x93}, {0xF6, 0x94},
        {0xF7, 0xF6}, {0xF8, 0xED}, {0xF9, 0x97}, {0xFA, 0xA3}, {0xFB, 0x96}, {0xFC, 0x81}, {0xFF, 0x98},
    };
    // A map drops a repeated key silently, so the count guards the list above against an entry
    // given twice.
    ASSERT_EQ(replacements.size(), 55u);
    for (int ansi = 0x80; ansi <= 0xFF; ++ansi) {
        const auto found = replacements.find(ansi);
        // The table starts at 0x80, so 0xE9 is found at index 0x69. The codes without a
        // replacement, 128 - 55 = 73 of them, must hold 0x5F, the underscore.
        EXPECT_EQ(AnsiToOemTable[ansi - 0x80], found == replacements.end() ? 0x5F : found->second) << std::hex << ansi;
    }
}

TEST(ConvertAnsiToOem, ChangesOnlyBytesFromEightyOnUpToTheTerminator) {
    char text[] = "\xE9\xFC\x80\x99";
    ConvertAnsiToOem(text);
    EXPECT_STREQ(text, "\x82\x81__");

    std::string ascii;
    // Starts at 1 because a zero would end the text before the other characters were reached.
    for (int c = 1; c < 0x80; ++c) ascii.push_back(static_cast<char>(c));
    std::string converted = ascii;
    ConvertAnsiToOem(converted.data());
    EXPECT_EQ(converted, ascii);

    char afterTerminator[] = "a\0\xE9";
    ConvertAnsiToOem(afterTerminator);
    EXPECT_EQ(afterTerminator[2], '\xE9');
}

// Texts are passed over many characters at a time: an accented character converts wherever it
// lies among runs of ASCII, and the bytes after the terminator stay, however long the text.
TEST(ConvertAnsiToOem, EveryPositionInLongTexts) {
    for (size_t length = 1; length <= 40; ++length) {
        for (size_t at = 0; at < length; ++at) {
            std::string text(length, 'a');
            text[at] = '\xE9';
            // High bytes right behind the terminator would be changed by a conversion that works
            // in larger steps and does not stop at the zero.
            text += std::string("\0\xE9\xE9", 3);
            ConvertAnsiToOem(text.data());
            std::string expected(length, 'a');
            expected[at] = '\x82';
            EXPECT_EQ(text, expected + std::string("\0\xE9\xE9", 3)) << length << " " << at;
        }
    }
    std::string all;
    for (int round = 0; round < 3; ++round) {
        // One round is 255 bytes, an odd number, so each character falls on a different offset
        // within a group of 2, 4 or 8 bytes in the next round.
        for (int c = 1; c < 0x100; ++c) all.push_back(static_cast<char>(c));
    }
    std::string expected = all;
    // Builds the expected text one byte at a time from the table, so a difference points to the
    // way the text is walked and not to the table's values.
    for (char& c : expected) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x80) c = static_cast<char>(AnsiToOemTable[byte - 0x80]);
    }
    ConvertAnsiToOem(all.data());
    EXPECT_EQ(all, expected);
}

// CimBlock

TEST(ReadCimBlock, ReadsUpToTheMaximumAndRefusesLongerBlocks) {
    // A block is a 32-bit length and its text. The result is the number of bytes read, and 0
    // stands for a refused, an empty and an unreadable block alike, so the caller cannot tell
    // these apart by it.
    struct Case {
        const char* name;
        CimWriter file;
        uint32_t maximum;
        uint32_t expected;
        std::string text;
    };
    const Case cases[] = {
        {"fits", CimWriter().Block("hello"), 10, 5, "hello"},
        {"exactly the maximum", CimWriter().Block("hello"), 5, 5, "hello"},
        {"one more than the maximum", CimWriter().Block("hello!"), 5, 0, ""},
        {"file ends inside the text", CimWriter().U32(20).Bytes("short"), 100, 5, "short"},
        {"empty block", CimWriter().Block(""), 10, 0, ""},
        {"length cut short", CimWriter().U16(5), 10, 0, ""},
        {"nothing at all", CimWriter(), 10, 0, ""},
    };
    for (const Case& c : cases) {
        Fixture f(c.file);
        // The maximum does not count the terminator, so the target has one byte more. Filling it
        // with X makes a missing terminator visible: five characters without one would read as
        // "helloX".
        std::string target(c.maximum + 1, 'X');
        EXPECT_EQ(ReadCimBlock(target.data(), c.maximum, f.in, false), c.expected) << c.name;
        // After a result of 0 the target's contents are not checked, so nothing here promises an
        // empty text.
        if (c.expected != 0) {
            EXPECT_EQ(std::string(target.c_str()), c.text) << c.name;
        }
    }
}

TEST(ReadCimBlock, ARefusedBlockIsNotReadAndConversionIsOptional) {
    Fixture f(CimWriter().Block("toolong").Bytes("tail"));
    char target[8] = "XXXXXXX";
    // The block has 7 characters and the limit is 6. The position stays just behind the 4-byte
    // length, so the refused text is still ahead, and a caller that wants the next record has to
    // skip it.
    EXPECT_EQ(ReadCimBlock(target, 6, f.in, false), 0u);
    EXPECT_EQ(f.in.Position(), 4) << "nothing read after the length";

    Fixture g(CimWriter().Block("caf\xE9").Block("caf\xE9"));
    char text[16];
    ASSERT_EQ(ReadCimBlock(text, 15, g.in, true), 4u);
    EXPECT_STREQ(text, "caf\x82");
    ASSERT_EQ(ReadCimBlock(text, 15, g.in, false), 4u);
    EXPECT_STREQ(text, "caf\xE9");
}

// Body

TEST(ReadBody, ReadsTheGivenSizeOrFailsWith105) {
    struct Case {
        const char* name;
        uint32_t size;
        std::string bytes;
        uint16_t status;
        std::string body;
    };
    // A body of exactly the limit must pass. The larger sizes must be refused from the number
    // alone: "huge" has just 5 bytes in the file and still fails, although a short file is
    // otherwise accepted.
    const std::string largest(kMaxBodyLength, 'b');
    const Case cases[] = {
        {"whole", 5, "hellotail", STATUS_OK, "hello"},
        {"short file reads what is there", 100, "hi", STATUS_OK, "hi"},
        {"size 0 reads nothing", 0, "hello", STATUS_BODY_ERROR, ""},
        {"nothing left in the file", 10, "", STATUS_BODY_ERROR, ""},
        {"the largest body", kMaxBodyLength, largest, STATUS_OK, largest},
        {"65504", 0xFFE0, largest + "bb", STATUS_BODY_ERROR, ""},
        {"huge", 0x7FFFFFFF, "hello", STATUS_BODY_ERROR, ""},
    };
    std::unique_ptr<char[]> buffer(new char[WORK_BUFFER_SIZE]);
    for (const Case& c : cases) {
        Fixture f(CimWriter().Bytes(c.bytes));
        // Fills the buffer anew for each case, so text or a zero left by the case before cannot
        // stand in for a terminator that was not written.
        std::memset(buffer.get(), 'X', WORK_BUFFER_SIZE);
        EXPECT_EQ(ReadBody(buffer.get(), c.size, f.in, false), c.status) << c.name;
        if (c.status == STATUS_OK) {
            EXPECT_EQ(std::string(buffer.get()), c.body) << c.name;
        }
    }
}

TEST(ReadBody, ConvertsWhenAsked) {
    Fixture f(CimWriter().Bytes("na\xEFve\xE9\xE9"));
    char buffer[16];
    // Takes 6 of the 7 bytes. The next read gets the last one without conversion, which shows that
    // the first stopped exactly at its size.
    ASSERT_EQ(ReadBody(buffer, 6, f.in, true), STATUS_OK);
    EXPECT_STREQ(buffer, "na\x8Bve\x82");
    ASSERT_EQ(ReadBody(buffer, 1, f.in, false), STATUS_OK);
    EXPECT_STREQ(buffer, "\xE9");
}

// Sized records: a reader that knows a u16, then an optional u32 and an optional CimString.

struct KnownRecord {
    uint16_t first = 0;
    bool hasSecond = false;
    uint32_t second = 0;
    bool hasThird = false;
    CimString third;
};

bool ReadKnownRecord(InputFile& in, KnownRecord& record) {
    SizedRecord sized;
    if (!sized.Begin(in) || !ReadU16(in, record.first)) return false;
    // HasMore compares the bytes consumed so far with the record's size, so it must be asked right
    // before each optional field and after the one before it was read. A stored answer would be
    // out of date.
    record.hasSecond = sized.HasMore();
    if (record.hasSecond && !ReadU32(in, record.second)) return false;
    record.hasThird = sized.HasMore();
    if (record.hasThird && !ReadCimString(record.third, in, false)) return false;
    // Moves past whatever is left of the record, so the next one can be read from its own size
    // word.
    return sized.Finish();
}

TEST(SizedRecord, SkipsTrailingBytesTheReaderDoesNotKnow) {
    CimWriter file;
    file.BeginRecord().U16(7).U32(8).String("nine").Bytes(std::string(20, '?')).EndRecord();
    file.BeginRecord().U16(10).EndRecord();
    Fixture f(file);

    KnownRecord first;
    ASSERT_TRUE(ReadKnownRecord(f.in, first));
    EXPECT_EQ(first.first, 7);
    EXPECT_EQ(first.second, 8u);
    EXPECT_STREQ(first.third.text, "nine");
    // The size word, the u16, the u32, the string with its length byte and the 20 unknown bytes
    // make 33. The second record can be read only from exactly there.
    EXPECT_EQ(f.in.Position(), 2 + 2 + 4 + 5 + 20);

    KnownRecord second;
    ASSERT_TRUE(ReadKnownRecord(f.in, second));
    EXPECT_EQ(second.first, 10);
    EXPECT_FALSE(second.hasSecond);
    EXPECT_FALSE(second.hasThird);
}

TEST(SizedRecord, ASizeThatEndsBeforeAnOptionalFieldLeavesItAbsent) {
    // The size says only the u16 and the u32 belong to the record; what follows is the next record.
    CimWriter file;
    file.BeginRecord().U16(1).U32(2).EndRecord();
    file.U8(0x99);
    Fixture f(file);

    KnownRecord record;
    ASSERT_TRUE(ReadKnownRecord(f.in, record));
    EXPECT_TRUE(record.hasSecond);
    EXPECT_FALSE(record.hasThird);
    EXPECT_EQ(record.third.length, 0);
    // The size is 6 and does not count its own 2 bytes, so the record ends at 8. Without the check
    // of the size, 0x99 would be taken for the length of the third field.
    EXPECT_EQ(f.in.Position(), 8);
    uint8_t next = 0;
    ASSERT_TRUE(ReadU8(f.in, next));
    EXPECT_EQ(next, 0x99);
}

TEST(SizedRecord, AFieldThatBeginsInsideTheSizeIsReadWhole) {
    // Fewer than size bytes consumed before the field: it is read, even past the size.
    CimWriter file;
    // The size is forced to 3. After the u16, 2 bytes are consumed, fewer than 3, so the u32 is
    // read and brings the count to 6. Now nothing is left, and the string stays unread.
    file.BeginRecord().U16(1).U32(2).String("abc").EndRecord(3);
    Fixture f(file);

    KnownRecord record;
    ASSERT_TRUE(ReadKnownRecord(f.in, record));
    EXPECT_TRUE(record.hasSecond);
    EXPECT_FALSE(record.hasThird) << "6 bytes consumed, size 3";
    EXPECT_EQ(f.in.Position(), 8) << "no skip backwards";
}

TEST(SizedRecord, AFieldThatTheSizePromisesButTheFileLacksFails) {
    CimWriter file;
    // The size claims 500 bytes but the file ends after the u16. HasMore goes by the size and says
    // yes, so it is the read of the u32 that fails, and the reader must pass that on.
    file.BeginRecord().U16(1).EndRecord(500);
    Fixture f(file);
    KnownRecord record;
    EXPECT_FALSE(ReadKnownRecord(f.in, record));
}

TEST(SizedRecord, ASizeWordCutShortFails) {
    // One byte is half a size word, so the record fails in Begin, before any field is read.
    Fixture f(CimWriter().U8(4));
    KnownRecord record;
    EXPECT_FALSE(ReadKnownRecord(f.in, record));
}

}  // namespace
}  // namespace dravlin::engine
