// Operations on the file selector's directory tree (WDVDirectory nodes).
#pragma once

#include <string>
#include <string_view>

#include "frontend/shell/list_nodes.h"

namespace dravlin::frontend {

// The node's path: for a root its name without the trailing separator ("" for "/", "c:" for
// "c:\"), for any other node the parent's path, a separator and the node's name
// ("/cim/mail" for mail under cim under "/").
std::string DirectoryPath(const WDVDirectory& node);

// DirectoryPath, followed by a separator and "*.*" when withWildcards is set.
std::string DirectoryPattern(const WDVDirectory& node, bool withWildcards);

// The node that path names, searched from the first node of a chain; null when it names none.
// The path is taken one component at a time, each compared exactly (case matters) with the
// names of one chain, and continued among the found node's children. With atRoots set the chain
// holds roots: the first component is the root whose whole name begins the path (the longest
// one, so "/media/usb/" wins over "/"); the root's own path ("" for "/", "c:" for "c:\") finds it too.
WDVDirectory* FindDirectory(WDVDirectory* first, std::string_view path, bool atRoots);

// The first node of the chain whose name equals name exactly, or null.
WDVDirectory* FindSibling(WDVDirectory* first, std::string_view name);

// Exchanges the subtrees, names and hasSubdirectories of two nodes, so that a chain is sorted
// by name without relinking it; next, link and parent of the two stay. The moved children are
// told their new parent, so the tree stays whole.
void SwapDirectoryContents(WDVDirectory& a, WDVDirectory& b);

// The number of the node's ancestors: 0 for a root.
int DirectoryDepth(const WDVDirectory& node);

}  // namespace dravlin::frontend
