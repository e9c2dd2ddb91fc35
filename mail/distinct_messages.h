// Distinct messages keep distinct Message-IDs across a whole export. Two messages with the same
// Message-ID are one message when their subject, author, date and text are the same (a thread
// and a forum message file of one message, a mail in two folders): they keep that one ID, and a
// mail client or indexer takes them for one. A different message with an ID that an earlier one
// has gets an ID of its own, made from its content, so that neither hides the other; replies
// that name the ID still find the first.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "mail/mime_writer.h"

namespace dravlin::mail {

class DistinctMessages {
public:
    // Takes the messages in the order of the export (which decides which message is the first
    // with an ID, so the same run always gives the same IDs) and gives each that is not the
    // message an earlier one with its ID was an ID of its own (DistinctMessageId).
    void Settle(std::vector<SerializedMessage>& messages);
    // The same for one message known by its Message-ID and identity: the ID it keeps or gets.
    std::string Settle(const std::string& messageId, const std::string& identity);

private:
    // Whether the message may have the ID: it is the first with it, or the same message.
    bool Claim(const std::string& messageId, uint64_t identity);

    // Each ID given so far, as 64 bits of its digest, with the identity of its first message:
    // 16 bytes and the table's own per message, however long the IDs. Two IDs that share the
    // 64 bits (about once in 10^11 pairs at a million messages) would only cost one message an
    // ID of its own that it did not need.
    std::unordered_map<uint64_t, uint64_t> first_;
};

}  // namespace dravlin::mail
