// Operations on the file selector's directory tree (WDVDirectory nodes).
#pragma once

#include <string>
#include <string_view>

#include "frontend/shell/list_nodes.h"

namespace dravlin::frontend {

// Names are matched as the host's file system matches them: exactly where case matters
// ("Mail" is not "mail" on Linux), without regard to case where it does not (on Windows "CIM"
// and "C:/cim" find the nodes "cim" and "c:\"), since names are kept and looked up in the form
// that SelectorName gives.

// The node's path: for a root its name without the trailing separator ("" for "/", "c:" for
// "c:\"), for any other node the parent's path, a separator and the node's name
// ("/cim/mail" for mail under cim under "/", "c:\cim\mail" under "c:\").
std::string DirectoryPath(const WDVDirectory& node);

// DirectoryPath, followed by a separator and "*.*" when withWildcards is set.
std::string DirectoryPattern(const WDVDirectory& node, bool withWildcards);

// The node that path names, searched from the first node of a chain; null when it names none.
// The path is taken one component at a time, each matched (FindSibling) with the names of one
// chain, and continued among the found node's children. With atRoots set the chain holds
// roots: the first component is the root whose whole name begins the path (the longest one,
// so "/media/usb/" wins over "/"), matched as the host matches paths (platform::
// IsWithinDirectory); the root's own path ("" for "/", "c:" for "c:\") finds it too.
WDVDirectory* FindDirectory(WDVDirectory* first, std::string_view path, bool atRoots);

// The first node of the chain whose name is name in the form that SelectorName gives, or null.
WDVDirectory* FindSibling(WDVDirectory* first, std::string_view name);

// Exchanges the subtrees, names and hasSubdirectories of two nodes, so that a chain is sorted
// by name without relinking it; next, link and parent of the two stay. The moved children are
// told their new parent, so the tree stays whole.
void SwapDirectoryContents(WDVDirectory& a, WDVDirectory& b);

// The number of the node's ancestors: 0 for a root.
int DirectoryDepth(const WDVDirectory& node);

}  // namespace dravlin::frontend
