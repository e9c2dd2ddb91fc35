// The pages that link the messages: the cabinet's index, each folder's lists, each thread's
// tree, the frame of each message's page, the search page and its index.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "web/catalogue.h"
#include "web/site_names.h"

namespace dravlin::web {

// The links between messages, worked out once from the catalogue (indexes into its messages).
struct SiteLinks {
    static constexpr uint32_t kNone = UINT32_MAX;
    std::vector<uint32_t> parent;                // the message it answers, kNone
    std::vector<std::vector<uint32_t>> replies;  // in the order of the plan
    std::vector<uint32_t> previous, next;        // in its folder's date order, kNone
    // Per folder, its messages in each order of kListOrders.
    std::vector<std::vector<std::vector<uint32_t>>> orders;
};

SiteLinks LinkSite(const Catalogue& catalogue);

std::string IndexPage(const Catalogue& catalogue);
std::string FolderPage(const Catalogue& catalogue, const SiteLinks& links, uint32_t folder, ListOrder order);
std::string ThreadPage(const Catalogue& catalogue, uint32_t thread);

// A message's page around its body: what stands before it, and what after it (attachments,
// links to its parent, thread, replies, previous and next).
struct StoredAttachment {
    std::string path;  // in the archive; empty when its file could not be read
    uint64_t size = 0;
};
void AppendMessagePageStart(std::string& out, const Catalogue& catalogue, const SiteLinks& links, uint32_t message);
void AppendMessagePageEnd(std::string& out, const Catalogue& catalogue, const SiteLinks& links, uint32_t message,
                          const std::vector<StoredAttachment>& attachments);

std::string SearchPage();

// The search index as a script that sets window.DRAVLIN_INDEX: the words in byte order, for each
// the list of messages that hold it (AppendNumberList), and of each message its subject,
// author and date for the list of results.
struct IndexedWord {
    std::string word;
    std::string messages;
};
// Made in parts of about a megabyte, each handed to put, so that the index is never held twice;
// stops when put answers false.
void WriteSearchIndexScript(const Catalogue& catalogue, const std::vector<IndexedWord>& words,
                            const std::function<bool(std::string_view)>& put);

}  // namespace dravlin::web
