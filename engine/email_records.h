// The records of an e-mail file: a message header with the primary recipients, an e-mail
// header with the copy lists and the contents items, then the texts of the text items.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/cim_records.h"

namespace dravlin::engine {

// The tables in the work buffers hold their entries packed, 518 bytes a recipient and 781 an
// item: that fixes how many fit in one header's buffer (126 recipients), the same for every file.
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

inline constexpr uint8_t kTextMessage = 0;
inline constexpr uint8_t kGifFile = 2;
inline constexpr uint8_t kBinaryFile = 3;
inline constexpr uint8_t kTextFile = 4;
inline constexpr uint8_t kTextObject = 5;
inline constexpr uint8_t kJpegFile = 6;
inline constexpr uint8_t kMacBinaryFile = 255;

// E-mail types of the e-mail header.
inline constexpr uint8_t kOutBasketMail = 2;
inline constexpr uint8_t kUnsentCabinetMail = 4;

template <typename Entry>
struct Table {
    const Entry* entries = nullptr;
    size_t count = 0;  // as read from the file

    const Entry* begin() const { return entries; }
    const Entry* end() const { return entries + count; }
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

// The header's recipient tables are laid out in a work buffer (the message header's in one,
// the e-mail header's in another); both fail on a short read, a list that does not fit in its
// buffer, or a failed skip of the record's tail.
bool ReadMessageHeader(MessageHeader& header, char* tableBuffer, InputFile& in, bool convert);
bool ReadEMailHeader(EMailHeader& header, char* tableBuffer, InputFile& in, bool convert);

// Text messages and text objects: items whose text follows the headers in the file.
bool IsTextItem(const ContentsItem& item);
// Text messages keep their line breaks; every other item is joined into paragraphs.
bool JoinsLines(const ContentsItem& item);

// The body of one contents item into a work buffer: a text item's text, read from the current
// position, or one line that names the file sent with the e-mail. STATUS_OK or STATUS_BODY_ERROR.
uint16_t ReadItemBody(char* buffer, const EMailHeader& header, const ContentsItem& item, InputFile& in, bool convert);

}  // namespace dravlin::engine
