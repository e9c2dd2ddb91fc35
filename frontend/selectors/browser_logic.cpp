/*
 * Builds the drive chain and the directory tree behind a file browser and turns selections in them
 * into results, without drawing or handling events itself. A drive's root name starts the tree,
 * which is opened along the current directory and afterwards grows and shrinks one node at a time.
 * Nodes are linked through parent, firstChild and next; the flattened order of the tree serves as
 * the order of list rows, so a toggle reports how many rows vanish or which nodes appear. Drawing
 * gives back line coordinates and picture numbers computed from the same links.
 */
#include "frontend/selectors/browser_logic.h"

#include <algorithm>

#include "frontend/shell/directory_tree.h"
#include "frontend/shell/source_entries.h"
#include "platform/directory_search.h"
#include "platform/paths.h"

namespace dravlin::frontend {
namespace {

// The path components of directory below the root ("cim", "mail" for "/cim/mail" under "/",
// and for "C:\CIM\Mail" under "c:\"); none when the root does not hold the directory.
std::vector<std::string> ComponentsBelowRoot(std::string_view rootName, std::string_view directory) {
    std::vector<std::string> components;
    if (!platform::IsWithinDirectory(directory, rootName)) return components;
    std::string_view root = rootName;
    while (!root.empty() && platform::IsPathSeparator(root.back())) root.remove_suffix(1);
    // With root "/media/usb/" and directory "/media/usb/cim/mail" the trimmed root leaves
    // "/cim/mail". The first pass cuts nothing and drops the separator, the next two yield "cim"
    // and "mail". The root "/" trims to nothing, so the whole directory is split.
    std::string_view rest = directory.substr(root.size());
    while (!rest.empty()) {
        size_t cut = 0;
        while (cut < rest.size() && !platform::IsPathSeparator(rest[cut])) ++cut;
        if (cut > 0) components.emplace_back(rest.substr(0, cut));
        // The last component has no separator after it; without the min, cut + 1 would reach past
        // the end of rest.
        rest.remove_prefix(std::min(rest.size(), cut + 1));
    }
    return components;
}

// A drive's mount path from its root node's name: the name less the separator that
// DriveRootName added ("/media/usb/" from "/media/usb"); "/" and a drive letter's root ("C:\")
// are mount paths that end in their own separator.
std::string_view MountPathOf(std::string_view rootName) {
    if (rootName.size() <= 1 || !platform::IsPathSeparator(rootName.back())) return rootName;
#ifdef _WIN32
    // Stripping "C:\" would leave "C:", which on Windows means the drive's current directory and
    // not its root.
    if (rootName.size() == 3 && rootName[1] == ':') return rootName;
#endif
    rootName.remove_suffix(1);
    return rootName;
}

// A node comes before its descendants, and these before its next sibling. The recursion goes only
// as deep as the tree is open.
void CollectTreeOrder(WDVDirectory* first, std::vector<WDVDirectory*>& order) {
    for (WDVDirectory* node = first; node != nullptr; node = node->next) {
        order.push_back(node);
        CollectTreeOrder(node->firstChild, order);
    }
}

}  // namespace

DriveChain::DriveChain(const std::vector<platform::HostDrive>& drives) {
    WDVDrive* last = nullptr;
    for (size_t number = 0; number < drives.size() && number < platform::kMaxDrives; ++number) {
        const platform::HostDrive& drive = drives[number];
        // The first node stands alone; each later one is linked through the previous node's next.
        auto* node = new WDVDrive(uint16_t(drive.kind), uint16_t(number), DriveRootName(drive.mountPath), drive.label,
                                  last != nullptr ? &last->next : nullptr);
        // The first node was made with no link to fill in, so first_ is set by hand; with an empty
        // drive list it is left alone and First() has no drive to give.
        if (last == nullptr) first_ = node;
        last = node;
    }
}

DriveChain::~DriveChain() {
    for (WDVDrive* node = first_; node != nullptr;) {
        // next is read before the delete, as the node is gone afterwards.
        WDVDrive* following = node->next;
        delete node;
        node = following;
    }
}

WDVDrive* DriveChain::Find(uint16_t driveNumber) const {
    for (WDVDrive* node = first_; node != nullptr; node = node->next) {
        if (node->driveNumber == driveNumber) return node;
    }
    return nullptr;
}

std::string DriveRootName(std::string_view mountPath) {
    std::string name(mountPath);
    if (name.empty() || !platform::IsPathSeparator(name.back())) name.push_back(platform::kPathSeparator);
    return name;
}

int DrivePicture(uint16_t driveType) {
    switch (driveType) {
        case kDriveRemovable: return 10;
        case kDriveRemote: return 30;
        case kDriveCdRom: return 35;
        default: return 20;
    }
}

std::string DriveText(const WDVDrive& drive) {
    // A root name "/media/usb/" labelled "STICK" shows as "/media/usb STICK".
    std::string text(MountPathOf(drive.rootName));
    if (!drive.label.empty()) text.append(" ").append(drive.label);
    return text;
}

std::string FallbackRoot(const DriveChain& drives) {
    if (drives.First() != nullptr) return drives.First()->rootName;
#ifdef _WIN32
    return "C:\\";  // the system's own drive
#else
    return "/";
#endif
}

std::string ChosenDirectory(const WDVDirectory& node) {
    const std::string path = DirectoryPath(node);
    // The root of the root file system has the empty path; it is chosen as "/".
    return node.IsRoot() && path.empty() ? node.name : path;
}

// Expects a node without children, since the new ones are linked from firstChild on:
// BuildDirectoryTree passes freshly made nodes, ToggleDirectory one whose firstChild is null.
WDVDirectory* ReadSubdirectories(WDVDirectory& node, std::optional<std::string_view> mustHold) {
    std::vector<std::string> names;
    for (platform::FoundEntry& entry :
         platform::FindEntries(DirectoryPattern(node, true), platform::kSearchDirectories)) {
        names.push_back(SelectorName(entry.name));
    }
    // The directory that the current path runs through is added when the search did not list it,
    // or the tree could not be opened down to it. It is added before the sort, so it takes its
    // proper place.
    if (mustHold) {
        std::string needed = SelectorName(*mustHold);
        if (std::find(names.begin(), names.end(), needed) == names.end()) names.push_back(std::move(needed));
    }
    std::sort(names.begin(), names.end());
    WDVDirectory** link = &node.firstChild;
    for (const std::string& name : names) {
        auto* child = new WDVDirectory(name, &node, link);
        // Looks one level ahead, so that a closed child can be drawn with a plus before its own
        // children are read.
        child->hasSubdirectories = platform::HasSubdirectory(ChosenDirectory(*child));
        link = &child->next;
    }
    // The root has no parent whose reading would have probed it, so its flag is set here once
    // children turn up.
    if (node.firstChild != nullptr) node.hasSubdirectories = true;
    return node.firstChild;
}

std::unique_ptr<WDVDirectory> BuildDirectoryTree(std::string_view rootName, std::string_view currentDirectory) {
    auto root = std::make_unique<WDVDirectory>(rootName, nullptr, nullptr);
    const std::vector<std::string> components = ComponentsBelowRoot(rootName, currentDirectory);
    WDVDirectory* node = root.get();
    ReadSubdirectories(*node, components.empty() ? std::nullopt : std::optional<std::string_view>(components[0]));
    for (size_t i = 0; i < components.size(); ++i) {
        node = FindSibling(node->firstChild, components[i]);
        if (node == nullptr) break;  // only where the host spells names otherwise than it lists them
        // For "/cim/mail" the root is read with "cim" required, then "cim" with "mail" required.
        // The last component is not read: "mail" appears in the tree, but closed.
        if (i + 1 < components.size()) ReadSubdirectories(*node, components[i + 1]);
    }
    return root;
}

std::vector<WDVDirectory*> TreeOrder(WDVDirectory* first) {
    std::vector<WDVDirectory*> order;
    CollectTreeOrder(first, order);
    return order;
}

ToggleChange ToggleDirectory(WDVDirectory& node) {
    ToggleChange change;
    if (node.firstChild != nullptr) {
        // Counted before the deletion, and with all open levels below: two children, one of them
        // open with three of its own, make five rows to remove.
        change.removed = int(TreeOrder(node.firstChild).size());
        while (node.firstChild != nullptr) delete node.firstChild;
        return change;
    }
    // Only direct children are reported, because freshly read ones are closed. The pointers stay
    // owned by the tree and go stale when the node is closed again.
    for (WDVDirectory* child = ReadSubdirectories(node); child != nullptr; child = child->next) {
        change.inserted.push_back(child);
    }
    return change;
}

bool KeyTogglesDirectory(char key, const WDVDirectory& node) {
    // ToggleDirectory only flips the state, so each key is let through only where the flip goes
    // its way: '+' on a closed node, '-' on an open one.
    return (key == '+' && node.firstChild == nullptr) || (key == '-' && node.firstChild != nullptr);
}

std::vector<std::string> DirectoryFiles(const WDVDirectory& node, std::string_view pattern) {
    std::vector<std::string> names;
    for (platform::FoundEntry& entry :
         platform::FindEntries(platform::JoinPath(DirectoryPath(node), pattern), platform::kSearchFiles)) {
        names.push_back(SelectorName(entry.name));
    }
    return names;
}

BrowserResult ResultOfOk(const WDVDirectory& directory, bool filePicking, const std::vector<std::string>& selected,
                         size_t fileCount, std::string_view pattern) {
    BrowserResult result{ChosenDirectory(directory), {}};
    if (!filePicking) return result;
    // Three of twelve files are returned by name. None or all twelve selected give an empty list
    // and the directory joined with the pattern, which stands for every match.
    if (!selected.empty() && selected.size() < fileCount) {
        result.files = selected;
    } else {
        result.path = JoinDirectory(result.path, pattern);
    }
    return result;
}

ViewerContent ViewerContentFor(const std::vector<std::string>& selected, const WDVDirectory* directory) {
    if (selected.empty()) return {ViewerContent::Kind::kText, kViewerNoFileText, {}};
    if (selected.size() > 1) return {ViewerContent::Kind::kText, kViewerOneFileText, {}};
    if (directory == nullptr) return {ViewerContent::Kind::kBeep, 0, {}};
    return {ViewerContent::Kind::kSource, 0, platform::JoinPath(DirectoryPath(*directory), selected.front())};
}

DirectoryItemDrawing DrawDirectoryItem(const WDVDirectory& node, int left, int top, int bottom, int pictureWidth) {
    DirectoryItemDrawing drawing;
    const int depth = DirectoryDepth(node);
    const int middle = top + (bottom - top) / 2;
    if (depth > 0) {
        const int x = left + kTreeIndent * depth - kTreeIndent / 2;
        // The vertical line runs to the bottom of the row when a sibling follows, and stops at the
        // middle as a corner for the last child.
        drawing.lines.push_back({x, top, x, node.next != nullptr ? bottom : middle});
        drawing.lines.push_back({x, middle, left + kTreeIndent * depth, middle});
        int level = depth - 1;
        // Carries the lines of higher levels through this row, one for each ancestor that still
        // has a sibling further down. Level 0, the root, has none. If kTreeIndent were 16, a node
        // of depth 2 at left 0 would have its own line at x 24 and its parent's at x 8.
        for (const WDVDirectory* ancestor = node.parent; ancestor != nullptr && level > 0;
             ancestor = ancestor->parent, --level) {
            if (ancestor->next != nullptr) {
                const int ax = left + kTreeIndent * level - kTreeIndent / 2;
                drawing.lines.push_back({ax, top, ax, bottom});
            }
        }
    }
    if (!node.hasSubdirectories) {
        drawing.picture = kFolderPicture;
    } else {
        drawing.picture = node.firstChild != nullptr ? kFolderMinusPicture : kFolderPlusPicture;
    }
    drawing.pictureX = left + kTreeIndent * depth + 2;
    // Takes back the 2 added to pictureX, so the text starts 5 beyond the picture's width,
    // measured from the node's indent.
    drawing.textX = drawing.pictureX - 2 + pictureWidth + 5;
    return drawing;
}

}  // namespace dravlin::frontend
