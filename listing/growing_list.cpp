/*
 * Calls a list function with ever larger blocks until the list fits, then hands the last block to
 * the caller's reader, which finds the records with FolderRecords or MessageRecords. The block is
 * freed when ListGrowing returns, so those spans must not outlive the reader's call.
 */
#include "listing/growing_list.h"

#include <cstdlib>
#include <memory>

namespace dravlin::listing {
namespace {

struct FreeBlock {
    void operator()(void* block) const { std::free(block); }
};
using Block = std::unique_ptr<void, FreeBlock>;

}  // namespace

uint16_t ListGrowing(ListFunction list, const std::string& directory, const BlockReader& read, uint32_t largestBlock) {
    Block filled;
    uint16_t result = LIST_BUFFER_FULL;
    // The sizes run 65535, 131070, 262140 and so on. The 64-bit counter lets the doubling pass a
    // limit near the top of 32 bits and end the loop instead of wrapping round.
    for (uint64_t size = kFirstListBlock; result == LIST_BUFFER_FULL && size <= largestBlock; size *= 2) {
        // Zero-filled, as the lists expect; calloc leaves the untouched middle of a large block
        // to the system's zero pages.
        Block block(std::calloc(static_cast<size_t>(size), 1));
        if (!block) break;
        result = list(directory.c_str(), block.get(), static_cast<uint32_t>(size));
        // Kept even when the list was cut short, so a failed larger allocation still leaves these
        // records to read.
        filled = std::move(block);
    }
    if (filled) read(filled.get());
    return result;
}

std::span<const FolderListRecord> FolderRecords(const void* block) {
    const auto* records = static_cast<const FolderListRecord*>(block);
    size_t count = 0;
    while (records[count].path != nullptr || records[count].name != nullptr) ++count;
    return {records, count};
}

std::span<const MessageListRecord> MessageRecords(const void* block) {
    const auto* records = static_cast<const MessageListRecord*>(block);
    size_t count = 0;
    while (records[count].path != nullptr) ++count;
    return {records, count};
}

}  // namespace dravlin::listing
