/*
 * Checks how the engine turns a forum thread file, one header followed by message records, into
 * text, a drawn map of replies or database rows. A test builds a ForumThread from TalkThread and
 * Message, and a ThreadRun writes it to a file, converts it and keeps the status and output for
 * comparison. Expected text is built from shared pieces that start with FileLines, because the
 * path differs from run to run. The three kinds of output treat the same damage differently: text
 * goes on after a body that is too long, the map lists such a message all the same, and the
 * database export stops there.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/engine_run.h"
#include "tools/fixtures/cim_writer.h"
#include "tools/fixtures/forum_thread_fixture.h"

namespace dravlin::test {
namespace {

// The three sets of flags lead to different output from one thread: bodies with their headers, the
// map of replies, and rows for a database.
constexpr uint16_t kText = OPT_HEADER | OPT_MESSAGE | OPT_WRAP | OPT_ANSI;
constexpr uint16_t kMap = OPT_HEADER | OPT_MSGMAP | OPT_WRAP | OPT_ANSI;
// OPT_MESSAGE is not set, yet the expected rows carry the message bodies, so the export does not
// depend on that flag.
constexpr uint16_t kDatabase = OPT_DATABASE | OPT_ANSI;

// Written out in full and not taken from the engine, so a change to the engine's column names or
// their order has to be made here as well.
const std::string kCsvHeading =
    "\"File\",\"Type\",\"Forum\",\"Section\",\"Message ID\",\"Parent ID\",\"Subject\",\"To\",\"To ID\","
    "\"From\",\"From ID\",\"Creation Date\",\"Creation Time\",\"Message Body\"\n";

// Fills in the fields that most tests vary and leaves the others at their defaults, which the
// expected texts show: recipient "All" without an address, author address 70000,1 and creation on
// 01-Jun-1995 at 12:00:00. A parent of 0 makes the message a root.
ThreadMessage Message(uint32_t id, uint32_t parent, const std::string& author, const std::string& body = "Text\r\n") {
    ThreadMessage message;
    message.id = id;
    message.parent = parent;
    message.author = author;
    message.body = body;
    return message;
}

// The separators of line length 80, written out.
const std::string kRule = "===============================================================================";
// The same 79 characters as kRule, one less than the line length, with the double line of the OEM
// set in place of the equals sign.
const std::string kOemRule =
    "\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD"
    "\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD"
    "\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD";

// The thread in a file of a directory of its own, and the status and output of one run.
struct ThreadRun {
    // Must stay declared before path, whose initialiser calls dir.File: members are initialised in
    // the order of their declaration.
    TempDir dir;
    std::string path = dir.File("T.THD");
    // Stays at 0xFFFF unless the run gives exactly one report. A test that compares the status
    // then fails in the normal way, and no missing report is read.
    uint16_t status = 0xFFFF;
    std::string output;

    // The whole run happens in the constructor, so a ThreadRun is complete once it exists. Later
    // changes to the thread have no effect on it, and tests make use of this when they alter a
    // thread and build a second run from it.
    ThreadRun(const CimWriter& file, uint16_t flags, int16_t margin = 0, int16_t lineLength = 80) {
        file.WriteTo(path);
        const ConversionResult run = ConvertOne(path, flags, margin, lineLength);
        if (run.reports.size() == 1) status = run.reports[0].code;
        output = run.output;
    }
    ThreadRun(const ForumThread& thread, uint16_t flags, int16_t margin = 0, int16_t lineLength = 80)
        : ThreadRun(ThreadFile(thread), flags, margin, lineLength) {}

    // Puts the run's own path into the text, so the callers need only Dos and no placeholder. No
    // margin is added, which is why the map test with a margin of 2 spells out these lines itself.
    std::string FileLines(bool oem = false) const {
        return (oem ? kOemRule : kRule) + "\n\nFile       : '" + path + "'\nType       : Forum thread file\n";
    }
};

// Each line and its line end.
std::string Lines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

// The dates are crosswise to the names in the maximum header: "Created" shows the common header's
// receipt date, 01-Jun-1995, and "Last update" its creation date, 03-Jun-1995.
const std::string kShortThreadHeader =
    "\nForum      : Test Forum\nSection    : General\nSubject    : Topic Talk\n\n"
    "Created    : 01-Jun-1995 , 09:00:00\nLast update: 03-Jun-1995 , 10:00:00\n";

// "Topic Talk" is the subject in the thread header. The common header has "Topic", as the maximum
// header test shows, so output that took the subject from the wrong record would not match.
ForumThread TalkThread() {
    ForumThread thread;
    thread.subject = "Topic Talk";
    return thread;
}

TEST(ForumThreadText, ShortHeadersRepliesAndBodies) {
    ForumThread thread = TalkThread();
    thread.messages = {Message(10, 0, "Alice", "Hello\r\nall\r\n"), Message(11, 10, "Bob", "Hi \"Alice\"\r\n"),
                       Message(12, 11, "Carol", "Me too\r\n")};
    // The three messages cover the forms of the reply count: 2 gives "2 replies", 1 gives "1
    // reply", and the third, left at its default, gives nothing but keeps the padding after its
    // date.
    thread.messages[0].replies = 2;
    thread.messages[0].recipientAddress = "70000,2";
    thread.messages[1].replies = 1;
    thread.messages[2].created = Date(1996, 12, 31, 23, 59, 58);
    const ThreadRun run(thread, kText);

    const std::string bodyRule = "-------------------------------------------------------------------------------";
    EXPECT_EQ(run.status, STATUS_OK);
    // Addresses and reply counts start in the same column, 28 characters after the colon and its
    // space: "Alice" takes 5 characters and 23 spaces, a date 22 characters and 6 spaces. The
    // padding stays when nothing follows, so lines that end in spaces are meant that way.
    EXPECT_EQ(run.output, Dos(run.FileLines() + kShortThreadHeader +
                              Lines({
                                  "",
                                  "==== Message   1 ==== Topic Talk ==============================================",
                                  "",
                                  "To         : All                         70000,2",
                                  "From       : Alice                       70000,1",
                                  "Created    : 01-Jun-1995 , 12:00:00      2 replies",
                                  "",
                                  bodyRule,
                                  "",
                                  "Hello all ",
                                  "",
                                  "==== Message   2 ==== Topic Talk ==============================================",
                                  "",
                                  "To         : All                         ",
                                  "From       : Bob                         70000,1",
                                  "Created    : 01-Jun-1995 , 12:00:00      1 reply",
                                  "",
                                  bodyRule,
                                  "",
                                  "Hi \"Alice\" ",
                                  "",
                                  "==== Message   3 ==== Topic Talk ==============================================",
                                  "",
                                  "To         : All                         ",
                                  "From       : Carol                       70000,1",
                                  "Created    : 31-Dec-1996 , 23:59:58      ",
                                  "",
                                  bodyRule,
                                  "",
                                  "Me too ",
                                  "",
                                  kRule,
                              })));
}

TEST(ForumThreadText, MaximumHeaders) {
    ForumThread thread = TalkThread();
    thread.sectionId = 7;
    thread.threadId = 12345678;
    // Larger than the single message that the thread holds. The header prints the stored number
    // and does not count the records.
    thread.messageCount = 3;
    thread.highWaterMark = 0x1F;
    ThreadMessage message = Message(10, 0, "Alice", "Hello\r\n");
    message.firstChild = 11;
    message.nextSibling = 0x12;
    message.replies = 2;
    message.flags = 0x0F;
    thread.messages = {message};
    // OPT_MAXHEADER works without OPT_HEADER. As OPT_MESSAGE is missing too, the body appears only
    // through its size: "Hello\r\n" is 5 + 2 = 7 bytes.
    const ThreadRun run(thread, OPT_MAXHEADER | OPT_WRAP | OPT_ANSI);

    EXPECT_EQ(run.status, STATUS_OK);
    EXPECT_EQ(run.output, Dos(run.FileLines() +
                              "\nCommon Header info:\n"
                              "File Header        = VIS000\n"
                              "Creation Date      = 03-Jun-1995 , 10:00:00\n"
                              "Receipt  Date      = 01-Jun-1995 , 09:00:00\n"
                              "Presentation Size  = 0\n"
                              "'Not read'Bit      = 0\n"
                              "Subject            = Topic\n"
                              "Creator Name       = CIM\n"
                              "Creator Address    = \n"
                              "Service Name       = FORUM\n"
                              "\nForum Thread Header info:\n"
                              "Section Name       = General, ID = 7\n"
                              "Service Name       = FORUM\n"
                              "Forum Name         = Test Forum\n"
                              "Thread ID          = 00BC614E = 12345678\n"
                              "Number of Messages = 3\n"
                              "Subject            = Topic Talk\n"
                              "High Water Mark    = 0000001F\n"
                              "\n==== Message   1 ==== Topic Talk ==============================================\n"
                              "\nForum Thread Message Header info:\n"
                              "This Message ID    = 0000000A = 10\n"
                              "Parent ID          = 00000000 = 0\n"
                              "Next Sibling ID    = 00000012 = 18\n"
                              "First Child ID     = 0000000B = 11\n"
                              "Number of Replies  = 2\n"
                              "Creation Date      = 01-Jun-1995 , 12:00:00\n"
                              "Receipt  Date      = 02-Jun-1995 , 08:30:00\n"
                              "Author Name        = Alice\n"
                              "Author Address     = 70000,1\n"
                              "Recipient Name     = All\n"
                              "Recipient Address  = \n"
                              "Flags              = 0F\n"
                              "Message Size       = 7\n"
                              "\n" +
                              kRule + "\n"));
}

// The heading of the last message of a thread of `messages` messages.
struct HeadingCase {
    const char* name;
    std::string subject;
    int16_t lineLength;
    int16_t margin;
    bool ansi;
    int messages;
    std::string expected;  // after the margin
};

// A heading is filled to one character less than the line length. "==== Message   1 ==== " has 22
// characters; with a subject cut to 40 and a space that makes 63, so 16 fill characters reach 79
// at length 80, and one reaches 64 at length 65. Message 1000 is a digit wider than the three
// places for the number, so its heading has 64 characters already and gets no fill.
TEST(ForumThreadText, HeadingIsFilledToTheLineLength) {
    const std::string sixty(60, 's');
    const std::string forty(40, 's');
    const std::vector<HeadingCase> cases = {
        {"short subject", "Topic Talk", 80, 0, true, 1,
         "==== Message   1 ==== Topic Talk =============================================="},
        {"long subject cut to 40", sixty, 80, 0, true, 1, "==== Message   1 ==== " + forty + " ================"},
        {"oem rules", "Topic Talk", 80, 0, false, 1,
         "\xCD\xCD\xCD\xCD Message   1 \xCD\xCD\xCD\xCD Topic Talk "
         "\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD"
         "\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD"},
        {"margin not counted", "Topic Talk", 80, 3, true, 2,
         "==== Message   2 ==== Topic Talk =============================================="},
        {"one fill character", sixty, 65, 0, true, 1, "==== Message   1 ==== " + forty + " ="},
        {"already full", sixty, 65, 0, true, 1000, "==== Message 1000 ==== " + forty + " "},
    };
    for (const HeadingCase& c : cases) {
        ForumThread thread;
        thread.subject = c.subject;
        // All copies share ID 1, and the text output still numbers each of them. Repeated IDs are
        // dropped in the map and the database export, not here.
        thread.messages.assign(static_cast<size_t>(c.messages), Message(1, 0, "A"));
        const ThreadRun run(thread, OPT_HEADER | OPT_WRAP | (c.ansi ? OPT_ANSI : 0), c.margin, c.lineLength);
        const std::string margin(static_cast<size_t>(c.margin), ' ');
        // Looks for the last heading by its line end, margin and first four rule characters
        // together, so the expected text can leave out the margin. Without OPT_MESSAGE no body can
        // get in the way of the search.
        const size_t last = run.output.rfind("\r\n" + margin + (c.ansi ? "====" : "\xCD\xCD\xCD\xCD") + " Message");
        ASSERT_NE(last, std::string::npos) << c.name;
        const size_t start = last + 2 + margin.size();
        EXPECT_EQ(run.output.substr(start, run.output.find("\r\n", start) - start), c.expected) << c.name;
    }
}

TEST(ForumThreadText, OemOutputConvertsNamesAndRules) {
    ForumThread thread = TalkThread();
    ThreadMessage message = Message(1, 0, "Ren\xE9", "Caf\xE9\r\n");
    // The thread holds no answer to this message, so "1 reply" can come only from the count stored
    // in the record.
    message.replies = 1;
    thread.messages = {message};
    const ThreadRun run(thread, OPT_HEADER | OPT_MESSAGE | OPT_WRAP);
    EXPECT_EQ(run.output,
              Dos(run.FileLines(true) + kShortThreadHeader +
                  Lines({
                      "",
                      "\xCD\xCD\xCD\xCD Message   1 \xCD\xCD\xCD\xCD Topic Talk "
                      "\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD"
                      "\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD",
                      "",
                      "To         : All                         ",
                      "From       : Ren\x82                        70000,1",
                      "Created    : 01-Jun-1995 , 12:00:00      1 reply",
                      "",
                      "\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4"
                      "\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4"
                      "\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4"
                      "\xC4\xC4\xC4\xC4\xC4\xC4\xC4",
                      "",
                      "Caf\x82 ",
                      "",
                      "\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD"
                      "\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD"
                      "\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD"
                      "\xCD\xCD\xCD\xCD\xCD\xCD\xCD",
                  })));
}

// A thread without messages is valid and gives STATUS_OK in all three kinds of output. In the map,
// the blank line before the list and the one after it meet, hence the two blank lines in a row.
TEST(ForumThreadText, ThreadEndingAfterItsHeader) {
    const ForumThread thread = TalkThread();
    const ThreadRun text(thread, kText);
    EXPECT_EQ(text.status, STATUS_OK);
    EXPECT_EQ(text.output, Dos(text.FileLines() + kShortThreadHeader + "\n" + kRule + "\n"));

    const ThreadRun map(thread, kMap);
    EXPECT_EQ(map.status, STATUS_OK);
    EXPECT_EQ(map.output, Dos(map.FileLines() + kShortThreadHeader + "\n0 messages in map\n\n\n" + kRule + "\n"));

    const ThreadRun database(thread, kDatabase);
    EXPECT_EQ(database.status, STATUS_OK);
    EXPECT_EQ(database.output, "") << "the heading alone is no output";
}

TEST(ForumThreadText, DamagedFilesAndRecords) {
    // A header that cannot be read writes nothing.
    const CimWriter full = ThreadFile(TalkThread());
    // With no messages in the file, its last byte belongs to the thread header, so cutting one
    // byte damages the header.
    for (const uint16_t flags : {kText, kMap, kDatabase}) {
        CimWriter cut = full;
        const ThreadRun run(cut.Truncate(full.Size() - 1), flags);
        EXPECT_EQ(run.status, STATUS_HEADER_ERROR);
        EXPECT_EQ(run.output, "");
    }

    // A message record cut short ends the thread quietly.
    ForumThread thread = TalkThread();
    thread.messages = {Message(1, 0, "Alice", "One\r\n"), Message(2, 1, "Bob", "Two\r\n")};
    CimWriter cut = ThreadFile(thread);
    // The last body, "Two\r\n", is 5 bytes long, so cutting 10 also takes the last 5 bytes of the
    // record in front of it. The second message then counts as not there, and the status stays
    // STATUS_OK.
    cut.Truncate(cut.Size() - 10);
    // A function and not a string, because the text holds the path of the run it is compared with.
    const auto firstBodyOnly = [](const ThreadRun& run) {
        return Dos(run.FileLines() +
                   "\n-------------------------------------------------------------------------------\n\nOne \n\n" +
                   kRule + "\n");
    };
    const ThreadRun text(cut, OPT_MESSAGE | OPT_ANSI);
    EXPECT_EQ(text.status, STATUS_OK);
    EXPECT_EQ(text.output, firstBodyOnly(text));
    const ThreadRun map(cut, OPT_MSGMAP | OPT_ANSI);
    EXPECT_EQ(map.output, Dos(map.FileLines() + "\n1 messages in map\n\nAlice\n\n" + kRule + "\n"));

    // A body that the file does not hold.
    CimWriter noBody = ThreadFile(thread);
    // Cuts exactly the 5 bytes of the last body and leaves its record whole. That is the
    // difference from the cut above: the message exists but its body does not, so the same output
    // now comes with STATUS_BODY_ERROR.
    noBody.Truncate(noBody.Size() - 5);
    const ThreadRun last(noBody, OPT_MESSAGE | OPT_ANSI);
    EXPECT_EQ(last.status, STATUS_BODY_ERROR);
    EXPECT_EQ(last.output, firstBodyOnly(last));
}

// The option decides what is written, not what is read. Bob's record lies behind the first body,
// so finding his name shows that the reader got past that body correctly. A body that fails to
// read counts as well, as the last run of the next test shows.
TEST(ForumThreadText, BodiesAreReadWithoutTheMessageOption) {
    ForumThread thread = TalkThread();
    thread.messages = {Message(1, 0, "Alice", "First body\r\n"), Message(2, 1, "Bob", "Second body\r\n")};
    const ThreadRun run(thread, OPT_HEADER | OPT_ANSI);
    EXPECT_NE(run.output.find("From       : Bob "), std::string::npos);
    EXPECT_EQ(run.output.find("First body"), std::string::npos);
}

// A body of 65535 bytes does not fit: that message is 105, the thread goes on after it.
TEST(ForumThreadText, BodyTooLongForTheBuffer) {
    ForumThread thread = TalkThread();
    thread.messages = {Message(1, 0, "Alice", "Before\r\n"), Message(2, 1, "Bob", std::string(65535, 'x')),
                       Message(3, 1, "Carol", "After\r\n")};
    const std::string body = "\n-------------------------------------------------------------------------------\n\n";
    const ThreadRun text(thread, OPT_MESSAGE | OPT_ANSI);
    // The status is that of the last message. Bob's body fails, but Carol's succeeds after it, so
    // the thread as a whole is STATUS_OK.
    EXPECT_EQ(text.status, STATUS_OK);
    EXPECT_EQ(text.output, Dos(text.FileLines() + body + "Before \n" + body + "After \n\n" + kRule + "\n"));

    const ThreadRun map(thread, OPT_MSGMAP | OPT_ANSI);
    // Bob keeps his place, since the map needs the IDs, parents and names but not the bodies.
    EXPECT_EQ(map.output, Dos(map.FileLines() + "\n3 messages in map\n\nAlice\n+Bob\n+Carol\n\n" + kRule + "\n"));

    // Now the message with the long body is the last one, so its error is no longer covered by a
    // later success and becomes the status of the run.
    thread.messages.pop_back();
    const ThreadRun lastTooLong(thread, OPT_HEADER | OPT_ANSI);
    EXPECT_EQ(lastTooLong.status, STATUS_BODY_ERROR);
    EXPECT_NE(lastTooLong.output.find("From       : Bob "), std::string::npos);
}

// The viewer shows a thread up to the first message that takes the output to 32 KB, the
// length of the destination when opened counted in.
TEST(ForumThreadText, ViewerStopsAt32768Bytes) {
    ForumThread thread = TalkThread();
    // Twenty bodies of 3000 bytes make 60000, far more than the limit, so the output has to stop
    // before the last message.
    for (uint32_t id = 1; id <= 20; ++id) thread.messages.push_back(Message(id, 0, "A", std::string(3000, 'w')));
    // Starting from an empty file, it takes several messages to reach the limit. With 30000 bytes
    // in place the first one does it, as 30000 + 3000 is already above 32768.
    for (const size_t before : {size_t{0}, size_t{30000}}) {
        TempDir dir;
        ThreadFile(thread).WriteTo(dir.File("T.THD"));
        CimWriter().Bytes(std::string(before, 'p')).WriteTo(dir.File("view.tmp"));
        ConversionRequest request;
        // OPT_APPEND keeps the filler that was written to the destination, so its length can count
        // towards the limit.
        request.flags = OPT_VIEWER | OPT_ANSI | OPT_HEADER | OPT_MESSAGE | OPT_APPEND;
        request.sources = {dir.File("T.THD")};
        request.destination = dir.File("view.tmp");
        const ConversionResult run = Convert(request);
        ASSERT_EQ(run.reports.size(), 1u);
        EXPECT_EQ(run.reports[0].code, STATUS_OK);

        const std::string& output = run.output;
        const size_t lastHeading = output.rfind("\r\n==== Message");
        ASSERT_NE(lastHeading, std::string::npos);
        // The text searched for is 14 characters long, counting the line end, and a space follows
        // it, so the three places of the message number start at 15. stoul skips the spaces that
        // pad it.
        const size_t shown = static_cast<size_t>(std::stoul(output.substr(lastHeading + 15, 3)));
        EXPECT_LT(shown, 20u);
        EXPECT_LT(lastHeading, 32768u) << before;                         // still below before the last message
        EXPECT_GE(output.size() - 2, 32768u) << before;                   // reached by it (before the closing "\n")
        // The body has no line end of its own, so its last "w" is followed directly by the
        // output's line end and a blank line. The closing separator of the other text runs does
        // not appear here.
        EXPECT_EQ(output.compare(output.size() - 5, 5, "w\r\n\r\n"), 0);  // nothing cut in the middle
    }
}

// A answered by B and D, B by C; D's author has an accented name.
ForumThread AbcdThread() {
    ForumThread thread = TalkThread();
    thread.messages = {Message(1, 0, "A"), Message(2, 1, "B"), Message(3, 2, "C"), Message(4, 1, "D\xE9")};
    return thread;
}

TEST(ForumThreadMap, DrawnInBothCharacterSets) {
    // A root has no mark. Below it, a line has one character for each level above its own branch,
    // then the branch mark: C hangs below B, and the bar in front of it leads on to D, the next
    // answer to A. In ANSI the plus sign serves for middle and last branches alike.
    const ThreadRun ansi(AbcdThread(), kMap, 2);
    const std::string m = "  ";
    EXPECT_EQ(ansi.status, STATUS_OK);
    EXPECT_EQ(ansi.output, Dos(Lines({
                               m + kRule,
                               "",
                               m + "File       : '" + ansi.path + "'",
                               m + "Type       : Forum thread file",
                               "",
                               m + "Forum      : Test Forum",
                               m + "Section    : General",
                               m + "Subject    : Topic Talk",
                               "",
                               m + "Created    : 01-Jun-1995 , 09:00:00",
                               m + "Last update: 03-Jun-1995 , 10:00:00",
                               "",
                               m + "4 messages in map",
                               "",
                               m + "A",
                               m + "+B",
                               m + "|+C",
                               m + "+D\xE9",
                               "",
                               m + kRule,
                           })));

    const ThreadRun oem(AbcdThread(), OPT_MSGMAP);
    // The OEM set tells the branches apart: a tee when another answer to the same message follows,
    // a corner for the last one. The marks are separate strings because B, C and D are hex digits
    // and would be read as part of an escape in front of them.
    const std::string tee = "\xC3", bar = "\xB3", corner = "\xC0";
    EXPECT_EQ(oem.output, Dos(oem.FileLines(true) +
                              Lines({
                                  "",
                                  "4 messages in map",
                                  "",
                                  "A",
                                  tee + "B",
                                  bar + corner + "C",
                                  corner + "D\x82",
                                  "",
                                  "\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD"
                                  "\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD"
                                  "\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD"
                                  "\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD",
                              })));
}

TEST(ForumThreadMap, DuplicatesMissingParentsAndLongNames) {
    ForumThread thread = TalkThread();
    thread.messages = {
        Message(10, 0, "Alice"),
        Message(20, 10, "Bob"),
        Message(30, 99, "Carol"),      // answers a message that is not in the file: a root
        Message(20, 30, "Bob again"),  // the first copy's parent stays
        Message(40, 0, "Dave"),
        Message(40, 30, "Dave again"),  // the first copy answered none: this parent is taken
        Message(50, 20, std::string(40, 'L')),
    };
    const ThreadRun map(thread, kMap);
    // Seven records give five entries, because a repeated ID adds none. Dave moves below Carol
    // through the second copy's parent but keeps the name from the first. The long name is cut to
    // fit the map.
    EXPECT_EQ(map.output,
              Dos(map.FileLines() + kShortThreadHeader +
                  "\n5 messages in map\n\nAlice\n+Bob\n +LLLLLLLLLLLLLLLLLLLLLLLLLL\nCarol\n+Dave\n\n" + kRule + "\n"));

    const ThreadRun database(thread, kDatabase);
    EXPECT_EQ(database.status, STATUS_OK);
    std::string rows = kCsvHeading;
    // The export also takes the first copy of an ID but leaves its parent as stored: message 40
    // has parent 0 here, although the map puts it below 30. Carol's parent 99 is exported even
    // though no such message exists, and the 40-character name is not cut.
    const std::vector<std::pair<std::string, std::string>> exported = {{"\"10\",\"0\"", "Alice"},
                                                                       {"\"20\",\"10\"", "Bob"},
                                                                       {"\"30\",\"99\"", "Carol"},
                                                                       {"\"40\",\"0\"", "Dave"},
                                                                       {"\"50\",\"20\"", std::string(40, 'L')}};
    for (const auto& [ids, from] : exported) {
        rows += "\"" + database.path + "\",\"Forum thread\",\"Test Forum\",\"General\"," + ids +
                ",\"Topic Talk\",\"All\",\"\",\"" + from + "\",\"70000,1\",\"06/01/95\",\"12:00:00\",\"Text \"\n";
    }
    EXPECT_EQ(database.output, Dos(rows));
}

// R2 is the second record but comes after the whole subtree of R1. R1a1x shows how the bars add
// up: R1a is followed by R1b and R1a1 by R1a2, so both levels need a bar, which gives "||+".
TEST(ForumThreadMap, RootsKeepFileOrderWithTheirSubtrees) {
    ForumThread thread = TalkThread();
    thread.messages = {Message(1, 0, "R1"),   Message(2, 0, "R2"),  Message(3, 1, "R1a"),   Message(4, 2, "R2a"),
                       Message(5, 3, "R1a1"), Message(6, 1, "R1b"), Message(7, 5, "R1a1x"), Message(8, 3, "R1a2")};
    const ThreadRun map(thread, OPT_MSGMAP | OPT_ANSI);
    EXPECT_EQ(map.output,
              Dos(map.FileLines() + "\n8 messages in map\n\nR1\n+R1a\n|+R1a1\n||+R1a1x\n|+R1a2\n+R1b\nR2\n+R2a\n\n" +
                  kRule + "\n"));
}

TEST(ForumThreadMap, BranchesBelowLevel65AreLeftOut) {
    ForumThread thread = TalkThread();
    // Each message answers the one before it, so the thread is a single chain of 70 levels.
    for (uint32_t id = 1; id <= 70; ++id) thread.messages.push_back(Message(id, id - 1, "M" + std::to_string(id)));
    const ThreadRun map(thread, OPT_MSGMAP | OPT_ANSI);
    std::string lines = "M1\n";
    for (int depth = 2; depth <= 65; ++depth) {
        // No message in the chain has a later sibling, so the levels above are spaces and not
        // bars: none at level 2, where depth - 2 is 0, and 63 at level 65. M66 to M70 are not
        // drawn, but the count above the map still says 70.
        lines += std::string(depth - 2, ' ') + "+M" + std::to_string(depth) + "\n";
    }
    EXPECT_EQ(map.output, Dos(map.FileLines() + "\n70 messages in map\n\n" + lines + "\n" + kRule + "\n"));
}

// Of 1600 roots the first 1523 in file order are kept. Unlike the limit on levels, this one also
// lowers the count above the map, since the other 77 messages never become entries.
TEST(ForumThreadMap, AtMost1523Messages) {
    ForumThread thread = TalkThread();
    std::string lines;
    for (uint32_t id = 1; id <= 1600; ++id) {
        thread.messages.push_back(Message(id, 0, "N" + std::to_string(id)));
        if (id <= 1523) lines += "N" + std::to_string(id) + "\n";
    }
    const ThreadRun map(thread, OPT_MSGMAP | OPT_ANSI);
    EXPECT_EQ(map.output, Dos(map.FileLines() + "\n1523 messages in map\n\n" + lines + "\n" + kRule + "\n"));
}

// An entry with ID 0 has the roots as its answers; no link can lead to it.
TEST(ForumThreadMap, MessageIdZero) {
    ForumThread thread = TalkThread();
    // R and Z both have parent 0 and are drawn as roots. As 0 is also the ID of Z, R appears once
    // more as its answer, while Z is not drawn below itself. The count stays at 2 although the map
    // has three lines.
    thread.messages = {Message(7, 0, "R"), Message(0, 0, "Z")};
    const ThreadRun roots(thread, OPT_MSGMAP | OPT_ANSI);
    EXPECT_EQ(roots.output, Dos(roots.FileLines() + "\n2 messages in map\n\nR\nZ\n+R\n\n" + kRule + "\n"));
}

TEST(ForumThreadDatabase, RowsWithPreparedBodies) {
    ForumThread thread = TalkThread();
    // 4000000000 does not fit a signed 32-bit number, so the ID and Bob's parent ID must be
    // exported as unsigned. In the body, the line end before the indented line is kept and the tab
    // becomes eight spaces, while the line end at the close becomes a space.
    ThreadMessage first = Message(4000000000u, 0, "Alice", "Say \"hi\"\r\n\tto all\r\n");
    first.recipientAddress = "70000,2";
    // Exported as month, day and a two-digit year: 02/03/01.
    first.created = Date(2001, 2, 3, 4, 5, 6);
    thread.messages = {first, Message(7, 4000000000u, "Bob", "Ok")};
    const ThreadRun run(thread, kDatabase | OPT_MSGMAP);  // the map has no say in the export
    const std::string start = "\"" + run.path + "\",\"Forum thread\",\"Test Forum\",\"General\",";
    EXPECT_EQ(run.status, STATUS_OK);
    EXPECT_EQ(run.output,
              Dos(kCsvHeading + start +
                  "\"4000000000\",\"0\",\"Topic Talk\",\"All\",\"70000,2\",\"Alice\",\"70000,1\",\"02/03/01\","
                  "\"04:05:06\",\"Say \"\"hi\"\"\n        to all \"\n" +
                  start +
                  "\"7\",\"4000000000\",\"Topic Talk\",\"All\",\"\",\"Bob\",\"70000,1\",\"06/01/95\",\"12:00:00\","
                  "\"Ok\"\n"));
}

// Rows written before the failure stay in the output, and nothing after it is exported, not even
// Carol, whose body is fine. The text output would go on past a body that is too long.
TEST(ForumThreadDatabase, FirstUnreadableBodyEndsTheExport) {
    ForumThread thread = TalkThread();
    // Bob's empty body gives a size of 0, which counts as unreadable and not as a message without
    // text.
    thread.messages = {Message(1, 0, "Alice", "One"), Message(2, 1, "Bob", ""), Message(3, 1, "Carol", "Three")};
    const ThreadRun empty(thread, kDatabase);
    EXPECT_EQ(empty.status, STATUS_BODY_ERROR);
    EXPECT_NE(empty.output.find("\"One\"\r\n"), std::string::npos);
    EXPECT_EQ(empty.output.find("Bob"), std::string::npos);
    EXPECT_EQ(empty.output.find("Three"), std::string::npos);

    thread.messages[1].body = std::string(65535, 'x');
    const ThreadRun tooLong(thread, kDatabase);
    EXPECT_EQ(tooLong.status, STATUS_BODY_ERROR);
    EXPECT_NE(tooLong.output.find("\"One\"\r\n"), std::string::npos);
    EXPECT_EQ(tooLong.output.find("Three"), std::string::npos);
}

// Every exported ID is remembered, however many the thread holds.
TEST(ForumThreadDatabase, EachMessageOnceHoweverMany) {
    ForumThread thread = TalkThread();
    // Far more than the 1523 entries of the map, so the limit there must not carry over to the
    // export.
    for (uint32_t id = 1; id <= 17000; ++id) thread.messages.push_back(Message(id, 0, "A", "b"));
    // The repeated IDs come from near both ends of the range, so forgetting either the oldest or
    // the newest ones would let an "Again" row through.
    thread.messages.push_back(Message(1, 0, "Again", "b"));
    thread.messages.push_back(Message(16999, 0, "Again", "b"));
    const ThreadRun run(thread, kDatabase);
    EXPECT_EQ(run.status, STATUS_OK);
    size_t rows = 0;
    // The type column holds this text once in each row, and the heading does not contain it, so
    // counting it counts the rows.
    for (size_t at = run.output.find("\"Forum thread\""); at != std::string::npos;
         at = run.output.find("\"Forum thread\"", at + 1)) {
        ++rows;
    }
    EXPECT_EQ(rows, 17000u);
    EXPECT_EQ(run.output.find("Again"), std::string::npos);
}

}  // namespace
}  // namespace dravlin::test
