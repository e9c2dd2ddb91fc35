// Inputs that fuzzing found, cut down to what shows each fault.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "dravlinw.h"
#include "engine/cabinet_lists.h"
#include "engine/cim_records.h"
#include "tests/support/engine_run.h"
#include "tools/fixtures/cim_writer.h"
#include "tools/fixtures/forum_thread_fixture.h"

namespace dravlin::test {
namespace {

// A file of the right signature whose type byte is 0xFF was taken for one that cannot be
// opened, and reported as not found. It is a file of no known type.
TEST(FuzzFindings, TypeByteFFIsABadFormatNotAMissingFile) {
    TempDir dir;
    const std::string path = dir.File("FF.CIM");
    CimWriter().Bytes(std::string("VIS000\0\0\0\xFF", 10)).WriteTo(path);
    EXPECT_EQ(engine::ProbeType(path), FILE_TYPE_INVALID);
    const ConversionResult result = ConvertOne(path, OPT_HEADER | OPT_MESSAGE | OPT_ANSI);
    ASSERT_EQ(result.reports.size(), 1u);
    EXPECT_EQ(result.reports[0].code, STATUS_BAD_FORMAT);
    EXPECT_FALSE(result.destinationExists);

    char buffer[512] = {};
    EXPECT_EQ(engine::GetMessageList(dir.Path().c_str(), buffer, sizeof buffer), LIST_OK);
    const char* first = nullptr;
    std::memcpy(&first, buffer, sizeof first);
    EXPECT_EQ(first, nullptr);
}

// The map looked up each entry's first answer with the entry's message ID bound by reference
// to the packed table, where it is not aligned; UndefinedBehaviorSanitizer stops the sanitizer
// build on it. One message is enough: the first entry's ID lies at offset 27.
TEST(FuzzFindings, MapOfOneMessageReadsItsPackedEntry) {
    TempDir dir;
    ForumThread thread;
    ThreadMessage root;
    root.id = 10;
    root.author = "Root";
    thread.messages = {root};
    ThreadFile(thread).WriteTo(dir.File("ONE.THD"));
    const ConversionResult result = ConvertOne(dir.File("ONE.THD"), OPT_MSGMAP | OPT_ANSI);
    ASSERT_EQ(result.reports.size(), 1u);
    EXPECT_EQ(result.reports[0].code, STATUS_OK);
    EXPECT_NE(result.output.find(Dos("\n1 messages in map\n\nRoot\n")), std::string::npos) << result.output;
}

}  // namespace
}  // namespace dravlin::test
