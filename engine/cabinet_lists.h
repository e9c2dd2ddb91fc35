// The two lists of a CIM filing cabinet that a browser needs: the folders named by the key
// file CABINET.DAT (after the In and Out Baskets) and the message files of one folder.
//
// Both fill a caller's buffer with FolderListRecords or MessageListRecords from its first byte
// upward and the texts they point to from its last byte downward (the last byte itself is
// never written), and end the records with a terminating record. They need no engine
// initialisation and keep no state between calls.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "dravlinw.h"

namespace dravlin::engine {

// The cabinet's key file: its name, a header of kKeyFileHeaderSize bytes, then one record of
// kKeyFileRecordSize bytes per folder.
inline constexpr char kKeyFileName[] = "CABINET.DAT";
inline constexpr std::string_view kKeyFileSignature = "CIM KEYFILE";  // the header's first bytes
inline constexpr size_t kKeyFileHeaderSize = 20;
inline constexpr size_t kKeyFileRecordSize = 30;

// DLL_GETFOLDERLIST and DLL_GETFOLDERLISTEX: LIST_OK, LIST_NO_KEYFILE, LIST_BAD_KEYFILE or LIST_BUFFER_FULL. The
// records written and the terminator (both pointers null) are in the buffer on every result,
// except that a buffer too small for the terminator alone is left untouched (LIST_BUFFER_FULL).
uint16_t GetFolderList(const char* cabinetPath, void* buffer, uint32_t bufferSize) noexcept;

// DLL_GETMESSAGELIST and DLL_GETMESSAGELISTEX: LIST_OK, LIST_BUFFER_FULL or LIST_BAD_MESSAGE. The terminator is a null
// path field; the rest of that record is not written.
uint16_t GetMessageList(const char* folderPath, void* buffer, uint32_t bufferSize) noexcept;

// Whether a file of this FileType is a message of a folder: e-mail, forum message, forum
// thread, display article or news story.
bool IsMessageType(uint8_t fileType);

}  // namespace dravlin::engine
