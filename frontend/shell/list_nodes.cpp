/*
 * Builds the list nodes from engine records and selector names, copying the texts so that a node
 * owns its strings. Linking is left to the base class, whose constructor runs before the members
 * are filled and whose destructor runs after the derived one. Two places depend on that layout and
 * order: the backward walk over the drives and the destruction of a directory's subtree.
 */
#include "frontend/shell/list_nodes.h"

#include <algorithm>
#include <cstring>

#include "platform/ascii_case.h"

namespace dravlin::frontend {
namespace {

std::string Text(const char* text) {
    return text != nullptr ? std::string(text) : std::string();
}

std::string CutText(const char* text, size_t length) {
    // The length bounds the read as well as the copy, so a field filled to its last byte needs no
    // terminator.
    return text != nullptr ? std::string(text, ::strnlen(text, length)) : std::string();
}

}  // namespace

std::string SelectorName(std::string_view name) {
    std::string kept(name);
#ifdef _WIN32
    std::transform(kept.begin(), kept.end(), kept.begin(), platform::LowerAscii);
#endif
    return kept;
}

WDVFile::WDVFile(std::string_view name, WDVFile** link) : WDVListNode(link), name(SelectorName(name)) {}

WDVMessage::WDVMessage(const MessageListRecord& record, WDVMessage** link)
    : WDVListNode(link),
      fileType(record.fileType),
      fileName(Text(record.path)),
      subject(CutText(record.subject, kMessageSubjectLength)),
      owner(CutText(record.owner, kMessageOwnerLength)),
      date(CutText(record.date, kMessageDateLength)) {}

WDVFolder::WDVFolder(const FolderListRecord& record, WDVFolder** link)
    : WDVListNode(link), path(Text(record.path)), name(Text(record.name)) {}

WDVDrive::WDVDrive(uint16_t driveType, uint16_t driveNumber, std::string_view rootName, std::string_view label,
                   WDVDrive** link)
    : WDVListNode(link), driveType(driveType), driveNumber(driveNumber), rootName(rootName), label(label) {}

int DriveIndex(const WDVDrive* node, uint16_t driveNumber) {
    if (node == nullptr) return -1;
    // A later node's link is the previous node's &next, the first member of its list head.
    while (node->link != nullptr) {
        // The cast holds only while next is the first member and the first node's link is null; a
        // link to a separate head variable would be read as a node. Destroying the first node
        // passes its null link on, so the walk still ends.
        node = static_cast<const WDVDrive*>(reinterpret_cast<const WDVListNode<WDVDrive>*>(node->link));
    }
    for (int index = 0; node != nullptr; node = node->next, ++index) {
        if (node->driveNumber == driveNumber) return index;
    }
    return -1;
}

WDVDirectory::WDVDirectory(std::string_view name, WDVDirectory* parent, WDVDirectory** link)
    : WDVListNode(link), parent(parent), name(SelectorName(name)) {}

WDVDirectory::~WDVDirectory() {
    // Each child, destroyed, hands firstChild on to its next; walking by the saved next ends
    // even when a child was linked in some other way.
    for (WDVDirectory* child = firstChild; child != nullptr;) {
        // Taken before the delete, since the child's memory is gone afterwards.
        WDVDirectory* following = child->next;
        delete child;
        child = following;
    }
    firstChild = nullptr;
    // Covers a first child whose link does not point to the parent's firstChild. Where it does,
    // the base destructor stores the same next there again.
    if (parent != nullptr && parent->firstChild == this) parent->firstChild = next;
}

}  // namespace dravlin::frontend
