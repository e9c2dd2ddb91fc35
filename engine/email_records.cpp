/*
 * Reads the two header records of an e-mail file into structs, then produces the body of one
 * contents item at a time. Both header readers follow one path: a SizedRecord opens the record,
 * fields are read in file order, and lists go through a TableSpace into the caller's buffer. The
 * header structs hold only pointers to those entries, so the buffer must outlive them and stay
 * unchanged. The headers must be read before the bodies, because each text is taken from the
 * current file position.
 */
#include "engine/email_records.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "dravlinw.h"

namespace dravlin::engine {
namespace {

// The tables of one header, laid out one after another in its work buffer.
class TableSpace {
public:
    // The buffer must hold WORK_BUFFER_SIZE bytes; it is borrowed and never freed here.
    explicit TableSpace(char* buffer) : buffer_(buffer) {}

    // Room for count entries after the tables placed so far; null when they do not fit.
    template <typename Entry>
    Entry* Place(size_t count) {
        // Dividing the free space, rather than multiplying count, cannot overflow. After 100
        // recipients (51800 bytes) 13704 of the 65504 bytes are left: 26 more recipients fit, or
        // 17 contents items. A count of zero passes and takes no room.
        if (count > (WORK_BUFFER_SIZE - used_) / sizeof(Entry)) return nullptr;
        Entry* first = reinterpret_cast<Entry*>(buffer_ + used_);
        // Starts every entry from its defaults, so nothing from an earlier file remains. Any
        // offset will do, as both entry types have alignment 1.
        for (size_t i = 0; i < count; ++i) new (buffer_ + used_ + i * sizeof(Entry)) Entry{};
        used_ += count * sizeof(Entry);
        return first;
    }

private:
    char* buffer_;
    size_t used_ = 0;
};

bool ReadRecipient(Recipient& recipient, InputFile& in, bool convert) {
    // Read through a local because the packed field may lie at an unaligned address, to which a
    // plain uint32_t reference must not be bound.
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
    // Published only once every entry has been read; after a failure the caller's list is as it
    // was.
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

}  // namespace

// Does not reset the header, so the caller passes a fresh one: a hasFlags left over from another
// file would stay true.
bool ReadMessageHeader(MessageHeader& header, char* tableBuffer, InputFile& in, bool convert) {
    TableSpace space(tableBuffer);
    SizedRecord record;
    uint8_t primaryCount = 0;
    if (!record.Begin(in) || !ReadCimDateTime(in, header.creationDate) || !ReadCimDateTime(in, header.receiptDate) ||
        !ReadCimString(header.subject, in, convert) || !ReadCimString(header.authorName, in, convert) ||
        !ReadCimString(header.authorAddress, in, convert) || !ReadU8(in, primaryCount) ||
        !ReadRecipientList(space, primaryCount, header.primary, in, convert)) {
        return false;
    }
    // The optional parts have no marker of their own; they are recognised by bytes remaining in
    // the record, so they must be tested in file order.
    if (record.HasMore()) {
        if (!ReadU16(in, header.flags)) return false;
        header.hasFlags = true;
    }
    if (record.HasMore()) {
        // Continues the primary list with a 16-bit count. It shares the buffer with the first
        // list: after 120 primary recipients only 6 more fit, and a larger count fails before any
        // of them is read.
        uint16_t furtherCount = 0;
        if (!ReadU16(in, furtherCount) || !ReadRecipientList(space, furtherCount, header.furtherPrimary, in, convert)) {
            return false;
        }
        header.hasFurtherPrimary = true;
    }
    return record.Finish();
}

// The copy lists, the contents items and the further lists all draw on one TableSpace, so a long
// copy list leaves less room for the rest. Like the message header, it expects a fresh header.
bool ReadEMailHeader(EMailHeader& header, char* tableBuffer, InputFile& in, bool convert) {
    TableSpace space(tableBuffer);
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
        // Once the record goes on past sendOptions2, both counts are required; a record that ends
        // between them fails.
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

// A kTextFile item is not one of them: it is a file sent along, and its body only names its path.
bool IsTextItem(const ContentsItem& item) {
    return item.itemType == kTextMessage || item.itemType == kTextObject;
}

bool JoinsLines(const ContentsItem& item) {
    return item.itemType != kTextMessage;
}

// The buffer must hold WORK_BUFFER_SIZE bytes. Only text items move the file position, so callers
// have to take them in the order of the contents table.
uint16_t ReadItemBody(char* buffer, const EMailHeader& header, const ContentsItem& item, InputFile& in, bool convert) {
    if (IsTextItem(item)) {
        // The only text of an e-mail, and a text kept under a file name, may be longer than
        // the size the item states: they are read up to the longest body the engine holds.
        const bool readAll = item.fileName.text[0] != 0 || header.contents.count == 1;
        // With three items and no file name, a stated size of 300 reads at most 300 bytes; were it
        // the only item, the limit would be kMaxBodyLength.
        return ReadBody(buffer, readAll ? kMaxBodyLength : item.size, in, convert);
    }
    const char* format = nullptr;
    switch (item.itemType) {
        case kGifFile: format = "GIF file to send: %s"; break;
        case kBinaryFile: format = "Binary file to send: %s"; break;
        case kTextFile: format = "Text file to send: %s"; break;
        case kJpegFile: format = "JPEG file to send: %s"; break;
        // Types without a case, kMacBinaryFile among them, still give a line and STATUS_OK, so one
        // such item does not fail the e-mail.
        default: std::strcpy(buffer, "Unknown item type identifier."); return STATUS_OK;
    }
    std::snprintf(buffer, WORK_BUFFER_SIZE, format, item.pathName.text);
    return STATUS_OK;
}

}  // namespace dravlin::engine
