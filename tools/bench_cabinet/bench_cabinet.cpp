/*
 * Makes up filing cabinets of mail, forum messages, threads, articles and news stories, writes
 * them to disk and sums up the two large kinds. WriteBenchCabinet and WriteRealisticCabinet each
 * hand a folder table, a rule for the files per folder and a file maker to WriteCabinet; two
 * smaller writers lay out their own folders. One BenchRandom runs through a whole cabinet, so a
 * file's bytes depend on the draws made before it, and adding, dropping or moving a draw changes
 * what comes after. Body lengths are chosen first, and the prose is then cut to fit them.
 */
#include "tools/bench_cabinet/bench_cabinet.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <stdexcept>

#include "dravlinw.h"
#include "tools/fixtures/cabinet_fixture.h"
#include "tools/fixtures/cim_writer.h"
#include "tools/fixtures/email_fixture.h"
#include "tools/fixtures/forum_message_fixture.h"
#include "tools/fixtures/forum_thread_fixture.h"

namespace dravlin::tools {
namespace {

using test::CimDate;
using test::CimWriter;
using test::CommonHeaderFields;
using test::Date;

// The longest body the engine reads.
constexpr size_t kLongestBody = 65503;

// Takes one draw. The table's length comes from its type, so a table can grow without a change
// here, but a longer table also changes which entries a given seed picks.
template <typename T, size_t N>
const T& Pick(BenchRandom& random, const T (&choices)[N]) {
    return choices[random.Below(static_cast<uint32_t>(N))];
}

// Lower-case ASCII without spaces: Sentence capitalises the first letter by itself, and Paragraph
// breaks lines at spaces, so a hyphenated entry stays in one piece.
const char* const kWords[] = {
    "the",        "a",         "and",       "of",        "to",         "in",       "is",      "it",       "that",
    "for",        "on",        "with",      "as",        "was",        "but",      "not",     "you",      "we",
    "they",       "this",      "have",      "from",      "at",         "by",       "or",      "one",      "all",
    "would",      "there",     "their",     "what",      "so",         "up",       "out",     "if",       "about",
    "who",        "get",       "which",     "go",        "me",         "when",     "make",    "can",      "like",
    "time",       "no",        "just",      "him",       "know",       "take",     "people",  "into",     "year",
    "your",       "good",      "some",      "could",     "them",       "see",      "other",   "than",     "then",
    "now",        "look",      "only",      "come",      "its",        "over",     "think",   "also",     "back",
    "after",      "use",       "two",       "how",       "our",        "work",     "first",   "well",     "way",
    "even",       "new",       "want",      "because",   "any",        "these",    "give",    "day",      "most",
    "modem",      "forum",     "message",   "section",   "library",    "download", "upload",  "sysop",    "thread",
    "answer",     "question",  "settings",  "baud",      "printer",    "driver",   "windows", "memory",   "disk",
    "garden",     "recipe",    "flour",     "starter",   "camera",     "lens",     "shutter", "exposure", "film",
    "harbour",    "festival",  "market",    "shares",    "report",     "meeting",  "weekend", "evening",  "morning",
    "telephone",  "bill",      "minutes",   "connected", "software",   "version",  "upgrade", "problem",  "solution",
    "well-known", "long-term", "follow-up", "so-called", "up-to-date", "patience", "weather", "journey",  "kitchen",
};

// Windows-1252 text: accented letters and the signs that CIM users typed.
const char* const kAccented[] = {
    "caf\xE9",
    "na\xEFve",
    "M\xFCller",
    "Z\xFCrich",
    "se\xF1or",
    "fa\xE7"
    "ade",
    "sm\xF6rg\xE5sbord",
    "cr\xE8me",
    "br\xFBl\xE9"
    "e",
    "\xD8resund",
    "Stra\xDF"
    "e",
    "d\xE9j\xE0",
    "r\xE9sum\xE9",
    "Gr\xFC\xDF"
    "e",
    "Bj\xF6rk",
    "S\xE3o",
    "Lu\xEDs",
    "\xC5lesund",
    "18\xB0"
    "C",
    "\xBD",
    "\xA9"
    "1996",
    "\xAB"
    "bonjour\xBB",
    "\x93quoted\x94",
    "5\x80",
    "\xA3"
    "20",
    "M\xE4rz",
    "\xE9t\xE9",
    "pi\xF1"
    "ata",
};

// Windows-1252 bytes too. A literal is split after an escape where the next letter is a
// hexadecimal digit, as in Montr\xE9 followed by "al"; joined, the a would be read as part of the
// escape.
const char* const kTopics[] = {
    "Modem drops the line at 9600 baud",
    "Sourdough starter keeps failing",
    "Lens for night skies?",
    "Printer driver for Windows 3.1",
    "Harbour festival dates",
    "Caf\xE9s of Montr\xE9"
    "al",
    "Upgrading to 8 MB of memory",
    "Tomatoes in a cold spring",
    "Meeting on Thursday evening",
    "The new library section",
    "B\xF6rse: M\xFCnchner Werte fester",
    "Telephone bill much too high",
    "Film for the winter holidays",
    "Recipe swap: cr\xE8me br\xFBl\xE9"
    "e",
    "Which disk compression is safe?",
    "Weekend journey to Z\xFCrich",
};

// Both pointers refer to string literals, so entries can be copied and kept without owning
// anything.
struct Member {
    const char* name;
    const char* address;
};

// The first and the tenth address differ in their last digit alone, so a comparison that stops
// early takes two members for one.
const Member kMembers[] = {
    {"H\xE9l\xE8ne Martin", "76543,210"},
    {"Tom Becker", "71234,5678"},
    {"Giuseppe Rossi", "74001,1122"},
    {"Ana Lu\xEDsa Ferreira", "73555,4040"},
    {"Paul Dubois", "70712,3003"},
    {"J\xFCrgen Wei\xDF", "100444,77"},
    {"S\xF8ren Kj\xE6rgaard", "102030,405"},
    {"Margaret O'Neill", "72000,1501"},
    {"Kenji Watanabe", "75120,610"},
    {"Ingrid Berg", "76543,211"},
    {"Carlos Pe\xF1"
     "a",
     "74444,12"},
    {"Fran\xE7ois Lef\xE8vre", "71717,99"},
    {"Dana Kowalski", "70000,4321"},
    {"Bj\xF6rn Str\xF6m", "103300,7"},
    {"Ruth Abernathy", "72333,800"},
    {"Ay\xE7"
     "a Demir",
     "76000,3131"},
};

// Drawn as a whole, so that the service, the forum and the section named in one file belong
// together.
struct Forum {
    const char* service;
    const char* forum;
    uint8_t sectionId;
    const char* section;
};

const Forum kForums[] = {
    {"PHOTOFORUM", "Photography Forum", 7, "Equipment"},
    {"COOKING", "Bakers' Corner Forum", 4, "Breads & Doughs"},
    {"MODEMS", "Modem Vendor Forum", 2, "Hayes & Compatibles"},
    {"GARDEN", "Gardening Forum", 9, "Vegetables"},
    {"WINFUN", "Windows Fun Forum", 12, "Games \xAB & \xBB Tips"},
};

const char* const kServices[] = {"GARDEN", "TRAVEL", "COMPUTING", "FOOD", "WEATHER"};
const char* const kWires[] = {"UPI", "AP", "Reuters", "dpa", "AFP"};

// Turns a file's number into a day of a made-up calendar of 28-day months, so that each day exists
// in every month. Number 400 is year 400 / 336 = 1, month 14 % 12 = 2 and day 400 % 28 = 8,
// counted from zero: 9 March 1995. After 2688 numbers, eight years, the days start again at 1
// January 1994. The time of day is random.
CimDate DateOf(uint32_t number, BenchRandom& random) {
    return Date(1994 + static_cast<int>(number / 336 % 8), static_cast<int>(number / 28 % 12) + 1,
                static_cast<int>(number % 28) + 1, static_cast<int>(random.Below(24)),
                static_cast<int>(random.Below(60)), static_cast<int>(random.Below(60)));
}

// The "Re: " matters beyond the look of it: EMailFile tests for it to decide whether a mail names
// the message it answers.
std::string Subject(BenchRandom& random) {
    std::string subject = random.Percent(40) ? "Re: " : "";
    return subject + Pick(random, kTopics);
}

// The words of a sentence, the first one capitalised.
std::string Sentence(BenchRandom& random) {
    std::string sentence;
    const uint32_t words = random.Between(5, 18);
    for (uint32_t i = 0; i < words; ++i) {
        // The comma goes with the word before it, so a line break in Paragraph cannot separate the
        // two.
        if (i > 0) sentence += random.Percent(8) ? ", " : " ";
        // One draw settles the kind: 6 in 100 are accented words, 3 a quoted pair, 2 a number and
        // the other 89 plain words.
        const uint32_t kind = random.Below(100);
        if (kind < 6) {
            sentence += Pick(random, kAccented);
        } else if (kind < 9) {
            sentence += '"';
            sentence += Pick(random, kWords);
            sentence += ' ';
            sentence += Pick(random, kWords);
            sentence += '"';
        } else if (kind < 11) {
            sentence += std::to_string(random.Between(2, 28800));
        } else {
            sentence += Pick(random, kWords);
        }
    }
    // Only an ASCII letter is raised. A sentence that starts with a quote, a digit or an accented
    // byte is left as it is. There is a first character to look at because a sentence has at least
    // five words.
    if (sentence[0] >= 'a' && sentence[0] <= 'z') sentence[0] = static_cast<char>(sentence[0] - 'a' + 'A');
    // The repeated full stop is a weight: four sentences in six end with one.
    static const char* const kEnds[] = {".", ".", ".", ".", "?", "!"};
    return sentence + Pick(random, kEnds);
}

// Fills lines of at most width columns with sentences, each line ended by CR LF.
void Paragraph(BenchRandom& random, std::string& text, size_t width, std::string_view linePrefix) {
    // The line being filled, which starts with the prefix. Being longer than the prefix is the
    // sign that it holds a word already; both tests below rely on it.
    std::string line(linePrefix);
    const uint32_t sentences = random.Between(2, 6);
    for (uint32_t s = 0; s < sentences; ++s) {
        const std::string sentence = Sentence(random);
        size_t start = 0;
        // Takes the sentence apart at its spaces. Sentences run on in the same line, so only the
        // end of the paragraph forces a line end.
        while (start < sentence.size()) {
            size_t end = sentence.find(' ', start);
            if (end == std::string::npos) end = sentence.size();
            const std::string_view word(sentence.data() + start, end - start);
            // The 1 is the space before the word: at width 60 a line of 55 takes a word of 4 but
            // not one of 5. The first half of the test keeps a word wider than the line from
            // putting out an empty line; such a word stands alone and runs over.
            if (line.size() > linePrefix.size() && line.size() + 1 + word.size() > width) {
                text += line;
                text += "\r\n";
                line = linePrefix;
            }
            if (line.size() > linePrefix.size()) line += ' ';
            line += word;
            // Steps over the space. After the last word this passes the end of the sentence and
            // stops the loop.
            start = end + 1;
        }
    }
    // The last line is still waiting here. It holds text, since a paragraph has at least two
    // sentences.
    text += line;
    text += "\r\n";
}

// Adds one of five kinds of paragraph, equally likely, that plain prose would not bring up: a
// table with tabs, an indented list, a quotation, addresses within a sentence, and a signature.
void SpecialParagraph(BenchRandom& random, std::string& text) {
    // Drawn for all five kinds though only the last two use it; moving it into those cases would
    // shift the draws of the others.
    const Member& member = Pick(random, kMembers);
    switch (random.Below(5)) {
        case 0: {  // a table kept as it stands
            text += "@lPrices this week:\r\n";
            const uint32_t rows = random.Between(2, 5);
            for (uint32_t i = 0; i < rows; ++i) {
                text += '\t';
                text += Pick(random, kWords);
                text += "\t\t";
                text += std::to_string(random.Between(1, 999));
                text += ",";
                text += std::to_string(random.Between(10, 99));
                // The @l that opened the first line is closed at the end of the last row, before
                // its line end, so the pair encloses the whole table.
                text += i + 1 == rows ? "@l\r\n" : "\r\n";
            }
            break;
        }
        case 1: {  // an indented list
            const uint32_t rows = random.Between(2, 4);
            for (uint32_t i = 0; i < rows; ++i) {
                text += random.Percent(50) ? "\t- " : "  - ";
                text += Pick(random, kWords);
                text += ' ';
                text += Pick(random, kWords);
                text += "\r\n";
            }
            break;
        }
        // The width counts the prefix, so a quoted line has 68 columns for its words.
        case 2: Paragraph(random, text, 70, "> "); break;
        case 3:
            text += "Write to ";
            text += member.address;
            text += " or to the Internet address ";
            text += std::to_string(random.Between(70000, 76999));
            text += ".";
            text += std::to_string(random.Between(100, 999));
            text += "@@compuserve.com.\r\n";
            break;
        default:
            text += "@bRegards,@b";
            text += member.name;
            text += "\r\n";
            break;
    }
}

// The part the file kinds share. Created and received fall on neighbouring days of DateOf's
// calendar, each with its own time of day. The file type is not set here: articles and stories put
// in theirs afterwards. The creator is drawn apart from the author the callers pick, so the two
// names usually differ.
CommonHeaderFields CommonHeader(BenchRandom& random, uint32_t number, const std::string& subject) {
    CommonHeaderFields header;
    header.created = DateOf(number, random);
    header.received = DateOf(number + 1, random);
    header.subject = subject;
    const Member& owner = Pick(random, kMembers);
    header.creatorName = owner.name;
    header.creatorAddress = owner.address;
    return header;
}

test::EMailRecipient Recipient(BenchRandom& random) {
    const Member& member = Pick(random, kMembers);
    // One recipient in five has the lowest flag bit set.
    return {member.name, member.address, random.Percent(20) ? 0x00000001u : 0u};
}

}  // namespace

// The SplitMix64 generator. The state moves on by an odd constant and so passes through all 2^64
// values before it repeats, whatever the seed, 0 included; the shifts and multiplications then mix
// a copy of it. Unsigned arithmetic wraps by definition, so a seed gives the same numbers on each
// platform.
uint64_t BenchRandom::Next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// A number from 0 to bound - 1. A bound of 0 gives 0 without taking a draw, which leaves the
// sequence where it was. The remainder favours small values, but with 64 bits against a 32-bit
// bound by far too little to notice.
uint32_t BenchRandom::Below(uint32_t bound) {
    return bound == 0 ? 0 : static_cast<uint32_t>(Next() % bound);
}

// Both ends can come up. low must not be above high, and the range must be narrower than the full
// 32 bits, where high - low + 1 would wrap to 0.
uint32_t BenchRandom::Between(uint32_t low, uint32_t high) {
    return low + Below(high - low + 1);
}

// Spreads sizes evenly over their orders of magnitude, so that short bodies are common and long
// ones rare. Half the results of 300 to 20000 lie below about 2449, the root of the product, where
// an even spread would have half below 10150. low must not be 0, since it divides.
uint32_t BenchRandom::LogBetween(uint32_t low, uint32_t high) {
    // low * (high / low)^f for a random f in [0, 1), one bit of f at a time through repeated
    // square roots: IEEE square roots are exact to the last bit everywhere, unlike exp and log.
    uint64_t bits = Next();
    double value = low;
    double factor = static_cast<double>(high) / low;
    // The first round carries the most weight: for 300 to 20000 the factor 66.7 becomes 8.16, and
    // a set bit lifts 300 to 2449. Each later round weighs half as much in the exponent, so 24
    // bits are ample.
    for (int i = 0; i < 24; ++i, bits >>= 1) {
        factor = std::sqrt(factor);
        if (bits & 1) value *= factor;
    }
    // The cast drops the fraction; the clamp keeps the result in range whatever the rounding of 24
    // products did.
    return std::clamp(static_cast<uint32_t>(value), low, high);
}

// Returns exactly length bytes, or 2 for a shorter request, because the closing CR LF has to fit.
// Callers that need the true size take it from the string.
std::string BenchProse(BenchRandom& random, size_t length) {
    length = std::max<size_t>(length, 2);
    // Drawn once, so the plain paragraphs of a text share one width, as if from one writer's
    // window.
    const size_t width = random.Between(60, 76);
    std::string text;
    // Room for the overshoot: the loop ends only after a whole paragraph has passed the wanted
    // length.
    text.reserve(length + 1024);
    while (text.size() < length) {
        if (random.Percent(12)) {
            SpecialParagraph(random, text);
        } else {
            Paragraph(random, text, width, "");
        }
        text += "\r\n";
    }
    // Only ever cuts, since the loop has reached the length. The cut may fall within a word or
    // between a pair of marks; the two bytes written next give the text a proper line end all the
    // same.
    text.resize(length);
    text[length - 2] = '\r';
    text[length - 1] = '\n';
    // One text in five ends in CR LF and a Ctrl-Z. The line end moves forward by a byte to make
    // room, so the length stays as asked; a text of 2 bytes has no room and takes no draw.
    if (length >= 3 && random.Percent(20)) {
        text[length - 3] = '\r';
        text[length - 2] = '\n';
        text[length - 1] = '\x1A';
    }
    return text;
}

// A reply: the writer's own text, a line naming who wrote the original, and the quotation. The
// name line counts towards quotedLength, so the result has ownLength + quotedLength bytes, at most
// kLongestBody. With 800 and 1000 it is 1800 bytes, a little under 1000 of them quoted lines.
std::string BenchReplyProse(BenchRandom& random, size_t ownLength, size_t quotedLength) {
    // ownLength is raised to 2 here just as BenchProse does it, so that the sum matches the text
    // that comes back.
    const size_t length = std::min(kLongestBody, std::max<size_t>(ownLength, 2) + quotedLength);
    std::string text = BenchProse(random, std::min(length, std::max<size_t>(ownLength, 2)));
    // A Ctrl-Z ends the text it stands in: only the end of the whole reply may have one.
    if (text.back() == '\x1A') text.pop_back();
    text += "\r\n";
    text += Pick(random, kMembers).name;
    text += " wrote:\r\n\r\n";
    const size_t width = random.Between(60, 74);
    while (text.size() < length) {
        Paragraph(random, text, width, "> ");
        // An empty quoted line between the paragraphs of the quotation.
        text += ">\r\n";
    }
    // The text is at least this long by now, so this cuts and does not pad; the line end is then
    // put back over the last two bytes.
    text.resize(length);
    text[length - 2] = '\r';
    text[length - 1] = '\n';
    return text;
}

// Draws a body length typical of the file type. One mail or article in 500 comes close to the
// longest body, a size the ordinary ranges do not reach: some ten in 5000 mails. Messages of a
// thread fall under the default.
size_t BenchBodyLength(BenchRandom& random, uint8_t fileType) {
    switch (fileType) {
        case FILE_TYPE_EMAIL:
            if (random.Below(500) == 0) return random.Between(64000, kLongestBody);
            return random.LogBetween(300, 20000);
        case FILE_TYPE_FORUM_MESSAGE: return random.LogBetween(300, 8000);
        case FILE_TYPE_DISPLAY_ARTICLE:
            if (random.Below(500) == 0) return random.Between(64000, kLongestBody);
            return random.LogBetween(2000, 20000);
        case FILE_TYPE_NEWS_STORY: return random.LogBetween(800, 8000);
        default: return random.LogBetween(200, 4000);
    }
}

namespace {

// An e-mail whose text item is makeBody(random), drawn after the headers.
template <typename MakeBody>
std::string EMailFile(BenchRandom& random, uint32_t number, uint8_t emailType, MakeBody makeBody) {
    // The settings of the fixture stay in force for fields not set here, as for the flags and
    // sendOptions2 in the mails whose draw passes them over.
    test::EMailFixture mail;
    const std::string subject = Subject(random);
    mail.common = CommonHeader(random, number, subject);
    mail.common.serviceName = "CompuServe Mail";
    const Member& author = Pick(random, kMembers);
    mail.created = mail.common.created;
    mail.received = mail.common.received;
    mail.subject = subject;
    mail.authorName = author.name;
    mail.authorAddress = author.address;
    const uint32_t primary = random.Between(1, 3);
    for (uint32_t i = 0; i < primary; ++i) mail.primary.push_back(Recipient(random));
    if (random.Percent(70)) mail.flags = static_cast<uint16_t>(random.Below(0x100));

    mail.emailType = emailType;
    if (random.Percent(25)) {
        const uint32_t copies = random.Between(1, 2);
        for (uint32_t i = 0; i < copies; ++i) mail.copy.push_back(Recipient(random));
    }
    if (random.Percent(8)) mail.blindCopy.push_back(Recipient(random));
    // The cabinet-wide number makes the ID unique within a cabinet; the random part only varies
    // its look.
    mail.messageId = "<" + std::to_string(number) + "." + std::to_string(random.Between(1000, 9999)) + "@CIS>";
    mail.options = random.Below(0x10000);
    mail.sendOptions = static_cast<uint8_t>(random.Below(0x100));
    mail.release = mail.created;
    mail.expiration = DateOf(number + 90, random);
    // Names half the mail's own number: mail 40 answers number 20. The second part is fixed at
    // 1000 while messageId draws one of 9000 values, so the ID named is hardly ever that of a mail
    // in the cabinet.
    if (subject.rfind("Re: ", 0) == 0) mail.inReplyTo = "<" + std::to_string(number / 2) + ".1000@CIS>";
    if (random.Percent(50)) mail.sendOptions2 = static_cast<uint8_t>(random.Below(0x100));

    test::EMailItem text;
    text.itemId = 1;
    text.subject = subject;
    // The body is drawn after the headers, so its length has no influence on them, but it does
    // shift the draws for the attached file below.
    text.text = makeBody(random);
    mail.items.push_back(text);
    // About one mail in seven names an attached file. Only its description is filled in: the size
    // is a random figure and no contents are supplied.
    if (random.Percent(15)) {
        static const char* const kFiles[] = {"PHOTO.GIF", "BUDGET.XLS", "SCAN.JPG", "NOTES.TXT"};
        // Matches kFiles by position: a name added there needs its type at the same place here.
        static const uint8_t kTypes[] = {2, 3, 6, 4};
        const uint32_t which = random.Below(4);
        test::EMailItem file;
        file.itemId = 2;
        file.size = random.Between(1000, 500000);
        file.subject = kFiles[which];
        file.fileName = kFiles[which];
        file.itemType = kTypes[which];
        file.pathName = std::string("C:\\CIM\\DOWNLOAD\\") + kFiles[which];
        mail.items.push_back(file);
    }
    return mail.Bytes();
}

}  // namespace

// This and the function below differ only in the body they hand to EMailFile, so their headers
// follow the same rules. The parameter r is the same generator as random, passed back at the point
// where the body is due.
std::string BenchEMailFile(BenchRandom& random, uint32_t number, uint8_t emailType, size_t bodyLength) {
    return EMailFile(random, number, emailType, [&](BenchRandom& r) { return BenchProse(r, bodyLength); });
}

std::string BenchReplyEMailFile(BenchRandom& random, uint32_t number, uint8_t emailType, size_t ownLength,
                                size_t quotedLength) {
    return EMailFile(random, number, emailType,
                     [&](BenchRandom& r) { return BenchReplyProse(r, ownLength, quotedLength); });
}

std::string BenchForumMessageFile(BenchRandom& random, uint32_t number, size_t bodyLength) {
    // One draw fixes the service, section and forum names used throughout the file.
    const Forum& forum = Pick(random, kForums);
    test::ForumMessageFields f;
    const std::string subject = Subject(random);
    f.header = CommonHeader(random, number, subject);
    f.header.serviceName = forum.service;
    const Member& author = Pick(random, kMembers);
    f.created = f.header.created;
    f.received = f.header.received;
    f.subject = subject;
    f.authorName = author.name;
    f.authorAddress = author.address;
    if (random.Percent(50)) {
        f.recipientName = "All";
        f.recipientAddress = "";
    } else {
        const Member& to = Pick(random, kMembers);
        f.recipientName = to.name;
        f.recipientAddress = to.address;
    }
    f.options = random.Below(0x10000);
    // In one file in five the flags are taken away altogether, which is not the same as flags of
    // 0; the forum name below is missing from 15 in 100 in the same way.
    if (random.Percent(20)) f.messageFlags.reset();
    // Steps of 3 leave gaps between the IDs: number 10 becomes 200030. The parent lies up to 3000
    // below it, which cannot run under zero, and 0 stands for no link.
    f.messageId = 200000 + number * 3;
    f.parentId = random.Percent(60) ? f.messageId - random.Between(1, 3000) : 0;
    // The links and the count of replies are drawn independently. They need not agree with each
    // other or lead to a message in the cabinet.
    f.nextSiblingId = random.Percent(30) ? f.messageId + random.Between(1, 50) : 0;
    f.firstChildId = random.Percent(40) ? f.messageId + random.Between(1, 50) : 0;
    f.replies = static_cast<uint8_t>(random.Below(6));
    f.sectionId = forum.sectionId;
    f.sectionName = forum.section;
    f.serviceName = forum.service;
    f.forumFlags = static_cast<uint8_t>(random.Below(0x100));
    // Kept apart from the IDs of whole threads, which start at 0x20000, as long as number stays
    // below 0x10000.
    f.threadId = 0x10000 + number;
    if (random.Percent(85)) {
        f.forumName = forum.forum;
    } else {
        f.forumName.reset();
    }
    f.body = BenchProse(random, bodyLength);
    return test::ForumMessageFile(f).Bytes();
}

std::string BenchThreadFile(BenchRandom& random, uint32_t number, size_t messageCount) {
    const Forum& forum = Pick(random, kForums);
    test::ForumThread thread;
    const std::string subject = Pick(random, kTopics);
    thread.header = CommonHeader(random, number, subject);
    thread.header.creatorName = "CompuServe";
    thread.header.serviceName = forum.service;
    thread.sectionId = forum.sectionId;
    thread.serviceName = forum.service;
    thread.threadId = 0x20000 + number;
    thread.sectionName = forum.section;
    thread.forumName = forum.forum;
    // The field has 16 bits, so a larger count is held at 65535; the messages themselves are still
    // all made.
    thread.messageCount = static_cast<uint16_t>(std::min<size_t>(messageCount, 0xFFFF));
    thread.subject = subject;
    thread.highWaterMark = 0x40000 + number;

    // A discussion: most answers go to one of the latest messages, some to an older one; now
    // and then an answer to a message that has scrolled off the forum (not in the file).
    // A forum numbers its messages once: each thread file has a range of its own, and answers
    // to messages before it point into the gap below it.
    const uint32_t firstId = 500000 + number * 1024;
    std::vector<test::ThreadMessage>& messages = thread.messages;
    // The index of each message's parent, or SIZE_MAX if it answers nothing in this file. The
    // links and the recipients are worked out from this and not from the IDs, since a parent's ID
    // may lie outside the file.
    std::vector<size_t> parentOf(messageCount, SIZE_MAX);
    // Sized once before the loop, so the references taken into it stay valid.
    messages.resize(messageCount);
    for (size_t i = 0; i < messageCount; ++i) {
        test::ThreadMessage& message = messages[i];
        message.id = firstId + static_cast<uint32_t>(i);
        if (i > 0) {
            // Such a message names a parent but keeps SIZE_MAX in parentOf, so it is addressed to
            // "All" and adds to no other message's replies.
            if (random.Percent(3)) {
                message.parent = firstId - random.Between(1, 400);
            } else if (random.Percent(5)) {
                message.parent = 0;  // a new question in the same thread
            } else {
                // back is below i in both cases, so the parent is an earlier message. For i = 10
                // the near choice gives the messages 9 down to 4, the other any of 9 to 0.
                const size_t back = random.Percent(70) ? random.Below(static_cast<uint32_t>(std::min<size_t>(i, 6)))
                                                       : random.Below(static_cast<uint32_t>(i));
                parentOf[i] = i - 1 - back;
                message.parent = messages[parentOf[i]].id;
            }
        }
        const Member& author = Pick(random, kMembers);
        message.author = author.name;
        message.authorAddress = author.address;
        // The parent comes earlier in the file, so its author has been filled in by now.
        if (parentOf[i] != SIZE_MAX) {
            message.recipient = messages[parentOf[i]].author;
            message.recipientAddress = messages[parentOf[i]].authorAddress;
        } else {
            message.recipient = "All";
            message.recipientAddress = "";
        }
        // Eight messages share a day before the thread moves on to the next: a thread of 80 runs
        // over ten days.
        message.created = DateOf(number + static_cast<uint32_t>(i) / 8, random);
        message.received = thread.header.created;
        message.flags = static_cast<uint8_t>(random.Below(4));
        message.body = BenchProse(random, BenchBodyLength(random, FILE_TYPE_FORUM_THREAD));
    }
    // The links as CIM stores them: each message's first answer and its next sibling.
    std::vector<size_t> lastChild(messageCount, SIZE_MAX);
    // Needs the finished parentOf. Answers are met in file order, so if 1, 2 and 5 answer 0, then
    // 0 gets 1 as its first child and three replies, 1 gets 2 as its next sibling, and 2 gets 5.
    for (size_t i = 0; i < messageCount; ++i) {
        const size_t parent = parentOf[i];
        if (parent == SIZE_MAX) continue;
        if (lastChild[parent] == SIZE_MAX) {
            messages[parent].firstChild = messages[i].id;
        } else {
            messages[lastChild[parent]].nextSibling = messages[i].id;
        }
        lastChild[parent] = i;
        // The count stops at 255, the most it may hold, where another step would wrap to 0.
        if (messages[parent].replies < 255) ++messages[parent].replies;
    }
    return test::ThreadFile(thread).Bytes();
}

// The body is made before the header is written, because the header's presentation field carries
// its length.
std::string BenchArticleFile(BenchRandom& random, uint32_t number, size_t bodyLength) {
    CommonHeaderFields header = CommonHeader(random, number, Pick(random, kTopics));
    header.fileType = FILE_TYPE_DISPLAY_ARTICLE;
    header.serviceName = random.Percent(80) ? Pick(random, kServices) : "";
    const std::string body = BenchProse(random, bodyLength);
    // The length takes the low bits and a flag the top one, set in one article of five. The body
    // lengths the cabinets ask for stay below 65536 and so leave the top bit free.
    header.presentation = static_cast<uint32_t>(body.size()) | (random.Percent(20) ? 0x80000000u : 0u);
    return CimWriter().CommonHeader(header).Bytes(body).Bytes();
}

std::string BenchStoryFile(BenchRandom& random, uint32_t number, size_t bodyLength) {
    CommonHeaderFields header = CommonHeader(random, number, "Executive News Service");
    header.fileType = FILE_TYPE_NEWS_STORY;
    header.creatorName = "Newsroom";
    header.creatorAddress = "ENS";
    header.serviceName = "ENS";
    const std::string body = BenchProse(random, bodyLength);
    // The size field is the longest body the story may have, usually more than it has.
    const auto storySize = static_cast<uint32_t>(std::min(kLongestBody, body.size() + random.Below(400)));
    CimWriter file;
    // The chain writes the fields in the order they have in the file, so its calls cannot be
    // rearranged.
    file.CommonHeader(header).U16(0).U32(100000 + number).DateTime(header.created);
    file.String(Pick(random, kWires)).String(Pick(random, kTopics)).U32(storySize).Block(body);
    return file.Bytes();
}

// Directories are counted here as WriteCabinet merged them, so two plans that share one directory
// add up in a single entry.
size_t BenchCabinetSummary::Files() const {
    size_t files = 0;
    for (const BenchFolderSummary& folder : folders) files += folder.files;
    return files;
}

size_t BenchCabinetSummary::Messages() const {
    size_t messages = 0;
    for (const BenchFolderSummary& folder : folders) messages += folder.messages;
    return messages;
}

// Added up in 64 bits, since a large cabinet can pass 4 GB even where size_t has 32.
uint64_t BenchCabinetSummary::Bytes() const {
    uint64_t bytes = 0;
    for (const BenchFolderSummary& folder : folders) bytes += folder.bytes;
    return bytes;
}

namespace {

// One kind of file in one directory. A directory that holds two kinds has two rows.
struct FolderPlan {
    const char* baseName;  // empty for the baskets
    const char* extension;
    const char* displayName;
    const char* basket;  // the basket's directory, or null for a key-file folder
    uint8_t fileType;
    uint8_t emailType;
    unsigned percent;  // of all messages (of all files in the realistic set); the thread folder takes the rest
    const char* prefix;
    const char* suffix;
};

// The shares add up to 65, which leaves 35 in 100 messages for the threads. The second ARCHIVE row
// puts forum messages beside the mail; its empty display name keeps the folder from a second entry
// in the key file.
const FolderPlan kFolders[] = {
    {"", "", "", "BASKET.IN", FILE_TYPE_EMAIL, 1, 8, "i", ".plx"},
    {"", "", "", "BASKET.OUT", FILE_TYPE_EMAIL, 2, 2, "o", ".plx"},
    {"MAIL", "001", "Mail", nullptr, FILE_TYPE_EMAIL, 3, 12, "m", ".plx"},
    {"ARCHIVE", "", "Archive 1994-1996", nullptr, FILE_TYPE_EMAIL, 4, 3, "r", ".plx"},
    {"ARCHIVE", "", "", nullptr, FILE_TYPE_FORUM_MESSAGE, 0, 5, "s", ".msg"},
    {"FORUMS", "001", "Photography", nullptr, FILE_TYPE_FORUM_MESSAGE, 0, 11, "p", ".msg"},
    {"FORUMS", "002", "Cooking & Gardening", nullptr, FILE_TYPE_FORUM_MESSAGE, 0, 9, "c", ".msg"},
    {"THREADS", "001", "Saved threads", nullptr, FILE_TYPE_FORUM_THREAD, 0, 0, "t", ".thd"},
    {"LIBRARY", "001", "Library", nullptr, FILE_TYPE_DISPLAY_ARTICLE, 0, 8, "a", ".art"},
    {"NEWS", "001", "News clippings", nullptr, FILE_TYPE_NEWS_STORY, 0, 7, "n", ".nws"},
};

std::string FileName(const FolderPlan& plan, uint32_t number) {
    // Number 12 of the first basket becomes i0000012.plx. The number widens beyond seven digits
    // when it must, and the largest, of ten digits, with the one-letter prefix, the four-character
    // suffix and the final zero just fills the 16 bytes.
    char name[16];
    std::snprintf(name, sizeof name, "%s%07u%s", plan.prefix, static_cast<unsigned>(number), plan.suffix);
    return name;
}

// The sizes of the threads that hold the given number of messages: 50 to 500 each.
std::vector<size_t> ThreadSizes(BenchRandom& random, size_t messages) {
    std::vector<size_t> sizes;
    while (messages > 0) {
        size_t size = random.Between(50, 500);
        // The last 500 or fewer go into one thread. Before that, a draw that would leave fewer
        // than 50 is reduced to leave exactly 50: of 520 messages a draw of 490 becomes 470. A
        // total below 50 gives one short thread, and a total of 0 gives none.
        if (messages <= 500) {
            size = messages;
        } else if (messages - size < 50) {
            size = messages - 50;
        }
        sizes.push_back(size);
        messages -= size;
    }
    return sizes;
}

}  // namespace

namespace {

// Writes the key file of the plans' folders and then their files, folder by folder in the plans'
// order, numbered from 1 over the whole cabinet. perFile(plan) gives the number of messages of
// each file of a folder (1 but for threads); write(plan, number, messages, body) returns a file's
// bytes and sets body to its body's length.
template <typename PerFile, typename WriteFile>
BenchCabinetSummary WriteCabinet(const std::string& root, const std::vector<FolderPlan>& plans, PerFile perFile,
                                 WriteFile write) {
    test::CabinetFixture cabinet;
    for (const FolderPlan& plan : plans) {
        // Baskets are not listed in the key file, nor is a row without a display name, which
        // shares a folder listed by another row.
        if (plan.basket == nullptr && plan.displayName[0] != 0) {
            cabinet.keyFile.push_back({plan.baseName, plan.extension, plan.displayName});
        }
    }
    cabinet.WriteTo(root);

    BenchCabinetSummary summary;
    // Counts on from folder to folder, so neither file names nor the IDs made from the number
    // repeat within a cabinet.
    uint32_t number = 0;
    for (const FolderPlan& plan : plans) {
        const test::KeyFileEntry entry{plan.baseName, plan.extension, plan.displayName};
        // A basket lies directly below the root, the other folders inside the cabinet's directory.
        const std::string directory =
            plan.basket != nullptr ? plan.basket : cabinet.directory + "/" + test::FolderDirectoryName(entry);
        // Done even if the plan turns out to have no files, so a small cabinet still has its full
        // set of folders.
        std::filesystem::create_directories(std::filesystem::path(root) / directory);
        // Rows that lead to the same directory share one entry of the summary, which then lists a
        // file type for each row.
        auto folder = std::find_if(summary.folders.begin(), summary.folders.end(),
                                   [&](const BenchFolderSummary& known) { return known.directory == directory; });
        if (folder == summary.folders.end()) {
            summary.folders.push_back({directory, {}, 0, 0, 0});
            // push_back may move the entries, so the iterator is taken afresh. It stays good for
            // the loop below, which adds no folders.
            folder = summary.folders.end() - 1;
        }
        folder->fileTypes.push_back(plan.fileType);

        // Called once for each plan, before its first file is made: the sizes of the threads are
        // drawn ahead of their contents.
        for (const size_t count : perFile(plan)) {
            ++number;
            // Stays 0 for a thread, whose maker reports no length, so longestBody covers the other
            // kinds of file only.
            size_t body = 0;
            const std::string bytes = write(plan, number, count, body);
            if (plan.fileType == FILE_TYPE_FORUM_THREAD) {
                ++summary.threads;
                // The first thread sets the smallest size outright; compared with a starting value
                // of 0 it would stay 0.
                summary.smallestThread = summary.threads == 1 ? count : std::min(summary.smallestThread, count);
                summary.largestThread = std::max(summary.largestThread, count);
            }
            summary.longestBody = std::max(summary.longestBody, body);
            // The bytes are a finished file by now; the writer serves only to put them on disk.
            CimWriter().Bytes(bytes).WriteTo(root + "/" + directory + "/" + FileName(plan, number));
            ++folder->files;
            folder->messages += count;
            folder->bytes += bytes.size();
        }
    }
    return summary;
}

// The realistic set's folders: the benchmark cabinet's, with shares of the files (not of the
// messages) as a user's cabinet has them, most of it mail.
const FolderPlan kRealisticFolders[] = {
    {"", "", "", "BASKET.IN", FILE_TYPE_EMAIL, 1, 5, "i", ".plx"},
    {"", "", "", "BASKET.OUT", FILE_TYPE_EMAIL, 2, 2, "o", ".plx"},
    {"MAIL", "001", "Mail", nullptr, FILE_TYPE_EMAIL, 3, 25, "m", ".plx"},
    {"ARCHIVE", "", "Archive 1994-1996", nullptr, FILE_TYPE_EMAIL, 4, 10, "r", ".plx"},
    {"ARCHIVE", "", "", nullptr, FILE_TYPE_FORUM_MESSAGE, 0, 5, "s", ".msg"},
    {"FORUMS", "001", "Photography", nullptr, FILE_TYPE_FORUM_MESSAGE, 0, 12, "p", ".msg"},
    {"FORUMS", "002", "Cooking & Gardening", nullptr, FILE_TYPE_FORUM_MESSAGE, 0, 10, "c", ".msg"},
    {"THREADS", "001", "Saved threads", nullptr, FILE_TYPE_FORUM_THREAD, 0, 0, "t", ".thd"},
    {"LIBRARY", "001", "Library", nullptr, FILE_TYPE_DISPLAY_ARTICLE, 0, 12, "a", ".art"},
    {"NEWS", "001", "News clippings", nullptr, FILE_TYPE_NEWS_STORY, 0, 6, "n", ".nws"},
};

}  // namespace

// The number of messages comes out exactly as asked, threads included, because the thread folder
// takes what the other shares leave.
BenchCabinetSummary WriteBenchCabinet(const std::string& root, uint64_t seed, size_t messages) {
    size_t others = 0;
    // Each share is rounded down by itself, exactly as in perFile below, and the two must stay
    // alike or the total goes wrong. For 110 messages the shares come to 67 and not 71, and the
    // threads take the other 43.
    for (const FolderPlan& plan : kFolders) others += messages * plan.percent / 100;
    const size_t threadMessages = messages - std::min(messages, others);

    BenchRandom random(seed);
    // Only the thread folder draws here. The other folders get a list of ones, a message to a
    // file.
    const auto perFile = [&](const FolderPlan& plan) {
        return plan.fileType == FILE_TYPE_FORUM_THREAD ? ThreadSizes(random, threadMessages)
                                                       : std::vector<size_t>(messages * plan.percent / 100, 1);
    };
    const auto write = [&](const FolderPlan& plan, uint32_t number, size_t count, size_t& body) {
        if (plan.fileType == FILE_TYPE_FORUM_THREAD) return BenchThreadFile(random, number, count);
        // The length asked for is also what the summary records for the file.
        body = BenchBodyLength(random, plan.fileType);
        switch (plan.fileType) {
            case FILE_TYPE_EMAIL: return BenchEMailFile(random, number, plan.emailType, body);
            case FILE_TYPE_FORUM_MESSAGE: return BenchForumMessageFile(random, number, body);
            case FILE_TYPE_DISPLAY_ARTICLE: return BenchArticleFile(random, number, body);
            default: return BenchStoryFile(random, number, body);
        }
    };
    return WriteCabinet(root, {std::begin(kFolders), std::end(kFolders)}, perFile, write);
}

// Here the total counts files, not messages. The shares add up to 87, so of 1000 files 130 are
// threads.
BenchCabinetSummary WriteRealisticCabinet(const std::string& root, uint64_t seed, size_t files) {
    size_t others = 0;
    for (const FolderPlan& plan : kRealisticFolders) others += files * plan.percent / 100;
    // At least one thread, even where the rounded shares leave no file over or none was asked for.
    const size_t threadFiles = std::max<size_t>(files - std::min(files, others), 1);

    BenchRandom random(seed);
    const auto perFile = [&](const FolderPlan& plan) {
        if (plan.fileType != FILE_TYPE_FORUM_THREAD) return std::vector<size_t>(files * plan.percent / 100, 1);
        std::vector<size_t> sizes(threadFiles);
        // Shorter threads than the benchmark's 50 to 500, so that a thread file does not outweigh
        // the mail.
        for (size_t& size : sizes) size = random.Between(10, 80);
        return sizes;
    };
    // Bodies a few times longer than the benchmark cabinet's: letters and reports rather than
    // notes, and three replies in five quoting the whole message they answer.
    const auto write = [&](const FolderPlan& plan, uint32_t number, size_t count, size_t& body) {
        switch (plan.fileType) {
            case FILE_TYPE_EMAIL:
                if (random.Percent(60)) {
                    const size_t own = random.LogBetween(800, 20000);
                    const size_t quoted = random.LogBetween(1000, 20000);
                    // Repeats the sum made in BenchReplyProse so that the summary gets the true
                    // length. Both parts are well above 2 bytes here, so the minimum applied there
                    // plays no role.
                    body = std::min(kLongestBody, own + quoted);
                    return BenchReplyEMailFile(random, number, plan.emailType, own, quoted);
                }
                // Among the mails without a quotation one in 200 comes near the longest body; a
                // reply reaches 40000 at most.
                body = random.Below(200) == 0 ? random.Between(64000, kLongestBody) : random.LogBetween(1500, 40000);
                return BenchEMailFile(random, number, plan.emailType, body);
            case FILE_TYPE_FORUM_MESSAGE:
                body = random.LogBetween(800, 16000);
                return BenchForumMessageFile(random, number, body);
            case FILE_TYPE_FORUM_THREAD: return BenchThreadFile(random, number, count);
            case FILE_TYPE_DISPLAY_ARTICLE:
                body = random.LogBetween(4000, 48000);
                return BenchArticleFile(random, number, body);
            default: body = random.LogBetween(2000, 12000); return BenchStoryFile(random, number, body);
        }
    };
    return WriteCabinet(root, {std::begin(kRealisticFolders), std::end(kRealisticFolders)}, perFile, write);
}

// Puts all its messages into a single folder and returns that folder's path. The other two folders
// appear in the key file only, as this function gives them no files.
std::string WriteLargeFolderCabinet(const std::string& root, size_t messages) {
    test::CabinetFixture fixture;
    fixture.keyFile = {{"FORUMS", "001", "Forums"}, {"MAIL", "001", "Mail"}, {"NEWS", "001", "News"}};
    fixture.WriteTo(root);
    const std::string folder = root + "/CABINET/FORUMS.001";
    std::filesystem::create_directories(folder);
    // A fixed seed, so the contents depend on the number of messages alone.
    BenchRandom random(5000);
    const auto count = static_cast<uint32_t>(messages);
    for (uint32_t i = 0; i < count; ++i) {
        // 7919 is prime: for every count it does not divide, each number comes once, scattered.
        const uint32_t number = static_cast<uint32_t>((uint64_t(i) * 7919) % count) + 1;
        // Every tenth number is a mail, so the folder mixes two kinds of file. The names have no
        // leading zeros, so sorting by name gives another order than sorting by number.
        const bool mail = number % 10 == 0;
        const std::string bytes = mail ? BenchEMailFile(random, number, 3, random.LogBetween(300, 4000))
                                       : BenchForumMessageFile(random, number, random.LogBetween(300, 4000));
        test::CimWriter().Bytes(bytes).WriteTo(folder + "/" + std::to_string(number) + (mail ? ".plx" : ".msg"));
    }
    return folder;
}

// Folders that only their directories tell apart: the key file gives them one display name, while
// the base name counts up from F0000001. Each holds a single forum message.
void WriteSameNameFoldersCabinet(const std::string& root, size_t folders) {
    test::CabinetFixture fixture;
    fixture.keyFile.reserve(folders);
    for (size_t i = 1; i <= folders; ++i) {
        char base[24];
        std::snprintf(base, sizeof base, "F%07zu", i);
        fixture.keyFile.push_back({base, "001", "Same name"});
    }
    fixture.WriteTo(root);
    // Seeded with the number of folders, so cabinets of different sizes differ in their texts as
    // well.
    BenchRandom random(folders);
    for (size_t i = 0; i < folders; ++i) {
        const auto number = static_cast<uint32_t>(i + 1);
        // The entry at index i was made for number i + 1, so a file's name and its folder's carry
        // the same number.
        const std::string folder = root + "/CABINET/" + test::FolderDirectoryName(fixture.keyFile[i]);
        std::filesystem::create_directories(folder);
        test::CimWriter()
            .Bytes(BenchForumMessageFile(random, number, random.LogBetween(300, 2000)))
            .WriteTo(folder + "/" + std::to_string(number) + ".msg");
    }
}

}  // namespace dravlin::tools
