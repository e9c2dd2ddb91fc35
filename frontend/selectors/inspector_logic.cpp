/*
 * Copies the engine's lists into owned chains, drives the opening of a cabinet, and turns the
 * picked messages into fields, viewer content and a file chain. Both list functions share one
 * template that fills a separate chain and swaps it in on success. Widgets stay out of it: the
 * dialog is reached through CabinetOpeningHost.
 */
#include "frontend/selectors/inspector_logic.h"

#include <cstring>

namespace dravlin::frontend {
namespace {

// The records of the list's last block copied into a fresh chain, which replaces the one given
// when the list is whole.
template <class Node, class Records>
uint16_t ListInto(listing::ListFunction list, const std::string& directory, NodeChain<Node>& chain, Records records) {
    NodeChain<Node> listed;
    const uint16_t result = listing::ListGrowing(list, directory, [&](const void* block) {
        for (const auto& record : records(block)) listed.Append(record);
    });
    // On any other result the nodes in listed are destroyed on return. On success the old nodes
    // are destroyed, so pointers to them end here.
    if (result == LIST_OK) chain.ReplaceWith(listed);
    return result;
}

}  // namespace

uint16_t ListFolders(listing::ListFunction list, const std::string& cabinetPath, FolderChain& folders) {
    return ListInto(list, cabinetPath, folders, listing::FolderRecords);
}

uint16_t ListMessages(listing::ListFunction list, const std::string& folderPath, MessageChain& messages) {
    return ListInto(list, folderPath, messages, listing::MessageRecords);
}

bool OpenCabinet(std::string& cabinetPath, bool forgetPath, CabinetOpeningHost& host) {
    if (forgetPath) cabinetPath.clear();
    // A missing key file is the one result that leads to another try. After a cancelled chooser
    // cabinetPath still holds the last path tried.
    for (;;) {
        const uint16_t result = host.ListCabinet(cabinetPath);
        if (result == LIST_OK) return true;
        if (result != LIST_NO_KEYFILE) {
            host.ShowDamagedKeyFile();
            cabinetPath.clear();
            return false;
        }
        host.ShowMissingKeyFile();
        std::string chosen;
        if (!host.ChooseCabinetDirectory(chosen)) return false;
        cabinetPath = chosen;
    }
}

TypeNames::TypeNames(const char* (*load)(int id)) {
    for (size_t i = 0; i < kCount; ++i) {
        const char* text = load(kFirstString + static_cast<int>(i));
        const std::string loaded = text != nullptr ? std::string(text, ::strnlen(text, kLoadLimit)) : std::string();
        const size_t first = loaded.find('|');
        const size_t second = first == std::string::npos ? first : loaded.find('|', first + 1);
        // In a text like "a|b|E-Mail|1" the bars are at 1 and 3, so "E-Mail|1" is kept from 4 on.
        // With fewer than two bars the entry stays empty and TypeName passes over it.
        if (second != std::string::npos) names_[i] = loaded.substr(second + 1);
    }
}

std::string TypeNames::TypeName(uint16_t fileType) const {
    for (const std::string& entry : names_) {
        const size_t bar = entry.find('|');
        if (bar == std::string::npos) continue;
        // The number as atoi reads it: the digits that follow the bar, 0 when there are none.
        unsigned long number = 0;
        // The bound on number prevents overflow: "700001" stops at 70000, which no uint16_t
        // equals.
        for (size_t i = bar + 1; i < entry.size() && entry[i] >= '0' && entry[i] <= '9' && number <= 0xFFFF; ++i) {
            number = number * 10 + static_cast<unsigned long>(entry[i] - '0');
        }
        if (number == fileType) return entry.substr(0, bar);
    }
    return {};
}

MessageDetails DetailsOf(const std::vector<const WDVMessage*>& picked, const TypeNames& typeNames) {
    if (picked.size() != 1) return {};
    const WDVMessage& message = *picked.front();
    return {message.owner, message.date, typeNames.TypeName(message.fileType)};
}

ViewerContent ViewOfPicked(const std::vector<const WDVMessage*>& picked) {
    if (picked.empty()) return {ViewerContent::Kind::kText, kViewerNoFileText, {}};
    if (picked.size() > 1) return {ViewerContent::Kind::kText, kViewerOneFileText, {}};
    return {ViewerContent::Kind::kSource, 0, picked.front()->fileName};
}

void HandOverSelection(const std::vector<const WDVMessage*>& picked, WDVFile** head) {
    *head = nullptr;
    // The address where the next node attaches: head at first, then the next field of the node
    // just made, which keeps the order of picked.
    WDVFile** link = head;
    for (const WDVMessage* message : picked) link = &(new WDVFile(message->fileName, link))->next;
}

}  // namespace dravlin::frontend
