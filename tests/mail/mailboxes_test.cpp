#include "mail/mailboxes.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "mail/mailbox_names.h"
#include "platform/temporary_files.h"
#include "tests/support/engine_run.h"

namespace dravlin::mail {
namespace {

using test::ReadFile;
using test::TempDir;

SerializedMessage Message(std::string bytes, std::string fingerprint = "0123456789abcdef0123456789abcdef") {
    SerializedMessage message;
    message.bytes = std::move(bytes);
    message.fingerprint = std::move(fingerprint);
    message.envelopeSender = "76543.210@compuserve.com";
    message.unixTime = 826448400;  // Sun, 10 Mar 1996 09:00:00 UTC
    return message;
}

TEST(Mbox, FromLinesEscapedAsMboxrd) {
    struct Case {
        const char* body;
        const char* stored;
    };
    const Case cases[] = {
        {"From here\n", ">From here\n"},
        {">From a quote\n", ">>From a quote\n"},
        {">>>From deep\n", ">>>>From deep\n"},
        {"From\n", "From\n"},  // no blank after it: no separator line
        {" From indented\n", " From indented\n"},
        {"Fromage\n", "Fromage\n"},
        {">Fro\n", ">Fro\n"},
        {"a\nFrom b\nc", "a\n>From b\nc\n"},  // a last line without line feed is ended
    };
    for (const Case& c : cases) {
        std::string mbox;
        AppendMboxEntry(mbox, Message(std::string("Subject: x\n\n") + c.body));
        EXPECT_EQ(mbox, std::string("From 76543.210@compuserve.com Sun Mar 10 09:00:00 1996\nSubject: x\n\n") +
                            c.stored + "\n")
            << c.body;
    }
}

// The message's bytes in a held file of its own, as the writer holds a message too large for memory.
HeldFile HeldCopy(const std::string& directory, const std::string& bytes) {
    const int fd = platform::CreateScratchFile(directory);
    EXPECT_GE(fd, 0);
    EXPECT_EQ(::write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    return HeldFile(fd, bytes.size());
}

// A held message is stored as the same message in memory is, its lines escaped across the
// blocks in which it is read (a "From " line begins one byte before the second block).
TEST(Mailboxes, AHeldMessageIsStoredAsTheSameMessageInMemory) {
    TempDir dir;
    const std::string bytes = "Subject: x\n\n" + std::string((1 << 20) - 14, 'a') + "\nFrom b\n>From c\nFrom";
    const SerializedMessage inMemory = Message(bytes);
    SerializedMessage held = Message("");
    held.held = HeldCopy(dir.Path(), bytes);
    std::string expected, stored;
    AppendMboxEntry(expected, inMemory);
    AppendMboxEntry(stored, held);
    EXPECT_EQ(stored, expected);
    EXPECT_NE(expected.find("a\n>From b\n>>From c\nFrom\n\n"), std::string::npos);

    std::string error;
    const std::unique_ptr<Mailbox> eml = OpenMailbox(MailboxFormat::kEml, dir.File("eml"), false, error);
    ASSERT_TRUE(eml) << error;
    EXPECT_EQ(eml->Store({held}, "X"), "");
    EXPECT_EQ(ReadFile(dir.File("eml/X.eml")), bytes);
}

TEST(Mbox, FromLineNamesTheSenderOrTheMailSystem) {
    SerializedMessage message = Message("x\n");
    EXPECT_EQ(MboxFromLine(message), "From 76543.210@compuserve.com Sun Mar 10 09:00:00 1996");
    message.envelopeSender = "\"MHS:John Doe\"@compuserve.com";
    message.unixTime.reset();
    EXPECT_EQ(MboxFromLine(message), "From MAILER-DAEMON Thu Jan  1 00:00:00 1970");
    message.envelopeSender.clear();
    EXPECT_EQ(MboxFromLine(message), "From MAILER-DAEMON Thu Jan  1 00:00:00 1970");
}

TEST(Mbox, ReplacesTheFileOnlyWhenFinished) {
    TempDir dir;
    const std::string path = dir.File("out.mbox");
    {
        std::ofstream(path) << "old";
        std::string error;
        std::unique_ptr<Mailbox> mbox = OpenMailbox(MailboxFormat::kMbox, path, false, error);
        ASSERT_TRUE(mbox) << error;
        EXPECT_TRUE(mbox->InOrder());
        EXPECT_EQ(mbox->Store({Message("A\n"), Message("B\n")}, "X"), "");
        EXPECT_EQ(ReadFile(path), "old");  // a run that stops keeps nothing of it
    }
    EXPECT_EQ(ReadFile(path), "old");
    std::string error;
    std::unique_ptr<Mailbox> mbox = OpenMailbox(MailboxFormat::kMbox, path, false, error);
    ASSERT_TRUE(mbox);
    EXPECT_EQ(mbox->Store({Message("A\n")}, "X"), "");
    EXPECT_EQ(mbox->Finish(), "");
    EXPECT_EQ(ReadFile(path), "From 76543.210@compuserve.com Sun Mar 10 09:00:00 1996\nA\n\n");
}

// A message file or a cabinet's key file is never written over, by an mbox or by an .eml file.
TEST(Mbox, ACimFileIsNeverMadeAMailbox) {
    const struct {
        const char* bytes;
        const char* reason;
    } files[] = {
        {"VIS000 and the rest", "it is a CIM file"},
        {"CIM KEYFILE\x01 and the folders", "it is the key file of a CIM filing cabinet"},
    };
    for (const auto& file : files) {
        SCOPED_TRACE(file.reason);
        TempDir dir;
        const std::string path = dir.File("CABINET.DAT");
        std::ofstream(path) << file.bytes;
        std::string error;
        EXPECT_FALSE(OpenMailbox(MailboxFormat::kMbox, path, false, error));
        EXPECT_EQ(error, "cannot write " + path + ": " + file.reason);
        EXPECT_EQ(ReadFile(path), file.bytes);

        const std::string eml = dir.File("KEY.eml");
        std::ofstream(eml) << file.bytes;
        std::unique_ptr<Mailbox> directory = OpenMailbox(MailboxFormat::kEml, dir.Path(), false, error);
        ASSERT_TRUE(directory) << error;
        EXPECT_EQ(directory->Store({Message("One\n")}, "KEY"), "cannot write " + eml + ": " + file.reason);
        EXPECT_EQ(ReadFile(eml), file.bytes);
    }
}

std::set<std::string> Entries(const std::string& directory) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(directory)) names.insert(entry.path().filename());
    return names;
}

TEST(Maildir, MessagesInCurNamedByContentWithTheirSeenFlag) {
    TempDir dir;
    const std::string path = dir.File("Mail");
    std::string error;
    std::unique_ptr<Mailbox> maildir = OpenMailbox(MailboxFormat::kMaildir, path, false, error);
    ASSERT_TRUE(maildir) << error;
    SerializedMessage seen = Message("Seen\n", "11111111111111111111111111111111");
    seen.seen = true;
    const SerializedMessage unread = Message("Unread\n", "22222222222222222222222222222222");
    EXPECT_EQ(maildir->Store({seen, unread}, "X"), "");
    // The same message again takes the same name: nothing is doubled.
    EXPECT_EQ(maildir->Store({seen}, "Y"), "");
    EXPECT_EQ(maildir->Finish(), "");
    EXPECT_EQ(Entries(path), (std::set<std::string>{"cur", "new", "tmp"}));
    EXPECT_TRUE(Entries(path + "/tmp").empty());
    EXPECT_EQ(Entries(path + "/cur"), (std::set<std::string>{"11111111111111111111111111111111.dravlin:2,S",
                                                             "22222222222222222222222222222222.dravlin:2,"}));
    EXPECT_EQ(ReadFile(path + "/cur/22222222222222222222222222222222.dravlin:2,"), "Unread\n");

    std::unique_ptr<Mailbox> folder = OpenMailbox(MailboxFormat::kMaildir, path + "/.Forums", true, error);
    ASSERT_TRUE(folder) << error;
    EXPECT_EQ(Entries(path + "/.Forums"), (std::set<std::string>{"cur", "maildirfolder", "new", "tmp"}));
}

TEST(Eml, OneFilePerMessageNamedAfterTheSource) {
    TempDir dir;
    const std::string path = dir.File("eml");
    std::string error;
    std::unique_ptr<Mailbox> eml = OpenMailbox(MailboxFormat::kEml, path, false, error);
    ASSERT_TRUE(eml) << error;
    EXPECT_EQ(eml->Store({Message("One\n")}, "FROMAGE.MSG"), "");
    EXPECT_EQ(eml->Store({Message("A\n"), Message("B\n")}, "SOURDOUG.THD"), "");
    EXPECT_EQ(Entries(path),
              (std::set<std::string>{"FROMAGE.MSG.eml", "SOURDOUG.THD.001.eml", "SOURDOUG.THD.002.eml"}));
    EXPECT_EQ(ReadFile(path + "/SOURDOUG.THD.002.eml"), "B\n");
}

// Every file below a directory with its bytes.
std::map<std::string, std::string> Files(const std::string& root) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (entry.is_regular_file()) files[entry.path().string()] = ReadFile(entry.path().string());
    }
    return files;
}

// A source's messages are stored all or none: a message that cannot be written, or a run that
// stops, takes away the files made for the others; a file that was there before stays.
TEST(Mailboxes, ASourceIsStoredWholeOrNotAtAll) {
    for (const MailboxFormat format : {MailboxFormat::kMaildir, MailboxFormat::kEml}) {
        SCOPED_TRACE(format == MailboxFormat::kEml ? "eml" : "Maildir");
        TempDir dir;
        std::string error;
        const std::unique_ptr<Mailbox> mailbox = OpenMailbox(format, dir.File("box"), false, error);
        ASSERT_TRUE(mailbox) << error;
        const SerializedMessage before = Message("Before\n", "11111111111111111111111111111111");
        ASSERT_EQ(mailbox->Store({before}, "A.MSG"), "");
        const std::map<std::string, std::string> stored = Files(dir.File("box"));

        // A held message whose file cannot be read back, the last of three.
        SerializedMessage unreadable = Message("", "33333333333333333333333333333333");
        unreadable.held = HeldFile(::open(dir.File("write-only").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600), 10);
        const Mailbox::Stored failed = mailbox->StoreUnlessStopped(
            {before, Message("Two\n", "22222222222222222222222222222222"), unreadable}, "A.MSG", nullptr);
        EXPECT_NE(failed.failure.find("Bad file descriptor"), std::string::npos) << failed.failure;
        EXPECT_FALSE(failed.abandoned);
        EXPECT_EQ(Files(dir.File("box")), stored);

        const std::atomic<bool> stop{true};
        const Mailbox::Stored abandoned =
            mailbox->StoreUnlessStopped({Message("Three\n", "44444444444444444444444444444444")}, "B.MSG", &stop);
        EXPECT_EQ(abandoned.failure, "");
        EXPECT_TRUE(abandoned.abandoned);
        EXPECT_EQ(Files(dir.File("box")), stored);
    }
}

TEST(MailboxNames, AfterTheFoldersTrimmedCleanedAndNumbered) {
    struct Case {
        MailboxFormat format;
        std::vector<std::string> folders;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {MailboxFormat::kMaildir, {"  In  Basket", "  Out Basket", "Forums"}, {"In  Basket", "Out Basket", "Forums"}},
        {MailboxFormat::kMaildir, {"Mail 1.2/3", ".hidden"}, {"Mail 1_2_3", "_hidden"}},
        {MailboxFormat::kMbox, {"Mail 1.2/3", ".hidden"}, {"Mail 1.2_3", "_hidden"}},
        {MailboxFormat::kEml, {"News", "news", "News", "   "}, {"News", "news 2", "News 3", "Folder"}},
        {MailboxFormat::kMaildir, {"A.B", "A/B"}, {"A_B", "A_B 2"}},
        // Every control character, C0, DEL, C1 and the bidirectional ones, and bytes that are no UTF-8.
        {MailboxFormat::kMbox,
         {"Esc\x1b[1m", "Bell\x07\x7F", "C1 \xC2\x9D\xC2\x9B", "Bidi\xE2\x80\xAEtxt", "Bad \xFF", "Caf\xC3\xA9 \tTab"},
         {"Esc_[1m", "Bell__", "C1 __", "Bidi_txt", "Bad _", "Caf\xC3\xA9 _Tab"}},
        {MailboxFormat::kEml, {"\x1b", "_"}, {"_", "_ 2"}},
    };
    for (const Case& c : cases) EXPECT_EQ(MailboxNames(c.folders, c.format, FolderNameCharset::kUtf8), c.names);
}

// Numbers go on from where the base left off, a folder that already has a numbered name keeps
// it, and the number a collision takes is never one an earlier name holds.
TEST(MailboxNames, CollisionsNumberedInOrder) {
    struct Case {
        std::vector<std::string> folders;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {{"A", "a", "A", "A"}, {"A", "a 2", "A 3", "A 4"}},
        {{"A 2", "A", "A", "A"}, {"A 2", "A", "A 3", "A 4"}},
        {{"A", "A", "A 2", "A 2"}, {"A", "A 2", "A 2 2", "A 2 3"}},
        {{"A", "A 3", "A", "A", "A"}, {"A", "A 3", "A 2", "A 4", "A 5"}},
        {{"B", "A", "B", "A"}, {"B", "A", "B 2", "A 2"}},
    };
    for (const Case& c : cases) EXPECT_EQ(MailboxNames(c.folders, MailboxFormat::kMbox), c.names);

    std::vector<std::string> many(20000, "Same");
    many.insert(many.begin() + 7, "Same 9");
    const std::vector<std::string> names = MailboxNames(many, MailboxFormat::kMbox);
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size());
    EXPECT_EQ(names[0], "Same");
    EXPECT_EQ(names[7], "Same 9");
    EXPECT_EQ(names[9], "Same 10");  // the eighth "Same" passes over the folder named "Same 9"
    EXPECT_EQ(names.back(), "Same 20001");
}

TEST(DistinctNames, SeparatorBetweenNameAndNumber) {
    DistinctNames stems("-");
    EXPECT_EQ(stems.For("MAIL.PLX"), "MAIL.PLX");
    EXPECT_EQ(stems.For("mail.plx"), "mail.plx-2");
    EXPECT_EQ(stems.For("MAIL.PLX"), "MAIL.PLX-3");
}

TEST(ModifiedUtf7, AsImapServersReadFolderNames) {
    struct Case {
        const char* utf8;
        const char* encoded;
    };
    const Case cases[] = {
        {"", ""},
        {"Inbox", "Inbox"},
        {" !\"#$%'()*+,-./0129:;<=>?@[\\]^_`{|}~", " !\"#$%'()*+,-./0129:;<=>?@[\\]^_`{|}~"},
        {"&", "&-"},
        {"News & caf\xC3\xA9s", "News &- caf&AOk-s"},
        {"\xC3\xA9", "&AOk-"},
        {"\xC3\xA9\xC3\xA8", "&AOkA6A-"},            // one run, two characters
        {"\xC3\xA9\xC3\xA8\xC3\xAA", "&AOkA6ADq-"},  // three: 48 bits, no padding
        {"\xC3\xA9-\xC3\xA8", "&AOk--&AOg-"},        // a '-' after a run stays itself
        {"&\xC3\xA9&", "&-&AOk-&-"},
        {"\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E", "&ZeVnLIqe-"},  // RFC 3501's example
        {"~peter/mail/\xE5\x8F\xB0\xE5\x8C\x97/\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E",
         "~peter/mail/&U,BTFw-/&ZeVnLIqe-"},              // ',' for '/'
        {"\xF0\x9F\x93\xA7 Mail", "&2D3c5w- Mail"},       // outside the BMP: a surrogate pair
        {"a\xF0\x9F\x98\x80\xC3\xA9", "a&2D3eAADp-"},     // a pair and a BMP character in one run
        {"Mail.Caf\xC3\xA9.2024", "Mail.Caf&AOk-.2024"},  // the Maildir++ separator kept
        {"\x7F\x1B", "&AH8AGw-"},                         // no control character is printable
    };
    for (const Case& c : cases) EXPECT_EQ(ModifiedUtf7(c.utf8), c.encoded) << c.utf8;
}

// A Maildir's folder names in modified UTF-7 unless UTF-8 is asked for; files' names in UTF-8.
// Names are told apart as a case-blind file system would see them: two encodings that differ
// only in the case of their base64 are one name there.
TEST(MailboxNames, MaildirFoldersInModifiedUtf7) {
    const std::vector<std::string> folders = {"News & caf\xC3\xA9s", "caf\xC3\xA9", "CAF\xC3\xA9",
                                              "\xC3\xA9\xC3\xA8\xC3\xAA", "\xC3\xA9\xC3\xA8\xC3\x90"};
    EXPECT_EQ(MailboxNames(folders, MailboxFormat::kMaildir),
              (std::vector<std::string>{"News &- caf&AOk-s", "caf&AOk-", "CAF&AOk- 2", "&AOkA6ADq-", "&AOkA6ADQ- 2"}));
    EXPECT_EQ(MailboxNames(folders, MailboxFormat::kMaildir, FolderNameCharset::kUtf8),
              (std::vector<std::string>{"News & caf\xC3\xA9s", "caf\xC3\xA9", "CAF\xC3\xA9 2",
                                        "\xC3\xA9\xC3\xA8\xC3\xAA", "\xC3\xA9\xC3\xA8\xC3\x90"}));
    for (const MailboxFormat format : {MailboxFormat::kMbox, MailboxFormat::kEml}) {
        EXPECT_EQ(MailboxNames({"News & caf\xC3\xA9s"}, format), (std::vector<std::string>{"News & caf\xC3\xA9s"}));
    }
}

}  // namespace
}  // namespace dravlin::mail
