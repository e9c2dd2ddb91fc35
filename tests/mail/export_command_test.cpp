#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/inotify.h>
#endif

#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "cli/cabinet_directory.h"
#include "tests/cli/cabinet_cli_fixtures.h"
#include "tests/cli/cli_fixtures.h"
#include "tests/cli/program_run.h"
#include "tests/support/engine_run.h"
#include "tools/fixtures/forum_thread_fixture.h"

namespace dravlin::test {
namespace {

namespace fs = std::filesystem;

// Every file below a directory, by its path relative to it, with its bytes.
std::map<std::string, std::string> Tree(const std::string& root) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const std::string relative = fs::relative(entry.path(), root).string();
        files[relative] = entry.is_regular_file() ? ReadFile(entry.path().string()) : "(directory)";
    }
    return files;
}

// A cabinet whose folder names hold what mailbox names may not, with a file in a folder that is
// no message, and a thread.
CabinetFixture MailCabinet() {
    CabinetFixture cabinet;
    cabinet.keyFile = {{"MAIL", "001", "Mail 1.2/old"}, {"FORUMS", "002", " Forums "}, {"FORUMS", "003", "FORUMS"}};
    cabinet.files = {
        {"BASKET.IN/IN1.PLX", EMailBytes("Hello", "Hi Bob\r\n")},
        {"CABINET/MAIL.001/OLD.PLX", EMailBytes("Old", "From the archive\r\n")},
        {"CABINET/MAIL.001/NOTES.TXT", "not a message"},
        {"CABINET/FORUMS.002/T.THD", ThreadBytes("Topic", 3, "Body\r\n")},
        {"CABINET/FORUMS.003/M.MSG", ForumMessageBytes("Lens", "Which lens?\r\n")},
    };
    return cabinet;
}

TEST(ExportCommand, UsageErrors) {
    TempDir dir;
    WriteArticle(dir.File("A.ART"));
    const struct {
        std::vector<std::string> args;
        std::string problem;
    } cases[] = {
        {{"export", dir.File("A.ART")}, "give exactly one of --mbox, --maildir, --eml and --html"},
        {{"export", "--mbox", dir.File("a"), "--maildir", dir.File("b"), dir.File("A.ART")},
         "give exactly one of --mbox, --maildir, --eml and --html"},
        {{"export", "--html", dir.File("h"), "--eml", dir.File("b"), dir.File("A.ART")},
         "give exactly one of --mbox, --maildir, --eml and --html"},
        {{"export", "--html", dir.File("h"), "--utf8-folders", dir.File("A.ART")},
         "--utf8-folders names the folders of a --maildir"},
        {{"export", "--mbox", dir.File("a")}, "give SOURCEs or --cabinet"},
        {{"export", "--mbox", dir.File("a"), "--cabinet", dir.Path(), dir.File("A.ART")},
         "give either SOURCEs or --cabinet, not both"},
        {{"export", "--mbox", "-", "--cabinet", dir.Path()},
         "--mbox - writes one mailbox; with --cabinet give the directory of the folders' mbox files"},
        {{"export", "--mbox", dir.File("a"), "--timezone", "Mars/Olympus_Mons", dir.File("A.ART")},
         "unknown time zone 'Mars/Olympus_Mons'"},
        {{"export", "--eml", dir.File("e"), "-j", "0", dir.File("A.ART")},
         "--jobs must be a whole number from 1 to 256"},
        {{"export", "--mbox", dir.File("a"), "-v", "-q", dir.File("A.ART")}, "give either -v or -q, not both"},
        {{"export", "--mbox", dir.File("a"), "--utf8-folders", dir.File("A.ART")},
         "--utf8-folders names the folders of a --maildir"},
        {{"export", "--mbox", dir.File("a"), "--mbox", dir.File("b"), dir.File("A.ART")}, "give --mbox only once"},
        {{"export", "--mbox", dir.File("a"), dir.File("A.ART"), "--timezone"}, "--timezone needs a time zone"},
        {{"export", "--mbox", dir.File("a"), "--attachments", dir.File("missing"), dir.File("A.ART")},
         "the directory of --attachments, " + dir.File("missing") + ", does not exist"},
        {{"export", "--mbox", dir.File("a"), "--attachments", dir.File("A.ART"), dir.File("A.ART")},
         "the directory of --attachments, " + dir.File("A.ART") + ", is no directory"},
    };
    for (const auto& c : cases) {
        const CliRun run = RunDravlin(c.args);
        EXPECT_EQ(run.status, 2) << c.problem;
        EXPECT_EQ(run.err, "dravlin export: " + c.problem + "\nRun 'dravlin export --help' for more information.\n");
        EXPECT_FALSE(fs::exists(dir.File("a"))) << c.problem;
    }
}

TEST(ExportCommand, EveryFileReportedAndOnlyWholeMessagesStored) {
    TempDir dir;
    WriteArticle(dir.File("A.ART"));
    WriteBrokenArticle(dir.File("B.ART"));
    WriteTextFile(dir.File("C.TXT"), "plain text");
    const std::string mbox = dir.File("out.mbox");
    const CliRun run = RunDravlin({"export", "--mbox", mbox, dir.File("*.ART"), dir.File("C.TXT"), dir.File("typo*")});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, dir.File("A.ART") + ": Ok...\n" + dir.File("B.ART") + ": Error reading message header...\n" +
                           dir.File("C.TXT") + ": Error: Invalid file format...\n" + dir.File("typo*") +
                           ": Error: File not found...\n4 files, 1 converted, 3 errors\n");
    const std::string exported = ReadFile(mbox);
    EXPECT_EQ(exported.rfind("From MAILER-DAEMON ", 0), 0u);
    EXPECT_EQ(exported.find("\nFrom "), std::string::npos);  // one message
    EXPECT_NE(exported.find("Subject: Weather\n"), std::string::npos);
}

TEST(ExportCommand, CabinetFoldersBecomeMailboxesNamedAfterThem) {
    const struct {
        const char* option;
        std::vector<std::string> mailboxes;  // what the destination holds
    } cases[] = {
        {"--maildir", {".FORUMS 2", ".Forums", ".In  Basket", ".Mail 1_2_old", ".Out Basket", "cur", "new", "tmp"}},
        // An empty folder is an empty mailbox.
        {"--mbox", {"FORUMS 2", "Forums", "In  Basket", "Mail 1.2_old", "Out Basket"}},
        {"--eml", {"FORUMS 2", "Forums", "In  Basket", "Mail 1.2_old", "Out Basket"}},
    };
    for (const auto& c : cases) {
        TempDir dir;
        MailCabinet().WriteTo(dir.Path());
        // The CIM directory, above the cabinet's own, is what users point at.
        const CliRun run = RunDravlin({"export", c.option, dir.File("out"), "--cabinet", dir.Path()});
        EXPECT_EQ(run.status, 0) << run.err;
        // The text file in a folder is passed over unreported.
        EXPECT_EQ(run.err.find("NOTES.TXT"), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("4 files, 4 converted, 0 errors"), std::string::npos) << run.err;
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir.File("out"))) names.push_back(entry.path().filename());
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, c.mailboxes) << c.option;
    }
}

// Folder names with control characters (ESC and BEL, C1 from a byte that Windows-1252 leaves
// without a character) and source names with them: every export names its files and directories
// by one rule, and none holds a control character.
TEST(ExportCommand, NoExportNamesAFileWithAControlCharacter) {
    const struct {
        const char* option;
        std::vector<std::string> names;  // what the destination holds
    } cases[] = {
        {"--maildir", {".In  Basket", ".Out Basket", ".Red_[31m", ".Ring_ Title_", "cur", "new", "tmp"}},
        {"--mbox", {"In  Basket", "Out Basket", "Red_[31m", "Ring_ Title_"}},
        {"--eml",
         {"In  Basket", "Out Basket", "Red_[31m", "Red_[31m/A_[0m.ART.eml", "Ring_ Title_", "Ring_ Title_/B.ART.eml"}},
    };
    for (const auto& c : cases) {
        TempDir dir;
        CabinetFixture cabinet;
        cabinet.keyFile = {{"RED", "001", "Red\x1b[31m"}, {"RING", "002", "Ring\x07 Title\x9D"}};
        cabinet.files = {{"CABINET/RED.001/A\x1b[0m.ART", ArticleBytes()}, {"CABINET/RING.002/B.ART", ArticleBytes()}};
        cabinet.WriteTo(dir.Path());
        const CliRun run = RunDravlin({"export", c.option, dir.File("out"), "--cabinet", dir.Path()});
        EXPECT_EQ(run.status, 0) << run.err;
        std::vector<std::string> names;
        for (const auto& entry : fs::recursive_directory_iterator(dir.File("out"))) {
            const std::string name = fs::relative(entry.path(), dir.File("out")).string();
            if (name.find('/') == std::string::npos || name.ends_with(".eml")) names.push_back(name);
        }
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, c.names) << c.option;
    }
    // Sources named on the command line go by the same rule.
    TempDir dir;
    WriteArticle(dir.File("B\x07\xC2\x9B.ART"));
    ASSERT_EQ(RunDravlin({"export", "--eml", dir.File("eml"), dir.File("B*")}).status, 0);
    EXPECT_TRUE(fs::exists(dir.File("eml/B__.ART.eml")));
}

TEST(ExportCommand, TheSameCabinetGivesTheSameBytesWhateverTheJobs) {
    for (const char* option : {"--maildir", "--mbox", "--eml"}) {
        TempDir dir;
        MailCabinet().WriteTo(dir.Path());
        const std::string cabinet = dir.File("CABINET");
        ASSERT_EQ(RunDravlin({"export", option, dir.File("one"), "-j", "1", "--cabinet", cabinet}).status, 0);
        ASSERT_EQ(RunDravlin({"export", option, dir.File("four"), "-j", "4", "--cabinet", cabinet}).status, 0);
        // A second export into the same place changes nothing.
        ASSERT_EQ(RunDravlin({"export", option, dir.File("one"), "-j", "3", "--cabinet", cabinet}).status, 0);
        EXPECT_EQ(Tree(dir.File("one")), Tree(dir.File("four"))) << option;
        EXPECT_EQ(Tree(dir.File("one")).size(), Tree(dir.File("four")).size());
    }
}

TEST(ExportCommand, AMailboxThatCannotBeWrittenStopsTheRunAndNoCimFileIsOverwritten) {
    TempDir dir;
    WriteArticle(dir.File("A.ART"));
    const CliRun missing = RunDravlin({"export", "--mbox", dir.File("no/such/dir/out.mbox"), dir.File("A.ART")});
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.err.find("cannot write"), std::string::npos) << missing.err;

    const std::string before = ReadFile(dir.File("A.ART"));
    const CliRun cim = RunDravlin({"export", "--mbox", dir.File("A.ART"), dir.File("A.ART")});
    EXPECT_EQ(cim.status, 2);
    EXPECT_NE(cim.err.find("it is a CIM file"), std::string::npos) << cim.err;
    EXPECT_EQ(ReadFile(dir.File("A.ART")), before);

    // A full disk is never reported as success.
    const CliRun full = RunDravlin({"export", "--mbox", "/dev/full", dir.File("A.ART")});
    EXPECT_EQ(full.status, 2);
    EXPECT_NE(full.err.find("cannot write /dev/full: No space left on device"), std::string::npos) << full.err;
    EXPECT_NE(full.err.find("1 output file not written"), std::string::npos) << full.err;

    WriteTextFile(dir.File("file"), "x");
    const CliRun maildir = RunDravlin({"export", "--maildir", dir.File("file"), dir.File("A.ART")});
    EXPECT_EQ(maildir.status, 2);
    EXPECT_NE(maildir.err.find("dravlin: cannot create the directory " + dir.File("file/tmp") + ": "),
              std::string::npos)
        << maildir.err;
    EXPECT_EQ(ReadFile(dir.File("file")), "x");
}

TEST(ExportCommand, TimeZoneAndAttachmentsFromTheCommandLine) {
    TempDir dir;
    WriteArticle(dir.File("A.ART"));  // created 15 March 1995, 10:20:30
    ASSERT_EQ(RunDravlin({"export", "--eml", dir.File("eml"), "--timezone", "Asia/Tokyo", dir.File("A.ART")}).status,
              0);
    EXPECT_NE(ReadFile(dir.File("eml/A.ART.eml")).find("Date: Wed, 15 Mar 1995 10:20:30 +0900\n"), std::string::npos);

    fs::create_directory(dir.File("files"));
    WriteTextFile(dir.File("files/chart.gif"), "GIF89a");
    EMailFixture mail;
    mail.primary = {{"Bob", "70000,2", 0}};
    EMailItem gif;
    gif.itemType = 2;
    gif.size = 6;
    gif.pathName = "C:\\CIM\\DOWNLOAD\\CHART.GIF";
    mail.items = {gif};
    mail.WriteTo(dir.File("M.PLX"));
    ASSERT_EQ(
        RunDravlin({"export", "--eml", dir.File("eml"), "--attachments", dir.File("files"), dir.File("M.PLX")}).status,
        0);
    const std::string eml = ReadFile(dir.File("eml/M.PLX.eml"));
    EXPECT_NE(eml.find("Content-Type: image/gif"), std::string::npos) << eml;
    EXPECT_NE(eml.find("R0lGODlh"), std::string::npos) << eml;  // "GIF89a" in base64
}

size_t FileCount(const std::string& directory) {
    size_t count = 0;
    for (const auto& entry : fs::directory_iterator(directory)) count += entry.is_regular_file();
    return count;
}

// Whatever the export writes, an earlier export's output into the same place included, is
// never one of its sources: a run over patterns that match it reports only the CIM file.
TEST(ExportCommand, TheDestinationIsNeverASource) {
    const struct {
        const char* option;
        const char* destination;
        std::vector<std::string> sources;
    } cases[] = {
        {"--mbox", "out.mbox", {"*"}},
        {"--eml", ".", {"*.*"}},
        {"--maildir", "md", {"*.*", "md/cur/*"}},
    };
    for (const auto& c : cases) {
        TempDir dir;
        WriteArticle(dir.File("A.ART"));
        std::vector<std::string> args{"export", c.option, dir.File(c.destination)};
        for (const std::string& source : c.sources) args.push_back(dir.File(source));
        const std::string expected = dir.File("A.ART") + ": Ok...\n1 file, 1 converted, 0 errors\n";
        ASSERT_EQ(RunDravlin({"export", c.option, dir.File(c.destination), dir.File("A.ART")}).status, 0) << c.option;
        const std::map<std::string, std::string> first = Tree(dir.Path());
        const CliRun again = RunDravlin(args);
        EXPECT_EQ(again.status, 0) << c.option;
        EXPECT_EQ(again.err, expected) << c.option;
        EXPECT_EQ(Tree(dir.Path()), first) << c.option;
    }
}

// A damaged thread is reported as convert reports it, and its messages are those that convert
// shows: every record that can be read, one whose body cannot be read without its text.
TEST(ExportCommand, ADamagedThreadIsReportedAsConvertReportsIt) {
    const std::string lastBody = "The third answer.\r\n";
    ForumThread thread;
    for (uint32_t id = 1; id <= 3; ++id) {
        ThreadMessage message;
        message.id = id;
        message.body = id == 3 ? lastBody : "Answer " + std::to_string(id) + "\r\n";
        thread.messages.push_back(message);
    }
    const CimWriter whole = ThreadFile(thread);
    ForumThread firstTwo = thread;
    firstTwo.messages.pop_back();
    const size_t lastRecord = ThreadFile(firstTwo).Size();
    const size_t lastBodyStart = whole.Size() - lastBody.size();
    ForumThread tooLong = thread;
    tooLong.messages[1].body = std::string(65504, 'x');

    const struct {
        const char* name;
        CimWriter file;
        const char* status;
        size_t messages;
    } cases[] = {
        {"whole", whole, "Ok...", 3},
        {"cut in the last body", CimWriter(whole).Truncate(whole.Size() - 4), "Ok...", 3},
        {"cut in the last record", CimWriter(whole).Truncate(lastRecord + 10), "Ok...", 2},
        {"cut before the last body", CimWriter(whole).Truncate(lastBodyStart), "Error reading message body...", 3},
        {"a body too long in the middle", ThreadFile(tooLong), "Ok...", 3},
    };
    for (const auto& c : cases) {
        TempDir dir;
        c.file.WriteTo(dir.File("T.THD"));
        const CliRun convert = RunDravlin({"convert", "-o", dir.File("t.txt"), dir.File("T.THD")});
        const CliRun exported = RunDravlin({"export", "--eml", dir.File("eml"), dir.File("T.THD")});
        EXPECT_EQ(exported.status, convert.status) << c.name;
        EXPECT_EQ(exported.err, convert.err) << c.name;
        EXPECT_EQ(exported.err.substr(0, exported.err.find('\n')), dir.File("T.THD") + ": " + c.status) << c.name;
        EXPECT_EQ(FileCount(dir.File("eml")), c.messages) << c.name;
    }
}

#ifndef _WIN32
// On a full disk the file whose messages could not be written says so, the run stops there, and
// the summary counts what the mailbox keeps: an mbox nothing, a directory the files before.
TEST(ExportCommand, AFullDiskIsReportedAtTheFileThatCouldNotBeWritten) {
    const struct {
        const char* option;
        const char* destination;
        const char* unwritten;  // the file named in the note
        const char* kept;       // the note's end and the summary's counts
        const char* summary;
        std::vector<std::string> left;  // what the destination's directory holds
    } cases[] = {
        {"--mbox",
         "out.mbox",
         "out.mbox",
         "; nothing of this run was kept in it",
         "2 files, 0 converted, 1 error, 1 output file not written",
         {"A.PLX", "B.PLX", "C.PLX"}},
        {"--eml",
         ".",
         "B.PLX.eml",
         "",
         "2 files, 1 converted, 1 error, 1 output file not written",
         {"A.PLX", "A.PLX.eml", "B.PLX", "C.PLX"}},
    };
    for (const auto& c : cases) {
        TempDir dir;
        WriteArticle(dir.File("A.PLX"));
        WriteArticle(dir.File("B.PLX"), "Long", std::string(30 * 1024, 'x') + "\r\n");
        WriteArticle(dir.File("C.PLX"));
        Streams limited;
        limited.fileSizeLimit = 16 * 1024;
        const ProgramRun run =
            RunProgram(dir.Path(), {"export", c.option, c.destination, "-j", "1", "A.PLX", "B.PLX", "C.PLX"}, limited);
        EXPECT_EQ(run.status, 2) << c.option;
        EXPECT_EQ(run.err,
                  std::string("A.PLX: Ok...\nB.PLX: Error writing the output file...\ndravlin: cannot write ") +
                      (c.option == std::string("--eml") ? "./" : "") + c.unwritten + ": File too large" + c.kept +
                      "\ndravlin: the run stopped at the write error: 1 file was not exported\n" + c.summary + "\n")
            << c.option;
        std::vector<std::string> left;
        for (const auto& entry : fs::directory_iterator(dir.Path())) left.push_back(entry.path().filename().string());
        std::sort(left.begin(), left.end());
        EXPECT_EQ(left, c.left) << c.option;
    }
}
#endif

// The value of a header of a message file, empty when it has none.
std::string HeaderOf(const std::string& message, const std::string& name) {
    const std::string start = "\n" + name + ": ";
    const size_t at = ("\n" + message.substr(0, message.find("\n\n"))).find(start);
    if (at == std::string::npos) return "";
    const size_t value = at + start.size() - 1;
    return message.substr(value, message.find('\n', value) - value);
}

ForumMessageFields ForumMessageOfThread(uint32_t id, const std::string& body) {
    ForumMessageFields forum;
    forum.header.subject = forum.subject = "Tripods";
    forum.serviceName = "FORUM";
    forum.sectionId = 1;
    forum.messageId = id;
    forum.parentId = id - 1;
    forum.header.created = forum.created = Date(1995, 6, 1, 12, 0, 0);
    forum.authorName = "Author 1";
    forum.authorAddress = "70000,1";
    forum.body = body;
    return forum;
}

// Messages that share a Message-ID: the same mail in the In Basket and a folder, a thread's
// message saved as a forum message too (one message each), and a mail and forum messages that
// only share the ID. Plan order is: the basket, then Mail, then Forums, each folder's files by name.
CabinetFixture SameIdCabinet() {
    CabinetFixture cabinet;
    cabinet.keyFile = {{"MAIL", "001", "Mail"}, {"FORUMS", "002", "Forums"}};
    EMailFixture dinner;
    dinner.subject = dinner.common.subject = "Dinner";
    dinner.messageId = "MSG-Lunch";
    EMailItem text;
    text.text = "Eight at the usual place?\r\n";
    dinner.items = {text};
    cabinet.files = {
        {"BASKET.IN/A.PLX", EMailBytes("Lunch", "Noon at the usual place?\r\n")},
        {"CABINET/MAIL.001/A.PLX", EMailBytes("Lunch", "Noon at the usual place?\r\n")},
        {"CABINET/MAIL.001/B.PLX", dinner.Bytes()},
        {"CABINET/FORUMS.002/1THREAD.THD", ThreadBytes("Tripods", 3, "A sturdy one.\r\n")},
        {"CABINET/FORUMS.002/2SAME.MSG", ForumMessageFile(ForumMessageOfThread(1001, "A sturdy one.\r\n")).Bytes()},
        {"CABINET/FORUMS.002/3OTHER.MSG", ForumMessageFile(ForumMessageOfThread(1001, "A light one.\r\n")).Bytes()},
    };
    // Many more of one ID, the first far longer than the rest: with several workers the later
    // ones are done first, yet the first in the plan keeps the ID.
    for (int i = 0; i < 40; ++i) {
        char name[40];
        std::snprintf(name, sizeof name, "CABINET/FORUMS.002/D%02d.MSG", i);
        const std::string body = i == 0 ? std::string(60000, 'x') + "\r\n" : "Body " + std::to_string(i) + "\r\n";
        cabinet.files.push_back({name, ForumMessageFile(ForumMessageOfThread(5000, body)).Bytes()});
    }
    return cabinet;
}

TEST(ExportCommand, DistinctMessagesKeepDistinctMessageIdsInPlanOrder) {
    TempDir dir;
    SameIdCabinet().WriteTo(dir.Path());
    ASSERT_EQ(RunDravlin({"export", "--eml", dir.File("one"), "-j", "1", "--cabinet", dir.Path()}).status, 0);
    const auto id = [&](const std::string& file) { return HeaderOf(ReadFile(dir.File("one/" + file)), "Message-Id"); };
    EXPECT_EQ(id("In  Basket/A.PLX.eml"), "<MSG-Lunch@mail.cim.invalid>");
    EXPECT_EQ(id("Mail/A.PLX.eml"), "<MSG-Lunch@mail.cim.invalid>");  // the same mail
    const std::string dinner = id("Mail/B.PLX.eml");
    EXPECT_TRUE(dinner.starts_with("<MSG-Lunch.") && dinner.ends_with("@mail.cim.invalid>")) << dinner;
    EXPECT_EQ(dinner.size(), std::string("<MSG-Lunch.0123456789abcdef@mail.cim.invalid>").size()) << dinner;

    EXPECT_EQ(id("Forums/1THREAD.THD.002.eml"), "<1001.1.forum@forum.cim.invalid>");
    EXPECT_EQ(id("Forums/2SAME.MSG.eml"), "<1001.1.forum@forum.cim.invalid>");  // the same message
    const std::string other = id("Forums/3OTHER.MSG.eml");
    EXPECT_TRUE(other.starts_with("<1001.1.forum.") && other.ends_with("@forum.cim.invalid>")) << other;
    // Replies name the first.
    EXPECT_EQ(HeaderOf(ReadFile(dir.File("one/Forums/1THREAD.THD.003.eml")), "In-Reply-To"),
              "<1001.1.forum@forum.cim.invalid>");

    std::set<std::string> ids;
    for (int i = 0; i < 40; ++i) {
        char name[24];
        std::snprintf(name, sizeof name, "Forums/D%02d.MSG.eml", i);
        ids.insert(id(name));
    }
    EXPECT_EQ(ids.size(), 40u);
    EXPECT_TRUE(ids.count("<5000.1.forum@forum.cim.invalid>"));
    EXPECT_EQ(id("Forums/D00.MSG.eml"), "<5000.1.forum@forum.cim.invalid>");

    // The same IDs, byte for byte, whatever the workers, in every format; and again.
    for (const char* option : {"--eml", "--maildir", "--mbox"}) {
        ASSERT_EQ(RunDravlin({"export", option, dir.File("j1"), "-j", "1", "--cabinet", dir.Path()}).status, 0);
        for (int run = 0; run < 3; ++run) {
            ASSERT_EQ(RunDravlin({"export", option, dir.File("j8"), "-j", "8", "--cabinet", dir.Path()}).status, 0);
            EXPECT_EQ(Tree(dir.File("j8")), Tree(dir.File("j1"))) << option;
            fs::remove_all(dir.File("j8"));
        }
        if (std::string(option) == "--eml") {
            EXPECT_EQ(Tree(dir.File("j1")), Tree(dir.File("one")));
        }
        fs::remove_all(dir.File("j1"));
    }
}

#ifndef _WIN32
// A key file of many folders of one name: each folder holds a mail, every tenth none, some end
// with a file that is no message; the last one's mail (the last folder is never empty) takes
// `lastBody`.
void WriteManyFolders(const std::string& root, size_t count, const std::string& text,
                      const std::string& lastBody = "Last\r\n") {
    CabinetFixture cabinet;
    for (size_t i = 0; i < count; ++i) {
        char base[16];
        std::snprintf(base, sizeof base, "F%05zu", i);
        cabinet.keyFile.push_back({base, "", "Folder"});
        const std::string folder = std::string("CABINET/") + base;
        if (i % 10 == 5) continue;
        cabinet.files.push_back(
            {folder + "/M.PLX", EMailBytes("Note " + std::to_string(i), i + 1 == count ? lastBody : text)});
        if (i % 10 == 3) cabinet.files.push_back({folder + "/NOTES.TXT", "not a message"});
    }
    cabinet.WriteTo(root);
    for (const KeyFileEntry& folder : cabinet.keyFile) {
        fs::create_directories(root + "/CABINET/" + FolderDirectoryName(folder));
    }
}

// The directory search found the file: an open that fails is an error with its reason in every
// export of a cabinet, and the other messages are exported all the same.
TEST(ExportCommand, ACabinetMessageThatCannotBeOpenedIsAnError) {
    TempDir root;
    WriteCabinetWithALockedMessage(root.Path());
    const std::string folder = root.File("CABINET/FORUMS.001/");
    for (const char* option : {"--mbox", "--maildir", "--eml", "--html"}) {
        const ProgramRun run =
            RunProgram(root.Path(), {"export", option, "out", "--cabinet", root.File("CABINET")}, AsUnprivileged());
        EXPECT_EQ(run.status, 1) << option;
        EXPECT_EQ(run.err, folder + "A.MSG: Ok...\n" + folder +
                               "B.MSG: Error: File not found... (Permission denied)\n2 files, 1 converted, 1 error\n")
            << option;
        fs::remove_all(root.File("out"));
    }
}

// An mbox file of each of hundreds of folders, with far fewer descriptors than mailboxes: a
// mailbox's file is opened when its first message comes and closed once its folder is done.
TEST(ExportCommand, MboxFilesOfManyFoldersHoldADescriptorOnlyWhileTheyAreWritten) {
    constexpr size_t kFolders = 300;  // 270 mails
    TempDir dir;
    WriteManyFolders(dir.Path(), kFolders, "First\r\n");
    Streams few;
    few.openFileLimit = 64;
    for (const char* jobs : {"1", "4"}) {
        const std::string out = std::string("out") + jobs;
        const ProgramRun run = RunProgram(dir.Path(), {"export", "--mbox", out, "-j", jobs, "--cabinet", "."}, few);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_NE(run.err.find("270 files, 270 converted, 0 errors"), std::string::npos) << run.err;
        const std::map<std::string, std::string> mailboxes = Tree(dir.File(out));
        EXPECT_EQ(mailboxes.size(), kFolders + 2);  // and the two baskets, empty
        size_t messages = 0;
        for (const auto& [name, bytes] : mailboxes) {
            EXPECT_NE(name.front(), '.') << name;
            if (bytes.empty()) continue;
            EXPECT_EQ(bytes.find("\nFrom "), std::string::npos) << name;  // one message
            ++messages;
        }
        EXPECT_EQ(messages, 270u) << jobs;
    }

    // A run that fails at the last folder keeps every mbox file of the run before as it was,
    // those of the folders that it had finished included, and leaves no file of its own.
    const std::map<std::string, std::string> before = Tree(dir.File("out1"));
    WriteManyFolders(dir.Path(), kFolders, "Second\r\n", std::string(30 * 1024, 'x') + "\r\n");
    few.fileSizeLimit = 16 * 1024;
    const ProgramRun failed = RunProgram(dir.Path(), {"export", "--mbox", "out1", "-j", "4", "--cabinet", "."}, few);
    EXPECT_EQ(failed.status, 2) << failed.err;
    EXPECT_NE(failed.err.find("F00299/M.PLX: Error writing the output file..."), std::string::npos) << failed.err;
    EXPECT_NE(failed.err.find("270 files, 0 converted, 1 error, 1 output file not written"), std::string::npos)
        << failed.err;
    EXPECT_EQ(Tree(dir.File("out1")), before);
}

// Under -j a mailbox that cannot be written stops the run: whatever the timing, every file whose
// messages stay is reported and counted, and no message of a file that is not stays. A thread
// whose last message cannot be written keeps none of its messages.
TEST(ExportCommand, AFullDiskUnderJobsKeepsOnlyWholeReportedFiles) {
    TempDir dir;
    const std::string big = std::string(30 * 1024, 'x') + "\r\n";
    std::set<std::string> sources;
    for (int i = 0; i < 40; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "F%02d", i);
        WriteArticle(dir.File(std::string(name) + ".PLX"), name, i % 7 == 6 ? big : kArticleBody);
        sources.insert(std::string(name) + ".PLX");
    }
    ForumThread thread;
    for (uint32_t id = 1; id <= 3; ++id) {
        ThreadMessage message;
        message.id = id;
        message.body = id == 3 ? big : "Answer\r\n";
        thread.messages.push_back(message);
    }
    ThreadFile(thread).WriteTo(dir.File("T.THD"));

    const struct {
        const char* option;
        const char* jobs;
        std::vector<std::string> sources;
    } cases[] = {
        {"--eml", "1", {"T.THD", "*.PLX"}},     {"--eml", "1", {"*.PLX", "T.THD"}},
        {"--eml", "8", {"T.THD", "*.PLX"}},     {"--eml", "8", {"*.PLX", "T.THD"}},
        {"--maildir", "1", {"T.THD", "*.PLX"}}, {"--maildir", "8", {"*.PLX", "T.THD"}},
    };
    for (const auto& c : cases) {
        const std::string trace = std::string(c.option) + " -j " + c.jobs + " " + c.sources.front();
        std::vector<std::string> args{"export", c.option, "out", "-j", c.jobs};
        args.insert(args.end(), c.sources.begin(), c.sources.end());
        Streams limited;
        limited.fileSizeLimit = 16 * 1024;
        const ProgramRun run = RunProgram(dir.Path(), args, limited);
        EXPECT_EQ(run.status, 2) << trace;

        // The sources of the messages that stay, by their subjects.
        std::map<std::string, size_t> kept;
        for (const auto& entry : fs::recursive_directory_iterator(dir.File("out"))) {
            EXPECT_NE(entry.path().filename().string().front(), '.') << trace << entry.path();
            if (!entry.is_regular_file()) continue;
            EXPECT_NE(entry.path().parent_path().filename(), "tmp") << trace << entry.path();
            ++kept[HeaderOf(ReadFile(entry.path().string()), "Subject")];
        }
        EXPECT_EQ(kept.count("Topic"), 0u) << trace;
        size_t reported = 0;
        for (const std::string& source : sources) {
            const bool ok = run.err.find(source + ": Ok...\n") != std::string::npos;
            EXPECT_EQ(kept.count(source.substr(0, 3)), ok ? 1u : 0u) << trace << " " << source << "\n" << run.err;
            reported += ok;
        }
        EXPECT_EQ(kept.size(), reported) << trace;
        EXPECT_NE(run.err.find(std::to_string(reported) + " converted"), std::string::npos) << trace << run.err;
        if (std::string(c.jobs) == "1") {
            const bool threadFirst = c.sources.front() == "T.THD";
            EXPECT_NE(run.err.find(std::string("the run stopped at the write error: ") +
                                   (threadFirst ? "40 files were" : "34 files were") + " not exported\n"),
                      std::string::npos)
                << trace << run.err;
        }
        fs::remove_all(dir.File("out"));
    }
}
// A second Ctrl+C while the messages are being stored: every source keeps all of its messages or
// none, and every source that keeps any is named by its status line.
TEST(ExportCommand, ASecondInterruptionKeepsEachFileWholeOrNotAtAllAndNamed) {
    TempDir dir;
    std::map<std::string, size_t> messagesOf;  // by source, its subject is its name
    for (int t = 0; t < 6; ++t) {
        ForumThread thread;
        thread.subject = "T" + std::to_string(t);
        for (uint32_t id = 1; id <= 500; ++id) {
            ThreadMessage message;
            message.id = id;
            message.body = thread.subject + " answer " + std::to_string(id) + "\r\n" + std::string(2000, 'x') + "\r\n";
            thread.messages.push_back(message);
        }
        ThreadFile(thread).WriteTo(dir.File(thread.subject + ".THD"));
        messagesOf[thread.subject + ".THD"] = thread.messages.size();
    }
    for (int i = 0; i < 30; ++i) {
        const std::string name = "A" + std::to_string(i);
        WriteArticle(dir.File(name + ".PLX"), name);
        messagesOf[name + ".PLX"] = 1;
    }
    const struct {
        const char* option;
        const char* jobs;
        const char* watched;  // where the message files appear
    } cases[] = {
        {"--eml", "6", "out"},
        {"--maildir", "6", "out/cur"},
        {"--eml", "1", "out"},
    };
    for (const auto& c : cases) {
        const std::string trace = std::string(c.option) + " -j " + c.jobs;
        fs::create_directories(dir.File(c.watched));
        const int watch = ::inotify_init1(IN_CLOEXEC);
        ASSERT_GE(watch, 0);
        ASSERT_GE(::inotify_add_watch(watch, dir.File(c.watched).c_str(), IN_CREATE | IN_MOVED_TO), 0);
        const std::string errFile = dir.File("err.txt");
        const std::vector<std::string> args{DRAVLIN_PROGRAM, "export", c.option, "out", "-j",
                                            c.jobs,          "T*.THD", "A*.PLX"};
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::dup2(::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666), 2);
            if (::chdir(dir.Path().c_str()) != 0) _exit(126);
            std::vector<char*> argv;
            for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
            argv.push_back(nullptr);
            ::execv(argv[0], argv.data());
            _exit(127);
        }
        ASSERT_GT(pid, 0);
        // The first message file is there: the store is under way.
        char events[4096];
        ASSERT_GT(::read(watch, events, sizeof events), 0) << trace;
        ::close(watch);
        // The first signal stops the run after the files in progress; one taken after it ends the
        // program. Two sent close together may come as one (a busy machine runs the program only
        // later), so the second is sent again until the program has ended.
        ::kill(pid, SIGINT);
        int status = 0;
        pid_t ended = 0;
        while ((ended = ::waitpid(pid, &status, WNOHANG)) == 0) {
            ::usleep(1000);
            ::kill(pid, SIGINT);
        }
        ASSERT_EQ(ended, pid);
        ASSERT_TRUE(WIFSIGNALED(status)) << trace << " ended before the second signal: " << status;
        EXPECT_EQ(WTERMSIG(status), SIGINT) << trace;

        const std::string err = ReadFile(errFile);
        std::map<std::string, size_t> kept;
        for (const auto& entry : fs::recursive_directory_iterator(dir.File("out"))) {
            EXPECT_NE(entry.path().filename().string().front(), '.') << trace << entry.path();
            if (!entry.is_regular_file()) continue;
            EXPECT_NE(entry.path().parent_path().filename(), "tmp") << trace << entry.path();
            const std::string subject = HeaderOf(ReadFile(entry.path().string()), "Subject");
            ++kept[subject + (subject.front() == 'T' ? ".THD" : ".PLX")];
        }
        size_t named = 0;
        for (const auto& [source, count] : messagesOf) {
            const bool reported = err.find(source + ": Ok...\n") != std::string::npos;
            EXPECT_EQ(kept[source], reported ? count : 0u) << trace << " " << source << "\n" << err;
            named += reported;
        }
        EXPECT_LT(named, messagesOf.size()) << trace << ": the run was not cut short";
        fs::remove_all(dir.File("out"));
    }
}
#endif

TEST(CabinetDirectory, TheCimDirectoryAboveTheCabinetIsAcceptedToo) {
    TempDir dir;
    MailCabinet().WriteTo(dir.Path(), NameCase::Lower);
    fs::create_directory(dir.File("aaa"));  // a directory without a key file comes first
    const struct {
        std::string given;
        std::string found;
    } cases[] = {
        {dir.File("cabinet"), dir.File("cabinet")},
        {dir.Path(), dir.File("cabinet")},
        {dir.File("aaa"), dir.File("aaa")},
        {dir.File("missing"), dir.File("missing")},
    };
    for (const auto& c : cases) EXPECT_EQ(cli::FindCabinetDirectory(c.given), c.found) << c.given;

    // Every command that takes a cabinet takes it so.
    const CliRun folders = RunDravlin({"folders", dir.Path()});
    EXPECT_EQ(folders.status, 0) << folders.err;
    EXPECT_NE(folders.out.find("Mail 1.2/old"), std::string::npos) << folders.out;
    const CliRun convert = RunDravlin({"convert", "--cabinet", dir.Path(), "-o", dir.File("all.txt")});
    EXPECT_EQ(convert.status, 0) << convert.err;
    EXPECT_NE(ReadFile(dir.File("all.txt")).find("Which lens?"), std::string::npos) << convert.err;
}

}  // namespace
}  // namespace dravlin::test
