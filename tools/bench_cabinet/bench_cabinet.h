// A large filing cabinet of invented messages for measuring the engine and the command line:
// every file type in several folders, prose bodies of a few hundred bytes to 20 KB with the
// formatting codes, tabs, quotes and accented characters that real cabinets hold, threads of
// 50 to 500 messages and a few bodies at the longest length the engine handles. The same seed
// always writes the same bytes, on every host.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace dravlin::tools {

// A pseudo-random sequence of our own (splitmix64): the <random> distributions differ between
// standard libraries, and a benchmark cabinet must be the same wherever it is written.
class BenchRandom {
public:
    explicit BenchRandom(uint64_t seed) : state_(seed) {}
    uint64_t Next();
    // 0 .. bound - 1 (0 when bound is 0).
    uint32_t Below(uint32_t bound);
    // low .. high, both included.
    uint32_t Between(uint32_t low, uint32_t high);
    // True in about percent cases out of a hundred.
    bool Percent(uint32_t percent) { return Below(100) < percent; }
    // low .. high with short values as likely as long ones on a logarithmic scale, as message
    // lengths are: many short notes, a few long reports.
    uint32_t LogBetween(uint32_t low, uint32_t high);

private:
    uint64_t state_;
};

// Stored message text of exactly length bytes (at least 2): lines of 60 to 76 characters ended
// by CR LF, paragraphs, now and then a tab, a quote, an '@' code, a literal block or an accented
// Windows-1252 character, sometimes a Ctrl-Z at the end.
std::string BenchProse(BenchRandom& random, size_t length);

// A reply of exactly ownLength + quotedLength bytes (at most the longest body the engine reads):
// the writer's own prose, a line naming whom it answers, and that message's text with every line
// quoted by "> ", as mail programs quote; ended by CR LF.
std::string BenchReplyProse(BenchRandom& random, size_t ownLength, size_t quotedLength);

// One message file of each type, numbered so that IDs and dates differ from file to file.
// Body lengths are as given (the thread chooses its own, short as forum answers are).
std::string BenchEMailFile(BenchRandom& random, uint32_t number, uint8_t emailType, size_t bodyLength);
// An e-mail whose body is a BenchReplyProse of the given lengths.
std::string BenchReplyEMailFile(BenchRandom& random, uint32_t number, uint8_t emailType, size_t ownLength,
                                size_t quotedLength);
std::string BenchForumMessageFile(BenchRandom& random, uint32_t number, size_t bodyLength);
std::string BenchThreadFile(BenchRandom& random, uint32_t number, size_t messageCount);
std::string BenchArticleFile(BenchRandom& random, uint32_t number, size_t bodyLength);
std::string BenchStoryFile(BenchRandom& random, uint32_t number, size_t bodyLength);

// The length of the next body of a file of the given type (FILE_TYPE_*): log-spread over the
// type's usual range, and for e-mail and articles about one in 500 at 64000 to 65503 bytes.
size_t BenchBodyLength(BenchRandom& random, uint8_t fileType);

struct BenchFolderSummary {
    std::string directory;           // relative to the root, '/' between components
    std::vector<uint8_t> fileTypes;  // the types of the folder's files (FILE_TYPE_*)
    size_t files = 0;
    size_t messages = 0;  // a thread counts each of its messages
    uint64_t bytes = 0;
};

struct BenchCabinetSummary {
    std::vector<BenchFolderSummary> folders;  // the baskets first, then the key file's folders
    size_t threads = 0;
    size_t smallestThread = 0;
    size_t largestThread = 0;
    size_t longestBody = 0;

    size_t Files() const;
    size_t Messages() const;
    uint64_t Bytes() const;
};

// Writes root/BASKET.IN, root/BASKET.OUT and root/CABINET (CABINET.DAT and its folders) with
// about the given number of messages (never fewer); file names are unique over the whole
// cabinet, so one output directory can take every file's conversion. Throws
// std::runtime_error when a file cannot be written.
BenchCabinetSummary WriteBenchCabinet(const std::string& root, uint64_t seed, size_t messages);

// The realistic set: a cabinet of the same folders and kinds of file holding the given number of
// files (never fewer), 15 to 20 KB on average as a user's files are: e-mails with long bodies,
// most of them replies that quote the message they answer, forum messages, threads of 10 to 80
// messages, long articles and news stories. The same seed always writes the same bytes. Throws
// std::runtime_error when a file cannot be written.
BenchCabinetSummary WriteRealisticCabinet(const std::string& root, uint64_t seed, size_t files);

// A cabinet of three folders whose first, root/CABINET/FORUMS.001 ("Forums"), holds the given
// number of messages: forum messages with an e-mail for every tenth, bodies of 300 to 4,000
// bytes, named by their numbers and written in an order that the file search must sort; MAIL.001
// and NEWS.001 stay empty. For the lists of a folder far larger than the 16-bit block holds.
// Returns the folder's directory; throws std::runtime_error when a file cannot be written.
std::string WriteLargeFolderCabinet(const std::string& root, size_t messages);

// A cabinet whose key file holds the given number of folders that all have one name, "Same
// name", each with a directory of its own (F0000001.001, ...) that holds one forum message, for
// the names that an export must make distinct. Throws std::runtime_error when a file cannot be
// written.
void WriteSameNameFoldersCabinet(const std::string& root, size_t folders);

}  // namespace dravlin::tools
