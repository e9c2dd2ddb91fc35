// The lists of the front end (files picked in a selector, cabinet folders and messages, drives,
// the directory tree) are chains of heap nodes that link themselves in when they are built and
// unlink themselves when they are destroyed.
//
// A node is built with a link: the pointer that is to point to it, that is the list's head or
// the previous node's next. Building stores the node through the link (passing the last node's
// &next appends; passing &head starts the list, whatever head held is overwritten, not freed);
// a null link leaves the node standing alone. Destroying a node stores its next through its
// link and hands its link on to its next, so the chain stays whole and destroying the first
// node advances the head. A chain is emptied with: while (head) delete head;
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "dravlinw.h"

namespace dravlin::frontend {

template <class Node>
class WDVListNode {
public:
    // next comes first, so the link of a node appended after another points to the start of
    // that node's head (see DriveIndex).
    Node* next = nullptr;
    Node** link = nullptr;

    WDVListNode(const WDVListNode&) = delete;
    WDVListNode& operator=(const WDVListNode&) = delete;

protected:
    explicit WDVListNode(Node** link) : link(link) {
        if (link != nullptr) *link = static_cast<Node*>(this);
    }
    ~WDVListNode() {
        if (link != nullptr) *link = next;
        if (next != nullptr) next->link = link;
    }
};

// A name taken from a selector as the system keeps it: in lower case where the host's file
// system ignores case (on Windows the whole path, drive letter too: "c:\cim\mail"); as it
// stands where case matters, since lowering it would name a file that does not exist. Two
// directory names in this form are equal when platform::PathKey takes them for one name.
std::string SelectorName(std::string_view name);

// A file picked in a selector, handed to the main dialog's source list.
class WDVFile : public WDVListNode<WDVFile> {
public:
    WDVFile(std::string_view name, WDVFile** link);
    std::string name;  // a path, or a path with wildcards
};

// Texts of a message record are cut to these lengths for the cabinet inspector's lists.
inline constexpr size_t kMessageSubjectLength = 47;
inline constexpr size_t kMessageOwnerLength = 47;
inline constexpr size_t kMessageDateLength = 8;

// One message of a cabinet folder, copied from a record of the engine's message list.
class WDVMessage : public WDVListNode<WDVMessage> {
public:
    WDVMessage(const MessageListRecord& record, WDVMessage** link);
    uint16_t fileType;
    std::string fileName;  // the message file's path, whole: a path cut short names nothing
    std::string subject;   // shown in the message list
    std::string owner;     // the inspector's "Owner:" field
    std::string date;      // the inspector's "Date:" field
};

// One folder of a filing cabinet, copied from a record of the engine's folder list.
class WDVFolder : public WDVListNode<WDVFolder> {
public:
    WDVFolder(const FolderListRecord& record, WDVFolder** link);
    std::string path;  // the folder's directory
    std::string name;  // the folder's name in the cabinet
};

// Drive types as the system reports them.
inline constexpr uint16_t kDriveRemovable = 2;
inline constexpr uint16_t kDriveFixed = 3;
inline constexpr uint16_t kDriveRemote = 4;
inline constexpr uint16_t kDriveCdRom = 5;

// One drive of the file selector. The drive chain is built with a null link for its first node
// and the previous node's &next for each later one, so that DriveIndex can walk it back.
class WDVDrive : public WDVListNode<WDVDrive> {
public:
    WDVDrive(uint16_t driveType, uint16_t driveNumber, std::string_view rootName, std::string_view label,
             WDVDrive** link);
    uint16_t driveType;
    uint16_t driveNumber;  // the drive's place among the host's drives
    // Its root as the host names it, with one trailing separator: "/", "/media/usb/", "C:\".
    // The tree's root node keeps it as SelectorName gives it ("c:\"); the two are matched as
    // the host matches paths, never byte for byte.
    std::string rootName;
    std::string label;  // its volume label, empty where the host knows none
};

// The position of a drive in the drive list: walks back from any node of the chain to the
// first one, then counts forward to the node of the drive number (0 for the first node).
// -1 for a drive number that the chain does not hold.
int DriveIndex(const WDVDrive* node, uint16_t driveNumber);

// One directory of the file selector's tree. The children of a node are a chain whose head is
// its firstChild: building a child with &parent->firstChild, or the previous child's &next, as
// the link appends it. Destroying a node destroys its whole subtree first, then unlinks it.
class WDVDirectory : public WDVListNode<WDVDirectory> {
public:
    // A root has no parent and is named after its drive (its rootName); every other node holds
    // one directory name. Names are kept as SelectorName gives them.
    WDVDirectory(std::string_view name, WDVDirectory* parent, WDVDirectory** link);
    ~WDVDirectory();

    WDVDirectory* firstChild = nullptr;
    WDVDirectory* parent;
    std::string name;
    // Set by the file selector once it has found a subdirectory other than "." and "..".
    bool hasSubdirectories = false;

    bool IsRoot() const { return parent == nullptr; }
};

}  // namespace dravlin::frontend
