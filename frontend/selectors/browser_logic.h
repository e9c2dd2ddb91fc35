// The classic file selector's logic, without widgets: the drive chain, the directory tree that
// the directory list shows and the user expands and collapses, the file list, the result of
// OK and what the viewer shows. The dialog (WDVBrowser) feeds the user's choices in and shows
// what comes back.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/shell/list_nodes.h"
#include "platform/drives.h"
#include "resources/resource_ids.h"

namespace dravlin::frontend {

// The drive chain of the selector, one WDVDrive per host drive in the host's order, numbered
// from 0; destroyed whole with the holder.
class DriveChain {
public:
    explicit DriveChain(const std::vector<platform::HostDrive>& drives);
    ~DriveChain();
    DriveChain(const DriveChain&) = delete;
    DriveChain& operator=(const DriveChain&) = delete;

    WDVDrive* First() const { return first_; }
    // The node of the drive number, or null.
    WDVDrive* Find(uint16_t driveNumber) const;

private:
    WDVDrive* first_ = nullptr;
};

// The name of a drive's root node: its mount path with one trailing separator ("/",
// "/media/usb/", "C:\").
std::string DriveRootName(std::string_view mountPath);
// The drive's picture by its type: 10 removable, 20 fixed, 30 remote, 35 CD.
int DrivePicture(uint16_t driveType);
// The drive's text in the drive list: its mount path ("/", "/media/usb", "C:\"), and its label
// after a blank where known.
std::string DriveText(const WDVDrive& drive);
// The root name of the tree when the current drive is none of the chain's: the first drive's,
// or where the host lists no drive at all the root of the system's own ("/", "C:\").
std::string FallbackRoot(const DriveChain& drives);

// The directory a node stands for, as OK returns it and makes it current: its DirectoryPath
// ("/cim/mail", "/media/usb", "c:\cim\mail"), but "/" for the root "/", whose path is empty.
// A root on Windows is its drive letter and colon ("c:"), as a chosen destination is given:
// the destination field adds the separator that makes it the root, and the drive directories
// keep a root as its mount path.
std::string ChosenDirectory(const WDVDirectory& node);

// The subdirectories of the node's directory (hidden ones left out) become its children,
// sorted by name in byte order, each marked when it holds a subdirectory of its own; the node
// is marked when it gained any. A directory that cannot be read gives none. `mustHold`, when
// given, is a child that the tree needs whether the listing shows it or not (a hidden or
// unreadable component of the current directory): it is added in its sorted place. The node
// must have no children. Returns the first child.
WDVDirectory* ReadSubdirectories(WDVDirectory& node, std::optional<std::string_view> mustHold = std::nullopt);

// The tree of a drive (root named rootName) down to currentDirectory: the root's children, and
// the children of every directory on the way, are read; the current directory itself shows
// collapsed. A component that the listing does not show is added, so the current directory is
// always in the tree. A directory that the root does not hold gives the root and its children.
std::unique_ptr<WDVDirectory> BuildDirectoryTree(std::string_view rootName, std::string_view currentDirectory);

// The nodes as the directory list shows them: each node, then its subtree, then its next.
std::vector<WDVDirectory*> TreeOrder(WDVDirectory* first);

// What ToggleDirectory did to the list: the number of items removed right after the node, or
// the nodes inserted right after it (in order, without subtrees).
struct ToggleChange {
    int removed = 0;
    std::vector<WDVDirectory*> inserted;
};

// An expanded node (one with children) loses its whole subtree; a collapsed one reads its
// subdirectories as its children.
ToggleChange ToggleDirectory(WDVDirectory& node);

// Whether a key typed in the directory list toggles the node: "+" on a collapsed one, "-" on
// an expanded one.
bool KeyTogglesDirectory(char key, const WDVDirectory& node);

// The ordinary files of the node's directory that match the pattern, by name (hidden files and
// directories left out), in the search's order.
std::vector<std::string> DirectoryFiles(const WDVDirectory& node, std::string_view pattern);

// What OK hands back.
struct BrowserResult {
    std::string path;                // the directory, or the directory with the pattern
    std::vector<std::string> files;  // the picked names, in list order
};

// The result of OK on the directory. Choosing a directory only (no file picking), the
// directory. Picking files, the selected names when some but not all of the fileCount files
// are selected; otherwise none, and the directory joined with the pattern.
BrowserResult ResultOfOk(const WDVDirectory& directory, bool filePicking, const std::vector<std::string>& selected,
                         size_t fileCount, std::string_view pattern);

// What the viewer shows for the selection.
struct ViewerContent {
    enum class Kind { kText, kSource, kBeep } kind = Kind::kText;
    int textId = 0;      // kText: string 1019 for no file, 1018 for several
    std::string source;  // kSource: the file to convert and show
};

// No file selected: text 1019; several: 1018; one: that file of the directory, or a beep and
// an empty text when no directory is selected.
ViewerContent ViewerContentFor(const std::vector<std::string>& selected, const WDVDirectory* directory);

// The drawing of one directory item, in pixels of the item's rectangle.
struct Line {
    int x1, y1, x2, y2;
    bool operator==(const Line&) const = default;
};
struct DirectoryItemDrawing {
    std::vector<Line> lines;
    int picture = 0;  // 40, 50 or 60
    int pictureX = 0;
    int textX = 0;
};
// The tree lines (for a node below the root: its own branch, and a full-height line for every
// ancestor that has a next sibling), the folder picture by the node's state, and where the
// picture and the name go; indent pixels per level.
DirectoryItemDrawing DrawDirectoryItem(const WDVDirectory& node, int left, int top, int bottom, int pictureWidth);

inline constexpr int kTreeIndent = 20;
inline constexpr int kFolderPicture = 40;
inline constexpr int kFolderPlusPicture = 50;
inline constexpr int kFolderMinusPicture = 60;
inline constexpr int kDocumentPicture = 70;

}  // namespace dravlin::frontend
