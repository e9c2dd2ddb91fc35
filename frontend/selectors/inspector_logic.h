// The cabinet inspector's logic, without widgets: the folder and message chains copied from the
// engine's lists, opening the cabinet (asking for its directory while none is found), the
// fields and the viewer's content for the messages picked, the short type labels, and the
// chain of files that OK hands over. The dialog (WDVCabinetInspector) feeds the user's choices
// in and shows what comes back.
//
// The lists come through the list variants without the 16-bit ceiling (DLL_GETFOLDERLISTEX,
// DLL_GETMESSAGELISTEX) with a block that grows until the list fits (listing/growing_list.h),
// so a folder of thousands of messages, or a cabinet of thousands of folders, is browsed whole.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "frontend/selectors/browser_logic.h"
#include "frontend/shell/list_nodes.h"
#include "listing/growing_list.h"
#include "resources/string_table.h"

namespace dravlin::frontend {

// A chain of list nodes that the holder owns: nodes are appended at its end and destroyed with
// it. It stays where it was built (the first node's link points into it).
template <class Node>
class NodeChain {
public:
    NodeChain() = default;
    ~NodeChain() { Clear(); }
    NodeChain(const NodeChain&) = delete;
    NodeChain& operator=(const NodeChain&) = delete;

    Node* First() const { return head_; }
    size_t Size() const { return size_; }
    bool Empty() const { return head_ == nullptr; }

    // A node built from the record, appended at the end.
    template <class Record>
    Node* Append(const Record& record) {
        Node* node = new Node(record, tail_);
        tail_ = &node->next;
        ++size_;
        return node;
    }
    // Destroys every node.
    void Clear() {
        while (head_ != nullptr) delete head_;
        tail_ = &head_;
        size_ = 0;
    }
    // Destroys every node, then takes over the nodes of other, which is left empty.
    void ReplaceWith(NodeChain& other) {
        Clear();
        if (other.head_ == nullptr) return;
        head_ = other.head_;
        head_->link = &head_;
        tail_ = other.tail_;
        size_ = other.size_;
        other.head_ = nullptr;
        other.tail_ = &other.head_;
        other.size_ = 0;
    }

private:
    Node* head_ = nullptr;
    Node** tail_ = &head_;
    size_t size_ = 0;
};

using FolderChain = NodeChain<WDVFolder>;
using MessageChain = NodeChain<WDVMessage>;

// The lists that the inspector calls: the shared library's list variants, unless a test
// passes others.
struct CabinetLists {
    listing::ListFunction folders = DLL_GETFOLDERLISTEX;
    listing::ListFunction messages = DLL_GETMESSAGELISTEX;
};

// The folders of the cabinet, In Basket and Out Basket first, then the key file's folders in
// its order. With LIST_OK they replace those of the chain; with any other result the chain is
// left as it was.
uint16_t ListFolders(listing::ListFunction list, const std::string& cabinetPath, FolderChain& folders);

// The messages of the folder in the order of the engine's list, each text cut to the capacity
// of its WDVMessage field (the date to its 8 characters, without the line feed). With LIST_OK
// they replace those of the chain; with any other result the chain is left as it was, so the
// list keeps showing the previous folder.
uint16_t ListMessages(listing::ListFunction list, const std::string& folderPath, MessageChain& messages);

// What opening the cabinet asks of the dialog.
class CabinetOpeningHost {
public:
    // The folder list of the cabinet directory into the inspector's chain (ListFolders), with
    // whatever the dialog shows while it runs.
    virtual uint16_t ListCabinet(const std::string& cabinetPath) = 0;
    // No key file in the cabinet directory: the beep and message 1021.
    virtual void ShowMissingKeyFile() = 0;
    // The directory chooser titled 1023: true with the chosen directory.
    virtual bool ChooseCabinetDirectory(std::string& directory) = 0;
    // The key file is damaged or its folders do not fit even the largest block: the beep and
    // message 1022.
    virtual void ShowDamagedKeyFile() = 0;

protected:
    ~CabinetOpeningHost() = default;
};

// The folder list at set-up. forgetPath (Ctrl held down) empties cabinetPath first. While no
// key file is found (an empty cabinetPath too) the host says so and asks for the directory,
// which becomes cabinetPath and is tried; a chooser cancelled ends the opening (false). A
// damaged key file is said, empties cabinetPath and ends the opening (false). True once the
// folders are listed.
bool OpenCabinet(std::string& cabinetPath, bool forgetPath, CabinetOpeningHost& host);

// The short labels of the five message types, from strings 4000 to 4004: each string taken to
// at most 49 characters, as a 50-byte buffer holds it, and kept from after its second bar:
// "E-Mail|1", "Forum msg|2", "Forum thrd|3", "Display art.|5", "News story|6".
class TypeNames {
public:
    static constexpr int kFirstString = kFileTypeFirst;
    static constexpr size_t kCount = 5;
    static constexpr size_t kLoadLimit = 49;

    explicit TypeNames(const char* (*load)(int id) = resources::LoadResourceString);

    const std::string& Entry(size_t index) const { return names_[index]; }
    // The label of the first entry whose number (the digits after its bar) is fileType; empty
    // when none is.
    std::string TypeName(uint16_t fileType) const;

private:
    std::array<std::string, kCount> names_;
};

// The Owner, Date and Type fields: those of the message when exactly one is picked, else empty.
struct MessageDetails {
    std::string owner;
    std::string date;
    std::string type;
};
MessageDetails DetailsOf(const std::vector<const WDVMessage*>& picked, const TypeNames& typeNames);

// What an open viewer shows for the messages picked, by the file selector's rule: the one
// message converted, or the text for none or for several.
ViewerContent ViewOfPicked(const std::vector<const WDVMessage*>& picked);

// OK's result: a WDVFile for each message picked, in list order, each its full path (as a
// selector keeps names), chained from head; head is none when nothing is picked.
void HandOverSelection(const std::vector<const WDVMessage*>& picked, WDVFile** head);

}  // namespace dravlin::frontend
