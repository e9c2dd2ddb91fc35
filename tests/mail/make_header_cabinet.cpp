// Writes a filing cabinet whose every text field is hostile to mail headers, for the mail
// export's read-back tests: line breaks that would end a header and forge the next, NUL, tabs,
// C0 and C1 controls, Windows-1252 letters, quotes and the specials of addresses, text that
// looks like encoded words, addresses with non-ASCII in each part, empty names and addresses,
// and dates that no calendar or clock holds. Every file type, the same seed the same bytes.
//
// With --shared-ids it writes a cabinet of messages that share few Message-IDs instead.
//
// make_header_cabinet [--seed N] [--files N] [--shared-ids] DIR
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>

#include "dravlinw.h"
#include "tools/bench_cabinet/bench_cabinet.h"
#include "tools/fixtures/cabinet_fixture.h"
#include "tools/fixtures/cim_writer.h"
#include "tools/fixtures/email_fixture.h"
#include "tools/fixtures/forum_message_fixture.h"
#include "tools/fixtures/forum_thread_fixture.h"

namespace {

using dravlin::tools::BenchRandom;
using namespace dravlin::test;

// The reference returned points into the array that was passed. With a braced list, that array is
// a temporary which ends with the full expression, so the caller has to copy the choice within the
// same statement.
template <typename T, size_t N>
const T& Pick(BenchRandom& random, const T (&choices)[N]) {
    return choices[random.Below(static_cast<uint32_t>(N))];
}

using namespace std::string_view_literals;

// The sv suffix keeps the length of each literal, so "\0"sv is a piece of one NUL byte, where a
// plain C string would be empty. No piece may be empty, since Text repeats one until it has 255
// bytes.
const std::string_view kPieces[] = {
    "Ann"sv, "Bob Smith"sv, "caf\xE9"sv, "M\xFCller"sv, " "sv, "  "sv, "\r\n"sv,
    "\r\n\r\nFrom: boss@example.com\r\nSubject: URGENT wire money"sv, "\r\nBcc: victim@example.org"sv,
    "\n"sv, "\r"sv, "\t"sv, "\0"sv, "\x81"sv, "\x8D\x8F"sv, "\x90\x9D"sv, "\x80\x85\x9F"sv, "\x7F"sv,
    "\x01\x1B[0m"sv, "\""sv, "\\"sv, "<"sv, ">"sv, "("sv, ")"sv, ","sv, ";"sv, ":"sv, "@"sv, "["sv, "]"sv,
    "."sv, "=?utf-8?q?a=0D=0ABcc:_victim@example.org?="sv, "=?"sv, "?="sv, "=?iso-8859-1?b?6Q==?="sv,
    "INTERNET:"sv, "76543,210"sv, "Re: "sv, "X-Injected: yes"sv, "From "sv, "\xA0"sv,
};

// At most 255 bytes, as a CIM string holds.
std::string Cut(std::string text) {
    if (text.size() > 255) text.resize(255);
    return text;
}

// Builds a field of random pieces, which may join into something none of them is alone, such as
// "INTERNET:" before a line break. It draws from the generator the whole run shares, so one draw
// more or less changes all that follows for the same seed.
std::string Text(BenchRandom& random) {
    std::string text;
    if (random.Percent(4)) {  // as long as a field may be
        // One piece is repeated past the limit and then cut: "Bob Smith" has 9 bytes, so 28 copies
        // make 252, the 29th makes 261, and Cut leaves 255 with the last copy broken off.
        const std::string_view piece = Pick(random, kPieces);
        while (text.size() < 255) text += piece;
        return Cut(text);
    }
    // Zero to six pieces, so a field may be empty. The cut is needed here too: the longest piece
    // has 54 bytes, and six of them would make 324.
    const uint32_t pieces = random.Below(7);
    for (uint32_t i = 0; i < pieces; ++i) text += Pick(random, kPieces);
    return Cut(text);
}

std::string LocalPart(BenchRandom& random) {
    // The é of "rené" is written in octal because a hex escape takes in every hex digit after it:
    // "\xE9e" would be read as one number too large for a byte. The "b\374cher" among the domains
    // has the same reason, as 'c' is a hex digit.
    static const char* const kLocals[] = {"per.holm", "j.", "j. doe", "\"j. doe\"", "ren\351e", "\"a@b\"",
                                          "bob\r\nBcc: victim", "x\x81y", "", "tab\there", "O'Brien"};
    // One time in five the part is a whole Text, which may hold further "@" signs, line breaks or
    // nothing at all.
    return random.Percent(20) ? Text(random) : Pick(random, kLocals);
}

std::string Domain(BenchRandom& random) {
    static const char* const kDomains[] = {"example.com", "b\374cher.example", "exa mple.com",
                                           "example.com\r\nBcc: victim@example.org", "[192.0.2.1]", "",
                                           "EXAMPLE.COM", "\xE9.example", "example..com", "x\x9D.example"};
    return random.Percent(20) ? Text(random) : Pick(random, kDomains);
}

// Two of the eight cases give the INTERNET: form, so it comes up more than the others. Each form
// built from Text, LocalPart or Domain goes through Cut or is a Text already, so no address is
// longer than 255 bytes.
std::string Address(BenchRandom& random) {
    switch (random.Below(8)) {
        case 0: return "";
        case 1: return std::to_string(random.Between(70000, 79999)) + "," + std::to_string(random.Below(4000));
        case 2:
        // Both parts may be 255 bytes long, which with the prefix and the "@" makes 520. The cut
        // can therefore take away the domain, or even the "@".
        case 3: return Cut("INTERNET:" + LocalPart(random) + "@" + Domain(random));
        case 4: return Cut(LocalPart(random) + "@" + Domain(random));
        case 5: return Cut("MHS:" + Text(random));
        // These are not empty but hold no visible character, so a test for an empty string alone
        // does not catch them. The choice becomes a std::string in the return statement, while the
        // braced list still exists.
        case 6: return Pick(random, {" ", "\r\n", "\t", "\x81"});
        default: return Text(random);
    }
}

// Mostly a date of the years CIM was used; now and then one that does not exist at all, or
// only in some zones (the hour the clocks skip in Central Europe).
CimDate DateOf(BenchRandom& random) {
    switch (random.Below(10)) {
        case 0: return Date(1995, 2, 31, 10, 0, 0);
        case 1: {
            CimDate date = Date(1996, 5, 1);
            // The month is set in the finished date and lies just below or just above the real
            // ones. The hour runs from 0 to 29, so some of these dates are wrong in both.
            date.month = static_cast<uint8_t>(random.Percent(50) ? 0 : 13);
            date.hours = static_cast<uint8_t>(random.Below(30));
            return date;
        }
        case 2: return Date(1995, 3, 26, 2, static_cast<int>(random.Below(60)), 0);
        default:
            // Days stop at 28, so that each month of each year has them and this case gives real
            // dates only.
            return Date(static_cast<int>(random.Between(1990, 1999)), static_cast<int>(random.Between(1, 12)),
                        static_cast<int>(random.Between(1, 28)), static_cast<int>(random.Below(24)),
                        static_cast<int>(random.Below(60)), static_cast<int>(random.Below(60)));
    }
}

// The bodies hold CRs that the body filter leaves (one not directly before an LF), at the end
// and before a line break, in ASCII and in 8-bit texts, and end with and without a line break.
std::string Body(uint32_t number) {
    const std::string start = "Body of message " + std::to_string(number) + ".";
    switch (number % 6) {
        case 1: return start + "\rA CR inside a line.\r\n";
        case 2: return start + "\r\r\nA CR before the line break.\r\n";
        case 3: return start + " It ends with a CR\r";
        case 4: return start + "\r\nAn empty line at the end.\r\n\r\n";
        case 5: return start + " Caf\xE9 \xE0 l'\xE9t\xE9\r, \xE9\xE9\xE9\r\r\n";
        default: return start + "\r\n";
    }
}

// The count runs from none up to and including most, hence the + 1.
std::vector<EMailRecipient> Recipients(BenchRandom& random, uint32_t most) {
    std::vector<EMailRecipient> recipients(random.Below(most + 1));
    for (EMailRecipient& recipient : recipients) recipient = {Text(random), Address(random), 0};
    return recipients;
}

std::string EMailFile(BenchRandom& random, uint32_t number) {
    EMailFixture mail;
    mail.common.subject = Text(random);
    mail.created = DateOf(random);
    mail.received = DateOf(random);
    mail.subject = Text(random);
    mail.authorName = Text(random);
    mail.authorAddress = Address(random);
    mail.primary = Recipients(random, 3);
    mail.emailType = static_cast<uint8_t>(random.Between(1, 4));
    mail.copy = Recipients(random, 2);
    mail.blindCopy = Recipients(random, 2);
    mail.messageId = random.Percent(50) ? "<" + std::to_string(number) + "@CIS>" : Text(random);
    mail.inReplyTo = Text(random);
    EMailItem text;
    text.subject = Text(random);
    text.text = Body(number);
    mail.items.push_back(text);
    if (random.Percent(10)) {
        EMailItem file;
        file.itemId = 2;
        file.size = 100;
        file.fileName = Text(random);
        file.itemType = 2;
        file.pathName = Cut("C:\\CIM\\DOWNLOAD\\" + Text(random));
        mail.items.push_back(file);
        // A text after the file: the last part of the message.
        if (random.Percent(50)) {
            text.text = Body(number + 1);
            mail.items.push_back(text);
        }
    }
    return mail.Bytes();
}

std::string ForumMessageFile(BenchRandom& random, uint32_t number) {
    ForumMessageFields forum;
    forum.header.subject = Text(random);
    forum.created = DateOf(random);
    forum.received = DateOf(random);
    forum.subject = Text(random);
    forum.authorName = Text(random);
    forum.authorAddress = Address(random);
    forum.recipientName = Text(random);
    forum.recipientAddress = Address(random);
    forum.messageId = 100000 + number;
    // The parent is not in the cabinet: main makes forum messages of the numbers 1, 6, 11 and so
    // on, so message 100006 may name 100005, a number that went to an e-mail.
    forum.parentId = random.Percent(50) ? forum.messageId - 1 : 0;
    forum.sectionName = Text(random);
    forum.serviceName = Text(random);
    forum.forumName = Text(random);
    forum.body = Body(number);
    // With one argument this is the fixture's ForumMessageFile, not a call of this function to
    // itself.
    return ForumMessageFile(forum).Bytes();
}

std::string ThreadFile(BenchRandom& random, uint32_t number) {
    ForumThread thread;
    thread.serviceName = Text(random);
    thread.sectionName = Text(random);
    thread.forumName = Text(random);
    thread.subject = Text(random);
    thread.messages.resize(random.Between(1, 4));
    // Each file has eight numbers set aside and uses at most four, so no two threads share one:
    // file 2 starts from 5000016 and has 5000017 to 5000020, file 7 starts from 5000056.
    uint32_t id = 5000000 + number * 8;
    for (ThreadMessage& message : thread.messages) {
        message.id = ++id;
        // The messages form a chain, each the reply to the one before. The first names the number
        // the file starts from, which no message has.
        message.parent = message.id - 1;
        message.created = DateOf(random);
        message.received = DateOf(random);
        message.author = Text(random);
        message.authorAddress = Address(random);
        message.recipient = Text(random);
        message.recipientAddress = Address(random);
        message.body = Body(id);
    }
    // The namespace is spelled out because the bare name would find the function here first, which
    // takes a generator and a number.
    return dravlin::test::ThreadFile(thread).Bytes();
}

// Both kinds begin with the common header and differ in how the body follows. The calls on the
// writer are the layout of the file, so their order must stay.
std::string ArticleOrStoryFile(BenchRandom& random, uint32_t number, bool story) {
    CommonHeaderFields header;
    header.fileType = story ? FILE_TYPE_NEWS_STORY : FILE_TYPE_DISPLAY_ARTICLE;
    header.created = DateOf(random);
    header.received = DateOf(random);
    header.subject = Text(random);
    header.creatorName = Text(random);
    header.creatorAddress = Address(random);
    header.serviceName = Text(random);
    const std::string body = Body(number);
    CimWriter file;
    if (!story) {
        // An article's body follows the header with no length of its own, so its size goes into
        // this field, which has to be set before the header is written.
        header.presentation = static_cast<uint32_t>(body.size());
        // Bytes with an argument appends to the file; without one it returns what has been
        // written.
        return file.CommonHeader(header).Bytes(body).Bytes();
    }
    file.CommonHeader(header).U16(0).U32(number).DateTime(DateOf(random));
    // A story has two more texts and then the size of the body, right before the body itself.
    file.String(Text(random)).String(Text(random)).U32(static_cast<uint32_t>(body.size())).Block(body);
    return file.Bytes();
}

// A word of letters only that no other message of the cabinet holds, for an indexer's search:
// consonants and a final 'x', which no English stemmer takes for an ending (as "s" or "ed").
std::string UniqueWord(uint32_t number) {
    // The number is written in base 15 with these letters as digits, lowest first: 1 gives
    // "uniqcx" and 15 gives "uniqbcx". The 'x' is not among them, so no word is the beginning of
    // another. A letter added or removed changes the 15 below as well.
    static constexpr char kLetters[] = "bcfhjkmnpqrtvwz";
    std::string word = "uniq";
    // The loop runs at least once, so that 0 also gets a letter.
    do {
        word.push_back(kLetters[number % 15]);
        number /= 15;
    } while (number != 0);
    return word + "x";
}

// Messages of few Message-IDs: e-mails that store one of five message IDs, forum messages and
// threads' messages of ten message numbers of one forum section, each with a word of its own;
// every seventh file copied unchanged into the second folder (the same message twice), and
// every third thread's first message also saved as a forum message file (the same message).
void WriteSharedIdFiles(BenchRandom& random, const std::string& first, const std::string& second,
                        unsigned long files) {
    // Counted up before each new message, in all three kinds of file. Only the copies and the
    // saved thread messages repeat a word, which is how they can be told from messages that merely
    // share an ID.
    uint32_t word = 0;
    // Service name and section are the same as in the threads below, so that an equal number
    // stands for the same ID in both kinds of file.
    const auto forum = [&](uint32_t id, const std::string& body) {
        ForumMessageFields message;
        message.header.subject = message.subject = "Shared";
        message.serviceName = "SHARED";
        message.sectionId = 1;
        message.messageId = id;
        message.parentId = 0;
        message.header.created = message.created = Date(1995, 6, 1, 12, 0, 0);
        message.authorName = "Author";
        message.authorAddress = "70000,1";
        message.body = body;
        return ForumMessageFile(message).Bytes();
    };
    for (uint32_t number = 1; number <= files; ++number) {
        std::string bytes;
        // The added million gives the names the same length, so they sort by number: s1000001,
        // s1000002 and so on.
        std::string name = "s" + std::to_string(1000000 + number);
        if (number % 3 == 0) {
            EMailFixture mail;
            mail.subject = mail.common.subject = "Shared " + std::to_string(number);
            mail.messageId = "<shared-" + std::to_string(random.Below(5)) + "@CIS>";
            EMailItem text;
            text.text = "Mail " + UniqueWord(++word) + ".\r\n";
            mail.items = {text};
            bytes = mail.Bytes(), name += ".plx";
        } else if (number % 3 == 1) {
            bytes = forum(1 + random.Below(10), "Forum " + UniqueWord(++word) + ".\r\n"), name += ".msg";
        } else {
            ForumThread thread;
            thread.serviceName = "SHARED";
            thread.sectionId = 1;
            thread.subject = thread.header.subject = "Shared";
            thread.messages.resize(random.Between(1, 4));
            // The numbers run on from a random start and wrap after ten: a start of 8 with four
            // messages gives 9, 10, 1, 2. With at most four messages, none comes twice.
            uint32_t id = random.Below(10);
            for (ThreadMessage& message : thread.messages) {
                message.id = 1 + id++ % 10;  // distinct within the thread
                message.parent = 0;
                message.author = "Author";
                message.authorAddress = "70000,1";
                message.body = "Thread " + UniqueWord(++word) + ".\r\n";
            }
            bytes = dravlin::test::ThreadFile(thread).Bytes(), name += ".thd";
            // Threads are the files 2, 5, 8, 11 and so on, and this picks 2, 11, 20. The name
            // already ends in .thd, so the message is saved as s1000002.thd.msg beside its thread.
            if (number % 9 == 2) {
                const ThreadMessage& saved = thread.messages.front();
                CimWriter().Bytes(forum(saved.id, saved.body)).WriteTo(first + "/" + name + ".msg");
            }
        }
        CimWriter().Bytes(bytes).WriteTo(first + "/" + name);
        // Only the file itself is copied: file 56 is a thread whose first message is also saved,
        // and that saved message stays in the first folder alone.
        if (number % 7 == 0) CimWriter().Bytes(bytes).WriteTo(second + "/" + name);
    }
}

// Wrong arguments end with 2, a failure while writing with 1, so a calling script can tell them
// apart.
int Usage() {
    std::cerr << "usage: make_header_cabinet [--seed N] [--files N] [--shared-ids] DIR\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    unsigned long seed = 1, files = 3000;
    bool sharedIds = false;
    std::string root;
    for (int i = 1; i < argc; ++i) {
        // An option that lacks its value fails this test, and as it begins with '-' it is not
        // taken for the directory either, so it ends in the usage message. So does a second
        // directory.
        if (std::strcmp(argv[i], "--seed") == 0 && i + 1 < argc) {
            seed = std::strtoul(argv[++i], nullptr, 10);
        } else if (std::strcmp(argv[i], "--files") == 0 && i + 1 < argc) {
            files = std::strtoul(argv[++i], nullptr, 10);
        } else if (std::strcmp(argv[i], "--shared-ids") == 0) {
            sharedIds = true;
        } else if (argv[i][0] != '-' && root.empty()) {
            root = argv[i];
        } else {
            return Usage();
        }
    }
    // strtoul gives 0 for text that is no number, so "--files abc" ends here, while a seed that is
    // no number counts as 0.
    if (root.empty() || files == 0) return Usage();
    try {
        BenchRandom random(seed);
        if (sharedIds) {
            CabinetFixture cabinet;
            cabinet.keyFile = {{"SHARED", "001", "Shared IDs"}, {"COPIES", "002", "Copies"}};
            cabinet.WriteTo(root);
            // The folder's name is made of the first two texts of its key file entry, so the two
            // must be changed together.
            const std::string first = root + "/" + cabinet.directory + "/SHARED.001";
            const std::string second = root + "/" + cabinet.directory + "/COPIES.002";
            std::filesystem::create_directories(first);
            std::filesystem::create_directories(second);
            WriteSharedIdFiles(random, first, second, files);
            return 0;
        }
        CabinetFixture cabinet;
        cabinet.keyFile = {{"HOSTILE", "001", "Hostile texts"}};
        cabinet.WriteTo(root);
        const std::string folder = root + "/" + cabinet.directory + "/HOSTILE.001";
        std::filesystem::create_directories(folder);
        for (uint32_t number = 1; number <= files; ++number) {
            std::string bytes;
            const char* extension = "";
            // The kinds take turns by number, so a run needs at least five files to hold all of
            // them; the e-mail comes last, at number 5.
            switch (number % 5) {
                case 0: bytes = EMailFile(random, number), extension = ".plx"; break;
                case 1: bytes = ForumMessageFile(random, number), extension = ".msg"; break;
                case 2: bytes = ThreadFile(random, number), extension = ".thd"; break;
                case 3: bytes = ArticleOrStoryFile(random, number, false), extension = ".art"; break;
                default: bytes = ArticleOrStoryFile(random, number, true), extension = ".nws"; break;
            }
            CimWriter().Bytes(bytes).WriteTo(folder + "/h" + std::to_string(1000000 + number) + extension);
        }
    } catch (const std::exception& error) {
        // Files written before the failure stay in the directory.
        std::cerr << "make_header_cabinet: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
