#include "engine/converters/email.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "dravlinw.h"
#include "engine/body_filter.h"
#include "engine/cim_records.h"
#include "engine/line_writers.h"

namespace dravlin::engine {
namespace {

// The tables in the work buffers hold their entries packed, as the files' readers always
// have: that is what limits one header to 126 recipients.
#pragma pack(push, 1)
struct Recipient {
    CimString name;
    CimString address;
    uint32_t options = 0;
};

struct ContentsItem {
    uint8_t itemId = 0;
    uint32_t size = 0;  // as stored; a text kept under a file name is read up to the longest body
    CimString subject;
    CimString fileName;
    uint8_t itemType = 0;
    uint32_t directoryId = 0;  // Macintosh files only
    CimString pathName;
};
#pragma pack(pop)
static_assert(sizeof(Recipient) == 518);
static_assert(sizeof(ContentsItem) == 781);
static_assert(alignof(Recipient) == 1 && alignof(ContentsItem) == 1);

constexpr uint8_t kTextMessage = 0;
constexpr uint8_t kGifFile = 2;
constexpr uint8_t kBinaryFile = 3;
constexpr uint8_t kTextFile = 4;
constexpr uint8_t kTextObject = 5;
constexpr uint8_t kJpegFile = 6;
constexpr uint8_t kMacBinaryFile = 255;

template <typename Entry>
struct Table {
    const Entry* entries = nullptr;
    size_t count = 0;  // as read from the file
};
using RecipientList = Table<Recipient>;

struct MessageHeader {
    CimDateTime creationDate;
    CimDateTime receiptDate;
    CimString subject;
    CimString authorName;
    CimString authorAddress;
    RecipientList primary;
    bool hasFlags = false;
    uint16_t flags = 0;
    bool hasFurtherPrimary = false;
    RecipientList furtherPrimary;
};

struct EMailHeader {
    uint8_t type = 0;
    RecipientList copy;
    RecipientList blindCopy;
    CimString messageId;
    uint32_t options = 0;
    uint8_t sendOptions = 0;
    CimDateTime releaseDate;
    CimDateTime expirationDate;
    CimString inReplyTo;
    Table<ContentsItem> contents;
    bool hasSendOptions2 = false;
    uint8_t sendOptions2 = 0;
    bool hasFurtherCopies = false;  // both further lists come together or not at all
    RecipientList furtherCopy;
    RecipientList furtherBlindCopy;
};

// The tables of one header, laid out one after another in its work buffer.
class TableSpace {
public:
    explicit TableSpace(char* buffer) : buffer_(buffer) {}

    // Room for count entries after the tables placed so far; null when they do not fit.
    template <typename Entry>
    Entry* Place(size_t count) {
        if (count > (WORK_BUFFER_SIZE - used_) / sizeof(Entry)) return nullptr;
        Entry* first = reinterpret_cast<Entry*>(buffer_ + used_);
        for (size_t i = 0; i < count; ++i) new (buffer_ + used_ + i * sizeof(Entry)) Entry{};
        used_ += count * sizeof(Entry);
        return first;
    }

private:
    char* buffer_;
    size_t used_ = 0;
};

bool ReadRecipient(Recipient& recipient, InputFile& in, bool convert) {
    uint32_t options = 0;
    if (!ReadCimString(recipient.name, in, convert) || !ReadCimString(recipient.address, in, convert) ||
        !ReadU32(in, options)) {
        return false;
    }
    recipient.options = options;
    return true;
}

bool ReadContentsItem(ContentsItem& item, InputFile& in, bool convert) {
    uint8_t itemId = 0, itemType = 0;
    uint32_t size = 0, directoryId = 0;
    if (!ReadU8(in, itemId) || !ReadU32(in, size) || !ReadCimString(item.subject, in, convert) ||
        !ReadCimString(item.fileName, in, convert) || !ReadU8(in, itemType) || !ReadU32(in, directoryId) ||
        !ReadCimString(item.pathName, in, convert)) {
        return false;
    }
    item.itemId = itemId;
    item.size = size;
    item.itemType = itemType;
    item.directoryId = directoryId;
    return true;
}

// Checks the room for the whole list before reading any of it.
bool ReadRecipientList(TableSpace& space, size_t count, RecipientList& list, InputFile& in, bool convert) {
    Recipient* entries = space.Place<Recipient>(count);
    if (entries == nullptr) return false;
    for (size_t i = 0; i < count; ++i) {
        if (!ReadRecipient(entries[i], in, convert)) return false;
    }
    list = RecipientList{entries, count};
    return true;
}

bool ReadContents(TableSpace& space, size_t count, Table<ContentsItem>& table, InputFile& in, bool convert) {
    ContentsItem* entries = space.Place<ContentsItem>(count);
    if (entries == nullptr) return false;
    for (size_t i = 0; i < count; ++i) {
        if (!ReadContentsItem(entries[i], in, convert)) return false;
    }
    table = Table<ContentsItem>{entries, count};
    return true;
}

bool ReadMessageHeader(MessageHeader& header, char* buffer2, InputFile& in, bool convert) {
    TableSpace space(buffer2);
    SizedRecord record;
    uint8_t primaryCount = 0;
    if (!record.Begin(in) || !ReadCimDateTime(in, header.creationDate) || !ReadCimDateTime(in, header.receiptDate) ||
        !ReadCimString(header.subject, in, convert) || !ReadCimString(header.authorName, in, convert) ||
        !ReadCimString(header.authorAddress, in, convert) || !ReadU8(in, primaryCount) ||
        !ReadRecipientList(space, primaryCount, header.primary, in, convert)) {
        return false;
    }
    if (record.HasMore()) {
        if (!ReadU16(in, header.flags)) return false;
        header.hasFlags = true;
    }
    if (record.HasMore()) {
        uint16_t furtherCount = 0;
        if (!ReadU16(in, furtherCount) || !ReadRecipientList(space, furtherCount, header.furtherPrimary, in, convert)) {
            return false;
        }
        header.hasFurtherPrimary = true;
    }
    return record.Finish();
}

bool ReadEMailHeader(EMailHeader& header, char* buffer3, InputFile& in, bool convert) {
    TableSpace space(buffer3);
    SizedRecord record;
    uint8_t copyCount = 0, blindCount = 0, contentsCount = 0;
    if (!record.Begin(in) || !ReadU8(in, header.type) || !ReadU8(in, copyCount) ||
        !ReadRecipientList(space, copyCount, header.copy, in, convert) || !ReadU8(in, blindCount) ||
        !ReadRecipientList(space, blindCount, header.blindCopy, in, convert) ||
        !ReadCimString(header.messageId, in, convert) || !ReadU32(in, header.options) ||
        !ReadU8(in, header.sendOptions) || !ReadCimDateTime(in, header.releaseDate) ||
        !ReadCimDateTime(in, header.expirationDate) || !ReadCimString(header.inReplyTo, in, convert) ||
        !ReadU8(in, contentsCount) || !ReadContents(space, contentsCount, header.contents, in, convert)) {
        return false;
    }
    if (record.HasMore()) {
        if (!ReadU8(in, header.sendOptions2)) return false;
        header.hasSendOptions2 = true;
    }
    if (record.HasMore()) {
        uint16_t furtherCopyCount = 0, furtherBlindCount = 0;
        if (!ReadU16(in, furtherCopyCount) ||
            !ReadRecipientList(space, furtherCopyCount, header.furtherCopy, in, convert) ||
            !ReadU16(in, furtherBlindCount) ||
            !ReadRecipientList(space, furtherBlindCount, header.furtherBlindCopy, in, convert)) {
            return false;
        }
        header.hasFurtherCopies = true;
    }
    return record.Finish();
}

bool IsTextItem(const ContentsItem& item) {
    return item.itemType == kTextMessage || item.itemType == kTextObject;
}

// The body of one contents item in work buffer 1: a text item's text, read from the current
// position, or one line that names the file sent with the e-mail.
uint16_t ReadItemBody(Engine& engine, const EMailHeader& header, const ContentsItem& item, InputFile& in,
                      bool convert) {
    char* body = engine.buffer1.get();
    if (IsTextItem(item)) {
        // The only text of an e-mail, and a text kept under a file name, may be longer than
        // the size the item states: they are read up to the longest body the engine holds.
        const bool readAll = item.fileName.text[0] != 0 || header.contents.count == 1;
        return ReadBody(body, readAll ? kMaxBodyLength : item.size, in, convert);
    }
    const char* format = nullptr;
    switch (item.itemType) {
        case kGifFile: format = "GIF file to send: %s"; break;
        case kBinaryFile: format = "Binary file to send: %s"; break;
        case kTextFile: format = "Text file to send: %s"; break;
        case kJpegFile: format = "JPEG file to send: %s"; break;
        default: std::strcpy(body, "Unknown item type identifier."); return STATUS_OK;
    }
    std::snprintf(body, WORK_BUFFER_SIZE, format, item.pathName.text);
    return STATUS_OK;
}

// Text messages keep their line breaks; every other item is joined into paragraphs.
bool JoinsLines(const ContentsItem& item) {
    return item.itemType != kTextMessage;
}

const char* EMailTypeName(uint8_t type) {
    switch (type) {
        case 0: return "untyped message";
        case 1: return "inbasket message";
        case 2: return "outbasket message";
        case 3: return "received cabinet message";
        case 4: return "unsent cabinet message";
        default: return "unknown";
    }
}

const char* ItemTypeName(uint8_t type) {
    switch (type) {
        case kTextMessage: return "Text message";
        case kGifFile: return "GIF file";
        case kBinaryFile: return "Binary file";
        case kTextFile: return "Text file";
        case kTextObject: return "Text object";
        case kJpegFile: return "JPEG file";
        case kMacBinaryFile: return "MAC binary file";
        default: return "unknown";
    }
}

void WriteRecipientBlocks(Engine& engine, const RecipientList& list) {
    for (size_t i = 0; i < list.count; ++i) {
        const Recipient& recipient = list.entries[i];
        WriteLabelLine(engine, " Recipient Name    = ", recipient.name.text);
        WriteLabelLine(engine, " Recipient Address = ", recipient.address.text);
        engine.output.Printf("%s Recipient Options = %08lX\n", engine.margin.c_str(),
                             static_cast<unsigned long>(recipient.options));
    }
}

void WriteMessageHeaderBlock(Engine& engine, const MessageHeader& header) {
    const char* margin = engine.margin.c_str();
    engine.output.Printf("\n%sMessage Header info:\n", margin);
    WriteDateLine(engine, "Creation Date      = ", header.creationDate, "\n");
    WriteDateLine(engine, "Receipt  Date      = ", header.receiptDate, "\n");
    WriteLabelLine(engine, "Subject            = ", header.subject.text);
    WriteLabelLine(engine, "Author Name        = ", header.authorName.text);
    WriteLabelLine(engine, "Author Address     = ", header.authorAddress.text);
    engine.output.Printf("%sPrimary Recipients = %d ---------------\n", margin,
                         static_cast<int>(header.primary.count + header.furtherPrimary.count));
    WriteRecipientBlocks(engine, header.primary);
    WriteRecipientBlocks(engine, header.furtherPrimary);
    if (header.hasFlags) engine.output.Printf("%sFlags              = %04X\n", margin, header.flags);
}

void WriteContentsItemBlock(Engine& engine, const ContentsItem& item) {
    const char* margin = engine.margin.c_str();
    engine.output.Printf("%s Item ID           = %d\n", margin, item.itemId);
    engine.output.Printf("%s Item Size         = %lu\n", margin, static_cast<unsigned long>(item.size));
    WriteLabelLine(engine, " Subject           = ", item.subject.text);
    WriteLabelLine(engine, " File Name, if file= ", item.fileName.text);
    engine.output.Printf("%s Item Type         = %d, %s\n", margin, item.itemType, ItemTypeName(item.itemType));
    engine.output.Printf("%s Directory ID (MAC)= %lu\n", margin, static_cast<unsigned long>(item.directoryId));
    WriteLabelLine(engine, " Path Name, if file= ", item.pathName.text);
}

void WriteEMailHeaderBlock(Engine& engine, const EMailHeader& header) {
    const char* margin = engine.margin.c_str();
    engine.output.Printf("\n%sE-Mail Header info:\n", margin);
    engine.output.Printf("%sE-Mail type        = %d, %s\n", margin, header.type, EMailTypeName(header.type));
    engine.output.Printf("%sCopy Recipients    = %d ---------------\n", margin,
                         static_cast<int>(header.copy.count + header.furtherCopy.count));
    WriteRecipientBlocks(engine, header.copy);
    WriteRecipientBlocks(engine, header.furtherCopy);
    engine.output.Printf("%sBlind Copy Recip.  = %d ---------------\n", margin,
                         static_cast<int>(header.blindCopy.count + header.furtherBlindCopy.count));
    WriteRecipientBlocks(engine, header.blindCopy);
    WriteRecipientBlocks(engine, header.furtherBlindCopy);
    WriteLabelLine(engine, "Message ID         = ", header.messageId.text);
    engine.output.Printf("%sOptions            = %08lX\n", margin, static_cast<unsigned long>(header.options));
    if (header.hasSendOptions2) {
        engine.output.Printf("%sSend Options       = %02X%02X\n", margin, header.sendOptions2, header.sendOptions);
    } else {
        engine.output.Printf("%sSend Options       = %02X\n", margin, header.sendOptions);
    }
    WriteDateLine(engine, "Release Date       = ", header.releaseDate, "\n");
    WriteDateLine(engine, "Expiration Date    = ", header.expirationDate, "\n");
    WriteLabelLine(engine, "In reply to        = ", header.inReplyTo.text);
    engine.output.Printf("%sNumber of contents = %d\n", margin, static_cast<int>(header.contents.count));
    for (size_t i = 0; i < header.contents.count; ++i) WriteContentsItemBlock(engine, header.contents.entries[i]);
}

void WriteColumnLines(Engine& engine, const char* label, const RecipientList& list) {
    for (size_t i = 0; i < list.count; ++i) {
        WriteColumnLine(engine, label, list.entries[i].name.text, list.entries[i].address.text);
    }
}

void WriteShortHeader(Engine& engine, const MessageHeader& message, const EMailHeader& email) {
    engine.output.Write("\n");
    WriteLabelLine(engine, "Subject    : ", engine.commonHeader.subject.text);
    engine.output.Write("\n");
    WriteColumnLines(engine, "To", message.primary);
    WriteColumnLines(engine, "To", message.furtherPrimary);
    WriteColumnLines(engine, "Copy to", email.copy);
    WriteColumnLines(engine, "Copy to", email.furtherCopy);
    WriteColumnLines(engine, "Blind Copy", email.blindCopy);
    WriteColumnLines(engine, "Blind Copy", email.furtherBlindCopy);
    WriteColumnLine(engine, "From", message.authorName.text, message.authorAddress.text);
    WriteDateLine(engine, "Created    : ", message.creationDate, "\n");
}

uint16_t WriteTextBlock(Engine& engine, const MessageHeader& message, const EMailHeader& email, InputFile& in,
                        const std::string& path, uint16_t flags, bool convert) {
    WriteTextBlockStart(engine, flags, path.c_str(), FILE_TYPE_EMAIL);
    if ((flags & OPT_HEADER) && (flags & OPT_MAXHEADER)) {
        WriteCommonHeaderBlock(engine, engine.commonHeader, "Common Header info:");
        WriteMessageHeaderBlock(engine, message);
        WriteEMailHeaderBlock(engine, email);
    } else if (flags & OPT_HEADER) {
        WriteShortHeader(engine, message, email);
    }
    uint16_t status = STATUS_OK;
    if (flags & OPT_MESSAGE) {
        for (size_t i = 0; i < email.contents.count && status == STATUS_OK; ++i) {
            const ContentsItem& item = email.contents.entries[i];
            status = ReadItemBody(engine, email, item, in, convert);
            if (status == STATUS_OK) WriteBodySection(engine, engine.buffer1.get(), flags, JoinsLines(item));
        }
    }
    in.Close();
    WriteTextBlockEnd(engine, flags);
    return status;
}

// One row per recipient. The first row is the message's own and the only one with the body:
// it stays, with empty To columns, when the first primary list is empty, and with an empty
// body when the e-mail has no contents, so no message is missing from an export.
uint16_t WriteDatabaseRows(Engine& engine, const MessageHeader& message, const EMailHeader& email, InputFile& in,
                           const std::string& path, uint16_t flags, bool convert) {
    char* body = engine.buffer1.get();
    body[0] = 0;
    if (email.contents.count > 0) {
        const ContentsItem& first = email.contents.entries[0];
        const uint16_t status = ReadItemBody(engine, email, first, in, convert);
        if (status != STATUS_OK) return status;
        FilterBody(engine, body, flags, JoinsLines(first));
    }
    in.Close();

    CsvRow row;
    row.file = path.c_str();
    row.type = TypeName(FILE_TYPE_EMAIL);
    row.subject = engine.commonHeader.subject.text;
    row.from = message.authorName.text;
    row.fromId = message.authorAddress.text;
    row.created = message.creationDate;
    row.body = body;
    if (message.primary.count > 0) {
        row.to = message.primary.entries[0].name.text;
        row.toId = message.primary.entries[0].address.text;
    }
    WriteCsvRow(engine, row);

    row.body = "";
    const RecipientList* const lists[] = {&message.primary,   &message.furtherPrimary, &email.copy,
                                          &email.furtherCopy, &email.blindCopy,        &email.furtherBlindCopy};
    for (const RecipientList* list : lists) {
        for (size_t i = (list == &message.primary) ? 1 : 0; i < list->count; ++i) {
            row.to = list->entries[i].name.text;
            row.toId = list->entries[i].address.text;
            WriteCsvRow(engine, row);
        }
    }
    return STATUS_OK;
}

}  // namespace

uint16_t ConvertEMail(Engine& engine, const std::string& path, uint16_t flags) {
    InputFile in;
    if (!in.Open(path)) return STATUS_OPEN_ERROR;
    return ConvertEMail(engine, in, path, flags);
}

uint16_t ConvertEMail(Engine& engine, InputFile& in, const std::string& path, uint16_t flags) {
    const bool convert = !(flags & OPT_ANSI);
    MessageHeader message;
    EMailHeader email;
    if (!ReadCommonHeader(engine.commonHeader, in, convert) ||
        !ReadMessageHeader(message, engine.buffer2.get(), in, convert) ||
        !ReadEMailHeader(email, engine.buffer3.get(), in, convert)) {
        return STATUS_HEADER_ERROR;
    }
    if (flags & OPT_DATABASE) return WriteDatabaseRows(engine, message, email, in, path, flags, convert);
    return WriteTextBlock(engine, message, email, in, path, flags, convert);
}

}  // namespace dravlin::engine
