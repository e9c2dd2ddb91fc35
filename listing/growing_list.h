// The cabinet lists of the engine's C interface with a block that grows until the list fits.
// The 16-bit lists fill one block of 65535 bytes, which holds about 600 messages or 1,500
// folders; the list variants without that ceiling (DLL_GETFOLDERLISTEX, DLL_GETMESSAGELISTEX)
// are called with a zero-filled block of 65535 bytes, then twice as large while the list
// answers LIST_BUFFER_FULL, up to kLargestListBlock. So a folder of many thousand messages lists
// whole, and LIST_BUFFER_FULL means that the list exceeds even the largest block.
//
//   const uint16_t result = listing::ListGrowing(DLL_GETMESSAGELISTEX, folder, [&](const void* block) {
//       for (const MessageListRecord& record : listing::MessageRecords(block)) ...
//   });
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "dravlinw.h"

namespace dravlin::listing {

// A list of the C interface: DLL_GETFOLDERLISTEX or DLL_GETMESSAGELISTEX (or the engine's own
// function behind it, for a program linked with the engine itself).
using ListFunction = uint16_t (*)(const char* directory, void* block, uint32_t blockSize);

// The first block, the size that the 16-bit lists take, and the largest one the lists grow to:
// a gibibyte holds some five million messages, far beyond any cabinet, and stays within the
// 32-bit size of the list variants.
inline constexpr uint32_t kFirstListBlock = 65535;
inline constexpr uint32_t kLargestListBlock = 1u << 30;

// Gets the records of the last block that the list filled, on every result: those of the whole
// list with LIST_OK, the ones that fitted with LIST_BUFFER_FULL, those before the failure else.
using BlockReader = std::function<void(const void* block)>;

// Calls the list for the directory with growing blocks (from kFirstListBlock, doubled up to
// largestBlock) and answers its last result. A block that cannot be allocated ends the growing
// with LIST_BUFFER_FULL; read then gets the last block filled, if any.
uint16_t ListGrowing(ListFunction list, const std::string& directory, const BlockReader& read,
                     uint32_t largestBlock = kLargestListBlock);

// The records of a filled block up to their terminator: a folder record with both pointers
// null, a message record with a null path.
std::span<const FolderListRecord> FolderRecords(const void* block);
std::span<const MessageListRecord> MessageRecords(const void* block);

}  // namespace dravlin::listing
