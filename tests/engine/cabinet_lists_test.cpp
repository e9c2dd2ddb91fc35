/*
 * Checks the folder and message lists that engine::GetFolderList and engine::GetMessageList pack
 * into one caller-supplied buffer, with records from the bottom up, a null terminator after them
 * and texts from the top down. The cases write cabinets or folders into temporary directories, and
 * a Run function calls the engine on a marked buffer and collects the records in a Listing.
 * Folders and Messages then turn the records into values that compare by content. Expected sizes
 * and offsets are computed from string lengths and sizeof, so they follow the pointer size of the
 * build.
 */
#include "engine/cabinet_lists.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cctype>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/engine_run.h"
#include "tools/fixtures/cabinet_fixture.h"
#include "tools/fixtures/cim_writer.h"

namespace dravlin::test {
namespace {

// The value is not zero, so a place the engine never wrote reads neither as the end of a text nor
// as a null path.
constexpr unsigned char kUntouched = 0xA5;  // the caller's bytes before the call

// Holds copies of a record's texts, so the defaulted comparison looks at characters, where
// comparing the records themselves would compare addresses.
struct Folder {
    std::string path;
    std::string name;
    bool operator==(const Folder&) const = default;
};

struct Message {
    std::string path;
    uint16_t fileType = 0;
    std::string typeText, subject, owner, date;
    bool operator==(const Message&) const = default;
};

// Runs one list into a buffer of the given size filled with kUntouched, and reads back the
// records up to the terminator, every text checked to lie in the text area of the buffer.
template <typename Record>
struct Listing {
    uint16_t result = 0;
    // The records hold pointers into this storage. Moving a Listing keeps them valid, but the
    // records of a copied Listing would still point into the buffer of the original.
    std::vector<unsigned char> buffer;
    std::vector<Record> records;

    // Copies the bytes out instead of casting, so no record object has to exist or be aligned
    // inside the byte buffer. The caller must make sure that the whole record lies within the
    // buffer.
    Record At(size_t index) const {
        Record record;
        std::memcpy(&record, buffer.data() + index * sizeof record, sizeof record);
        return record;
    }
    // The record place after the last record holds a null path.
    bool Terminated() const {
        // Reads one pointer and not a whole record, because the terminator of a message list is no
        // more than its null path. This relies on path being the first member of both record
        // types.
        const char* path = reinterpret_cast<const char*>(1);
        std::memcpy(&path, buffer.data() + records.size() * sizeof(Record), sizeof path);
        return path == nullptr;
    }
    // The lower bound counts the records plus the terminator's place, so records must be complete
    // before the first call: with 2 records, a text may start no lower than 3 record sizes into
    // the buffer. The upper bound keeps texts off the last byte, which the engine leaves alone.
    std::string Text(const char* text) const {
        const auto* base = reinterpret_cast<const char*>(buffer.data());
        EXPECT_GE(text, base + (records.size() + 1) * sizeof(Record));
        EXPECT_LT(text, base + buffer.size() - 1);
        return text;
    }
};

// The default size is the largest that the 16-bit size parameter can carry, enough for the cases
// that are not about space.
Listing<FolderListRecord> RunFolderList(const std::string& cabinet, uint16_t size = 65535) {
    Listing<FolderListRecord> listing;
    listing.buffer.assign(size, kUntouched);
    listing.result = engine::GetFolderList(cabinet.c_str(), listing.buffer.data(), size);
    // The fit is tested before At, so the copy stays inside the buffer. If the terminator were
    // missing, the marker bytes would read as a non-null path and show up as extra records.
    for (size_t i = 0; (i + 1) * sizeof(FolderListRecord) <= size && listing.At(i).path != nullptr; ++i) {
        listing.records.push_back(listing.At(i));
    }
    return listing;
}

Listing<MessageListRecord> RunMessageList(const std::string& folder, uint16_t size = 65535) {
    Listing<MessageListRecord> listing;
    listing.buffer.assign(size, kUntouched);
    listing.result = engine::GetMessageList(folder.c_str(), listing.buffer.data(), size);
    // The loop needs a whole record place even to see a terminator. In a buffer smaller than one
    // record it ends at once with no records, which is why such cases also ask Terminated.
    for (size_t i = 0; (i + 1) * sizeof(MessageListRecord) <= size && listing.At(i).path != nullptr; ++i) {
        listing.records.push_back(listing.At(i));
    }
    return listing;
}

// Takes a finished listing, since the bounds in Text depend on the final number of records.
std::vector<Folder> Folders(const Listing<FolderListRecord>& listing) {
    std::vector<Folder> folders;
    for (const FolderListRecord& r : listing.records) folders.push_back({listing.Text(r.path), listing.Text(r.name)});
    return folders;
}

std::vector<Message> Messages(const Listing<MessageListRecord>& listing) {
    std::vector<Message> messages;
    for (const MessageListRecord& r : listing.records) {
        messages.push_back({listing.Text(r.path), r.fileType, listing.Text(r.typeText), listing.Text(r.subject),
                            listing.Text(r.owner), listing.Text(r.date)});
    }
    return messages;
}

// The two entries that open a folder list, In before Out. They are reached through the parent of
// the cabinet, and this spelling is expected even when no such directories exist, as in
// CabinetDir. Both names are 12 characters long, so each takes 13 bytes with its zero.
std::vector<Folder> Baskets(const std::string& cabinet) {
    return {{cabinet + kSeparator + ".." + kSeparator + "BASKET.IN", "  In  Basket"}, {cabinet + kSeparator + ".." + kSeparator + "BASKET.OUT", "  Out Basket"}};
}

// The header is taken by value, so setting the type here leaves the caller's fields as they were;
// the argument wins over a type already set in them.
std::string MessageFile(uint8_t fileType, CommonHeaderFields header) {
    header.fileType = fileType;
    return CimWriter().CommonHeader(header).Bytes();
}

// Covers the fields that a message list shows and fills in a fixed creator address, which the
// listed records do not carry. The default date appears in the lists as "03/15/95" and a newline.
std::string MessageFile(uint8_t fileType, const std::string& subject, const std::string& creator,
                        const std::string& service, CimDate created = Date(1995, 3, 15)) {
    CommonHeaderFields header;
    header.subject = subject;
    header.creatorName = creator;
    header.creatorAddress = "70000,1";
    header.serviceName = service;
    header.created = created;
    return MessageFile(fileType, header);
}

// A cabinet directory "CIM" inside a temporary directory, with its key file.
struct CabinetDir {
    // Declared before cabinet because members are initialised in this order and cabinet asks root
    // for its path.
    TempDir root;
    std::string cabinet = root.File("CIM");
    explicit CabinetDir(const std::string& keyFile) {
        // The directory has to exist before the key file can be written into it. The baskets and
        // the folders named in the key file are not created; a case that needs them on disk makes
        // them itself.
        std::filesystem::create_directory(cabinet);
        CimWriter().Bytes(keyFile).WriteTo(cabinet + kSeparator + "CABINET.DAT");
    }
};

// A missing cabinet and a key file that cannot be opened give the same answer. The existing
// BASKET.IN shows that even the baskets are left out here, unlike with a key file that opens but
// has a bad header.
TEST(FolderList, WithoutKeyFileHoldsOnlyTheTerminator) {
    TempDir root;
    std::filesystem::create_directories(root.File("BASKET.IN"));
    std::filesystem::create_directories(root.File("CIM/CABINET.DAT"));  // not a file: cannot be opened
    for (const std::string& cabinet : {root.File("NONE"), root.File("CIM")}) {
        const auto listing = RunFolderList(cabinet, 100);
        EXPECT_EQ(listing.result, LIST_NO_KEYFILE) << cabinet;
        EXPECT_TRUE(listing.records.empty());
        EXPECT_EQ(listing.At(0).name, nullptr);
        // The terminator of a folder list is a whole zeroed record, so the check for untouched
        // bytes starts one record size in.
        for (size_t i = sizeof(FolderListRecord); i < listing.buffer.size(); ++i) {
            ASSERT_EQ(listing.buffer[i], kUntouched) << i;
        }
    }
}

// An unusable header still lists the two baskets, but none of the folders: two of the cases carry
// a FORUMS record that must not appear. The signature is compared with regard to case, unlike the
// names of files and directories.
TEST(FolderList, BadKeyFileHeaderListsTheBasketsOnly) {
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"10 bytes", std::string("CIM KEYFIL", 10)},
        {"19 bytes", KeyFileBytes({}).substr(0, 19)},
        {"wrong signature", KeyFileBytes({{"FORUMS", "001", "Forums"}}, "CIM KEYFILX")},
        {"signature in lower case", KeyFileBytes({{"FORUMS", "001", "Forums"}}, "cim keyfile")},
    };
    for (const auto& c : cases) {
        CabinetDir dir(c.bytes);
        const auto listing = RunFolderList(dir.cabinet);
        EXPECT_EQ(listing.result, LIST_BAD_KEYFILE) << c.what;
        EXPECT_EQ(Folders(listing), Baskets(dir.cabinet)) << c.what;
        EXPECT_TRUE(listing.Terminated());
    }
}

TEST(FolderList, ListsTheBasketsThenTheKeyFileFolders) {
    // Name, extension and title have room for 8, 3 and 19 characters. A full field has no zero to
    // end it, so the reader must stop at the field's width or run on into the next one.
    std::string keyFile = KeyFileBytes({
        {"FORUMS", "001", "Forums"},
        {"", "", "Deleted folder"},                  // an empty slot
        {"LONGNAME", "EXT", "Exactly nineteen ch"},  // every field full, no terminators
        {"MAIL", "", "Mail \xE4"},                   // no extension; the directory is MAIL
        {"GONE", "", "Not on disk"},
        // Each field ends at its first zero.
        {std::string("AB\0CD", 5), std::string{'1', '\0', '2'}, std::string("Cut\0here", 8)},
    });
    keyFile += "PARTIAL\0\0\0\0";  // a trailing partial record
    CabinetDir dir(keyFile);
    // GONE and AB.1 are left out, so the list shows both spellings: the one found on disk for
    // these three and the one built from the key file for the others.
    for (const char* folder : {"FORUMS.001", "LONGNAME.EXT", "MAIL"}) {
        std::filesystem::create_directory(dir.cabinet + kSeparator + folder);
    }

    const auto listing = RunFolderList(dir.cabinet);
    EXPECT_EQ(listing.result, LIST_OK);
    // Folders follow in key file order after the baskets. The empty slot and the partial record
    // add nothing and do not change the result from LIST_OK.
    std::vector<Folder> expected = Baskets(dir.cabinet);
    expected.push_back({dir.cabinet + kSeparator + "FORUMS.001", "Forums"});
    expected.push_back({dir.cabinet + kSeparator + "LONGNAME.EXT", "Exactly nineteen ch"});
    expected.push_back({dir.cabinet + kSeparator + "MAIL", "Mail \xE4"});
    // With no directory to match, the path is name, dot and extension, so an empty extension
    // leaves a trailing dot. MAIL above has an empty extension too, but takes the name of its
    // directory.
    expected.push_back({dir.cabinet + kSeparator + "GONE.", "Not on disk"});
    expected.push_back({dir.cabinet + kSeparator + "AB.1", "Cut"});
    EXPECT_EQ(Folders(listing), expected);
    EXPECT_TRUE(listing.Terminated());
}

TEST(FolderList, SkipsKeyFileRecordsThatLeaveTheCabinet) {
    // Name and extension are joined with a dot even when the extension is empty, so a name of "."
    // alone would become "..", the parent directory. Both kinds of slash are refused in either
    // field, whatever the platform's separator is.
    CabinetDir dir(KeyFileBytes({
        {"..", "", "Parent"},
        {".", "", "Also the parent"},
        {".", "X", "Dot"},
        {"a/b", "", "Slash"},
        {"A", "/", "Slash extension"},
        {"A\\B", "", "Backslash"},
        {"A", "B\\", "Backslash extension"},
        {"OK", "", "Kept"},
    }));
    const auto listing = RunFolderList(dir.cabinet);
    EXPECT_EQ(listing.result, LIST_OK);
    std::vector<Folder> expected = Baskets(dir.cabinet);
    // The record after the refused ones is still listed, so a refused record is passed over and
    // does not end the list.
    expected.push_back({dir.cabinet + kSeparator + "OK.", "Kept"});
    EXPECT_EQ(Folders(listing), expected);
}

TEST(FolderList, TextsLieFromTheTopDownAndTheLastByteStays) {
    CabinetDir dir(KeyFileBytes({}));
    const uint16_t size = 1000;
    const auto listing = RunFolderList(dir.cabinet, size);
    ASSERT_EQ(listing.result, LIST_OK);
    ASSERT_EQ(listing.records.size(), 2u);
    const char* base = reinterpret_cast<const char*>(listing.buffer.data());
    const std::string inPath = dir.cabinet + kSeparator + ".." + kSeparator + "BASKET.IN";
    // The first text ends just below the last byte. With size 1000 and a path of 40 characters it
    // starts at 999 - 41 = 958, and its zero is at 998.
    EXPECT_EQ(listing.records[0].path, base + size - 1 - (inPath.size() + 1));
    // The name lies directly below its path: 12 characters and a zero make 13 bytes.
    EXPECT_EQ(listing.records[0].name, listing.records[0].path - 13);
    // BASKET.OUT is one character longer than BASKET.IN, so its path takes the length of inPath
    // plus 1 for that character and 1 for the zero.
    EXPECT_EQ(listing.records[1].path, listing.records[0].name - (inPath.size() + 2));
    EXPECT_EQ(listing.buffer[size - 2], 0);
    EXPECT_EQ(listing.buffer[size - 1], kUntouched);
    // The third place is the terminator. Its name is null as well as its path, which a message
    // list does not promise.
    EXPECT_EQ(listing.At(2).name, nullptr);
}

TEST(FolderList, EndsWhenTheNextRecordDoesNotFit) {
    CabinetDir dir(KeyFileBytes({{"FORUMS", "001", "Forums"}}));
    const size_t record = sizeof(FolderListRecord);
    // The path adds 14 bytes to the cabinet's: two separators, "..", the 9 characters of BASKET.IN
    // and a zero. The other 13 bytes are the name. The Out basket needs one byte more, and the
    // forum takes 1 + 10 + 1 for its path and 7 for "Forums".
    const size_t inTexts = dir.cabinet.size() + 14 + 13;
    const size_t outTexts = dir.cabinet.size() + 15 + 13;
    const size_t forumTexts = dir.cabinet.size() + 12 + 7;
    // Room for k records and the terminator: record × (k + 1) + texts + 2 bytes.
    const struct {
        // The sizes come in pairs, one byte too small and just enough. One byte short loses the
        // last folder whole, never part of it. The result stays LIST_BUFFER_FULL until the third
        // folder fits too, so a full buffer can still hold usable records.
        size_t size;
        uint16_t result;
        size_t folders;
    } cases[] = {
        {40, LIST_BUFFER_FULL, 0},
        {record * 2 + inTexts + 1, LIST_BUFFER_FULL, 0},
        {record * 2 + inTexts + 2, LIST_BUFFER_FULL, 1},
        {record * 3 + inTexts + outTexts + 1, LIST_BUFFER_FULL, 1},
        {record * 3 + inTexts + outTexts + 2, LIST_BUFFER_FULL, 2},
        {record * 4 + inTexts + outTexts + forumTexts + 1, LIST_BUFFER_FULL, 2},
        {record * 4 + inTexts + outTexts + forumTexts + 2, LIST_OK, 3},
    };
    for (const auto& c : cases) {
        const auto listing = RunFolderList(dir.cabinet, static_cast<uint16_t>(c.size));
        EXPECT_EQ(listing.result, c.result) << c.size;
        EXPECT_EQ(listing.records.size(), c.folders) << c.size;
        // The terminator directly follows the folders that were kept, also when the list was cut
        // short.
        EXPECT_EQ(listing.At(c.folders).name, nullptr) << c.size;
        EXPECT_EQ(listing.buffer[c.size - 1], kUntouched) << c.size;
    }
}

TEST(FolderList, RefusesBuffersWithoutRoomForTheTerminator) {
    CabinetDir dir(KeyFileBytes({}));
    // One byte less than the terminator needs. The call must then write nothing at all, so the
    // caller cannot look for a terminator after this refusal.
    std::vector<unsigned char> small(sizeof(FolderListRecord) - 1, kUntouched);
    EXPECT_EQ(engine::GetFolderList(dir.cabinet.c_str(), small.data(), static_cast<uint16_t>(small.size())),
              LIST_BUFFER_FULL);
    EXPECT_EQ(small, std::vector<unsigned char>(small.size(), kUntouched));
    EXPECT_EQ(engine::GetFolderList(dir.cabinet.c_str(), nullptr, 1000), LIST_BUFFER_FULL);

    std::vector<unsigned char> buffer(100, kUntouched);
    // A null cabinet name is answered like a missing key file: the buffer is usable, so it still
    // receives a zeroed terminator record.
    EXPECT_EQ(engine::GetFolderList(nullptr, buffer.data(), 100), LIST_NO_KEYFILE);
    EXPECT_EQ(std::vector<unsigned char>(buffer.begin(), buffer.begin() + sizeof(FolderListRecord)),
              std::vector<unsigned char>(sizeof(FolderListRecord), 0));
}

TEST(MessageList, ListsMessageFilesOnlyInNameOrder) {
    TempDir dir;
    const std::string folder = dir.Path();
    // The files up to the FIFO must be passed over without ending the list: no signature, type 4,
    // too short, another signature, a hidden name, and things that are not regular files. Most
    // have names like those of messages, so the name alone does not decide.
    CimWriter().Bytes("Just a text file\r\n").WriteTo(folder + kSeparator + "README.TXT");
    CimWriter().Bytes(MessageFile(4, "Type four", "Ann", "SVC")).WriteTo(folder + kSeparator + "ODD.CIM");
    CimWriter().Bytes("VIS00").WriteTo(folder + kSeparator + "SHORT.FRM");
    // Replaces the 6 signature bytes and keeps the rest of a valid message, so the signature is
    // the sole reason to skip it.
    CimWriter().Bytes("VIS001" + MessageFile(2, "Bad", "Ann", "SVC").substr(6)).WriteTo(folder + kSeparator + "BADSIG.FRM");
    CimWriter().Bytes(MessageFile(2, "Hidden", "Ann", "SVC")).WriteTo(folder + kSeparator + ".HIDDEN.FRM");
    std::filesystem::create_directory(folder + kSeparator + "SUB.FRM");
#ifndef _WIN32  // FIFOs are POSIX
    // Opening a FIFO for reading normally waits for a writer, so a list that opened this entry in
    // the plain way would hang.
    ASSERT_EQ(::mkfifo((folder + kSeparator + "PIPE.FRM").c_str(), 0600), 0);
#endif
    // B is written before A, so the expected order cannot come from the order of creation.
    CimWriter().Bytes(MessageFile(2, "Second", "Bob", "Gardening Forum")).WriteTo(folder + kSeparator + "B.FRM");
    CimWriter().Bytes(MessageFile(2, "First", "Ann", "Cooking Forum")).WriteTo(folder + kSeparator + "A.FRM");

    const auto listing = RunMessageList(folder);
    EXPECT_EQ(listing.result, LIST_OK);
    EXPECT_EQ(Messages(listing), (std::vector<Message>{
                                     {folder + kSeparator + "A.FRM", 2, "Cooking Forum", "First", "Ann", "03/15/95\n"},
                                     {folder + kSeparator + "B.FRM", 2, "Gardening Forum", "Second", "Bob", "03/15/95\n"},
                                 }));
    EXPECT_TRUE(listing.Terminated());
}

// Type 1 shows "E-Mail" and type 6 "ENS Story" whatever the service is; types 2, 3 and 5 show the
// service name. For type 5 a service name also replaces the creator as owner, so 4.ART belongs to
// WEATHER and not to Dee, while 5.ART has no service and keeps Eve. Years are cut to two digits,
// so 2069 becomes 69.
TEST(MessageList, TypeTextsOwnersAndDates) {
    TempDir dir;
    const std::string folder = dir.Path();
    const struct {
        const char* name;
        std::string bytes;
        Message expected;
    } cases[] = {
        {"1.MAI",
         MessageFile(1, "Hello", "Ann", "CompuServe Mail", Date(1995, 3, 15)),
         {"", 1, "E-Mail", "Hello", "Ann", "03/15/95\n"}},
        {"2.FRM",
         MessageFile(2, "Question", "Bob", "Cooking Forum", Date(2000, 3, 15)),
         {"", 2, "Cooking Forum", "Question", "Bob", "03/15/00\n"}},
        {"3.THD", MessageFile(3, "Thread", "Cy", "", Date(1970, 1, 1)), {"", 3, "", "Thread", "Cy", "01/01/70\n"}},
        {"4.ART",
         MessageFile(5, "Forecast", "Dee", "WEATHER", Date(2009, 12, 5)),
         {"", 5, "WEATHER", "Forecast", "WEATHER", "12/05/09\n"}},
        {"5.ART",
         MessageFile(5, "Untitled", "Eve", "", Date(2069, 11, 30)),
         {"", 5, "", "Untitled", "Eve", "11/30/69\n"}},
        {"6.ENS",
         MessageFile(6, "Markets", "AP", "Executive News", Date(1999, 12, 31)),
         {"", 6, "ENS Story", "Markets", "AP", "12/31/99\n"}},
        // Texts as stored in the ANSI set, and a month the date lines call undefined.
        {"7.FRM",
         MessageFile(2, "Caf\xE9 \xFC", "J\xFCrgen", "For\xEAt", CimDate{0, 0, 0, 7, 0, 25}),
         {"", 2, "For\xEAt", "Caf\xE9 \xFC", "J\xFCrgen", "00/07/95\n"}},
    };
    std::vector<Message> expected;
    // The file names begin with rising digits, so the name order of the list equals the order of
    // the cases. The path is filled in here because the temporary directory is not known in the
    // table.
    for (const auto& c : cases) {
        CimWriter().Bytes(c.bytes).WriteTo(folder + kSeparator + c.name);
        expected.push_back(c.expected);
        expected.back().path = folder + kSeparator + c.name;
    }
    const auto listing = RunMessageList(folder);
    EXPECT_EQ(listing.result, LIST_OK);
    EXPECT_EQ(Messages(listing), expected);
}

TEST(MessageList, UnreadableHeaderEndsTheListWithTheRecordsBefore) {
    TempDir dir;
    CimWriter().Bytes(MessageFile(2, "First", "Ann", "Forum")).WriteTo(dir.File("A.FRM"));
    // 29 bytes keep the signature and the type byte, so the file counts as a message, but its
    // header is incomplete. That ends the list, where a file without a valid signature would be
    // skipped. C.FRM is readable and still not reached.
    CimWriter().Bytes(MessageFile(1, "Cut short", "Bob", "Mail")).Truncate(29).WriteTo(dir.File("B.MAI"));
    CimWriter().Bytes(MessageFile(2, "Third", "Cy", "Forum")).WriteTo(dir.File("C.FRM"));

    const auto listing = RunMessageList(dir.Path());
    EXPECT_EQ(listing.result, LIST_BAD_MESSAGE);
    EXPECT_EQ(Messages(listing), (std::vector<Message>{{dir.File("A.FRM"), 2, "Forum", "First", "Ann", "03/15/95\n"}}));
    EXPECT_TRUE(listing.Terminated());
}

TEST(MessageList, EndsWhenTheNextRecordDoesNotFit) {
    TempDir dir;
    CimWriter().Bytes(MessageFile(5, "Forecast", "Dee", "WEATHER")).WriteTo(dir.File("A.ART"));
    const std::string path = dir.File("A.ART");
    const size_t record = sizeof(MessageListRecord);
    // Each text with its zero: the path, WEATHER as type text (8), Forecast (9), WEATHER again as
    // owner (8), and the date with its newline (10).
    const size_t texts = (path.size() + 1) + 8 + 9 + 8 + 10;
    const struct {
        size_t size;
        uint16_t result;
        size_t messages;
    } cases[] = {
        {40, LIST_BUFFER_FULL, 0},
        {record * 2 + texts + 1, LIST_BUFFER_FULL, 0},
        {record * 2 + texts + 2, LIST_OK, 1},
    };
    for (const auto& c : cases) {
        const auto listing = RunMessageList(dir.Path(), static_cast<uint16_t>(c.size));
        EXPECT_EQ(listing.result, c.result) << c.size;
        ASSERT_EQ(listing.records.size(), c.messages) << c.size;
        EXPECT_TRUE(listing.Terminated()) << c.size;
        EXPECT_EQ(listing.buffer[c.size - 1], kUntouched) << c.size;
        // The terminator is its path field alone.
        const size_t after = c.messages * record + sizeof(const char*);
        if (after < c.size) {
            EXPECT_EQ(listing.buffer[after], kUntouched) << c.size;
        }
    }

    // The texts in field order from the top: path, type text, subject, owner, date.
    const auto listing = RunMessageList(dir.Path(), static_cast<uint16_t>(record * 2 + texts + 2));
    ASSERT_EQ(listing.records.size(), 1u);
    const MessageListRecord& r = listing.records[0];
    const char* top = reinterpret_cast<const char*>(listing.buffer.data()) + listing.buffer.size() - 1;
    EXPECT_EQ(r.path, top - (path.size() + 1));
    EXPECT_EQ(r.typeText, r.path - 8);
    EXPECT_EQ(r.subject, r.typeText - 9);
    EXPECT_EQ(r.owner, r.subject - 8);
    EXPECT_EQ(r.date, r.owner - 10);
    // The lowest text starts one byte above the terminator's place. The space is reckoned with a
    // whole record for the terminator, although just its path is written. This byte and the
    // untouched last one are the 2 in the size.
    EXPECT_EQ(r.date, reinterpret_cast<const char*>(listing.buffer.data()) + 2 * record + 1);
}

TEST(MessageList, SmallOrMissingBuffersAndFolders) {
    TempDir dir;
    // One byte too few for the null path. The limit is a pointer here, where the folder list asks
    // for a whole record.
    std::vector<unsigned char> small(sizeof(const char*) - 1, kUntouched);
    EXPECT_EQ(engine::GetMessageList(dir.Path().c_str(), small.data(), static_cast<uint16_t>(small.size())),
              LIST_BUFFER_FULL);
    EXPECT_EQ(small, std::vector<unsigned char>(small.size(), kUntouched));
    EXPECT_EQ(engine::GetMessageList(dir.Path().c_str(), nullptr, 1000), LIST_BUFFER_FULL);
    // A missing folder and an empty one look alike to the caller: LIST_OK with no records. A
    // missing cabinet, by contrast, is reported by the folder list.
    for (const std::string& folder : {dir.File("missing"), dir.Path()}) {
        const auto listing = RunMessageList(folder, 100);
        EXPECT_EQ(listing.result, LIST_OK);
        EXPECT_TRUE(listing.records.empty());
        EXPECT_TRUE(listing.Terminated());
    }
}

// Names in a cabinet are matched without regard to case, since cabinets are often copied from
// file systems that ignore it: a cabinet whose names are all in lower case lists the same folders
// and messages as its upper-case form, and the paths handed on carry the spelling found on disk,
// so that they open where case matters.
TEST(CabinetLists, LowerCaseCopyListsLikeItsUpperCaseForm) {
    CabinetFixture cabinet;
    cabinet.directory = "CIM";
    // The empty slot in the middle must be skipped in both forms. PRIVATE has no extension and
    // exists on disk, so it is expected without a trailing dot.
    cabinet.keyFile = {{"FORUMS", "001", "Forums"}, {"", "", ""}, {"PRIVATE", "", "Private mail"}};
    cabinet.files = {
        {"BASKET.IN/NEW.MAI", MessageFile(1, "Incoming", "Ann", "Mail")},
        {"BASKET.OUT/REPLY.MAI", MessageFile(1, "Outgoing", "Me", "Mail")},
        {"CIM/FORUMS.001/Q.FRM", MessageFile(2, "Question", "Bob", "Cooking Forum")},
        {"CIM/FORUMS.001/T.THD", MessageFile(3, "Thread", "Cy", "Cooking Forum")},
        {"CIM/PRIVATE/NEWS.ENS", MessageFile(6, "Markets", "AP", "Executive News")},
        {"CIM/PRIVATE/W.ART", MessageFile(5, "Forecast", "Dee", "WEATHER")},
    };
    TempDir upper, lower;
    cabinet.WriteTo(upper.Path());
    cabinet.WriteTo(lower.Path(), NameCase::Lower);

    const auto upperCase = RunFolderList(upper.File("CIM"));
    const auto copy = RunFolderList(lower.File("cim"));
    // The results are asserted before the contents are compared, so a failed list stops the case
    // here and not in a long run of differences.
    ASSERT_EQ(upperCase.result, LIST_OK);
    ASSERT_EQ(copy.result, LIST_OK);
    const std::vector<Folder> upperCaseFolders = Folders(upperCase);
    EXPECT_EQ(upperCaseFolders, (std::vector<Folder>{{upper.File("CIM/../BASKET.IN"), "  In  Basket"},
                                                    {upper.File("CIM/../BASKET.OUT"), "  Out Basket"},
                                                    {upper.File("CIM/FORUMS.001"), "Forums"},
                                                    {upper.File("CIM/PRIVATE"), "Private mail"}}));
    EXPECT_EQ(Folders(copy), (std::vector<Folder>{{lower.File("cim/../basket.in"), "  In  Basket"},
                                                  {lower.File("cim/../basket.out"), "  Out Basket"},
                                                  {lower.File("cim/forums.001"), "Forums"},
                                                  {lower.File("cim/private"), "Private mail"}}));

    const auto inLowerCopy = [&](std::string path) {
        // Lowers just the part below the temporary directory, whose own name may hold capitals and
        // must stay as it is. The cast to unsigned char is needed because std::tolower is
        // undefined for negative values other than EOF.
        std::string relative = path.substr(upper.Path().size());
        for (char& c : relative) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return lower.Path() + relative;
    };
    size_t listed = 0;
    for (const Folder& folder : upperCaseFolders) {
        // The paths returned by the folder list are passed straight on, so this also shows that
        // they can be opened as they stand.
        const auto upperCaseMessages = RunMessageList(folder.path);
        const auto copyMessages = RunMessageList(inLowerCopy(folder.path));
        EXPECT_EQ(upperCaseMessages.result, LIST_OK);
        EXPECT_EQ(copyMessages.result, LIST_OK);
        std::vector<Message> expected = Messages(upperCaseMessages);
        for (Message& message : expected) message.path = inLowerCopy(message.path);
        EXPECT_EQ(Messages(copyMessages), expected) << folder.path;
        listed += expected.size();
    }
    // Two empty lists would compare equal above. The total of 1 + 1 + 2 + 2 = 6 messages shows
    // that each file of the fixture was listed.
    EXPECT_EQ(listed, cabinet.files.size());
}

}  // namespace
}  // namespace dravlin::test
