/*
 * Gives each message a Message-ID that no message of another identity holds. The first identity to
 * claim an ID keeps it, and a later, different one gets an ID derived from it. The claims stay in
 * first_ across calls, so the order of the messages decides who keeps an ID.
 */
#include "mail/distinct_messages.h"

#include <glib.h>

#include <cstdlib>
#include <cstring>

#include "mail/mail_addresses.h"

namespace dravlin::mail {
namespace {

// Keeps the first 8 of the 20 digest bytes, so a claim costs a fixed-size key however long the ID
// is.
uint64_t IdKey(const std::string& messageId) {
    GChecksum* checksum = g_checksum_new(G_CHECKSUM_SHA1);
    g_checksum_update(checksum, reinterpret_cast<const guchar*>(messageId.data()),
                      static_cast<gssize>(messageId.size()));
    guint8 digest[20];
    gsize length = sizeof digest;
    g_checksum_get_digest(checksum, digest, &length);
    g_checksum_free(checksum);
    uint64_t key;
    std::memcpy(&key, digest, sizeof key);
    return key;
}

}  // namespace

// True also when the same identity claims its ID again; a refused claim leaves the first owner in
// place.
bool DistinctMessages::Claim(const std::string& messageId, uint64_t identity) {
    const auto [first, added] = first_.try_emplace(IdKey(messageId), identity);
    return added || first->second == identity;
}

std::string DistinctMessages::Settle(const std::string& messageId, const std::string& identityHex) {
    const uint64_t identity = std::strtoull(identityHex.c_str(), nullptr, 16);
    if (Claim(messageId, identity)) return messageId;
    // An ID that a file stores may be one that this export made for another message: the
    // next one is made from that in turn.
    std::string id = messageId;
    // Each round derives from the ID just refused, not from the original, so the candidates can
    // move on past IDs already taken.
    do {
        id = DistinctMessageId(id, identityHex);
    } while (!Claim(id, identity));
    return id;
}

void DistinctMessages::Settle(std::vector<SerializedMessage>& messages) {
    for (SerializedMessage& message : messages) {
        if (std::string id = Settle(message.messageId, message.identity); id != message.messageId) {
            ReplaceMessageId(message, id);
        }
    }
}

}  // namespace dravlin::mail
