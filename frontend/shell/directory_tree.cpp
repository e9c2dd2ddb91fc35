#include "frontend/shell/directory_tree.h"

#include <optional>
#include <utility>

#include "platform/paths.h"

namespace dravlin::frontend {
namespace {

// A root's path: its name without the separator that ends it.
std::string_view RootPath(std::string_view name) {
    if (!name.empty() && platform::IsPathSeparator(name.back())) name.remove_suffix(1);
    return name;
}

// The part of path after the root's path and one separator, or nothing when the root does not
// begin the path. The root is matched as the host matches paths ("C:\CIM" lies on the root
// "c:\"); its own path ("" for "/", "c:" for "c:\") names it too.
std::optional<std::string_view> AfterRoot(std::string_view path, const WDVDirectory& root) {
    const std::string_view base = RootPath(root.name);
    if (platform::PathKey(path) == platform::PathKey(base)) return std::string_view();
    if (!platform::IsWithinDirectory(path, root.name)) return std::nullopt;
    return path.substr(base.size() + 1);
}

}  // namespace

std::string DirectoryPath(const WDVDirectory& node) {
    if (node.IsRoot()) return std::string(RootPath(node.name));
    return platform::JoinPath(DirectoryPath(*node.parent), node.name);
}

std::string DirectoryPattern(const WDVDirectory& node, bool withWildcards) {
    std::string path = DirectoryPath(node);
    return withWildcards ? platform::JoinPath(path, "*.*") : path;
}

WDVDirectory* FindDirectory(WDVDirectory* first, std::string_view path, bool atRoots) {
    WDVDirectory* found = nullptr;
    std::string_view rest;
    if (atRoots) {
        for (WDVDirectory* root = first; root != nullptr; root = root->next) {
            const auto after = AfterRoot(path, *root);
            // Compared without their separators, "/" has length 0 and "/media/usb/" 10, so
            // "/media/usb/music" ends at the second with "music" left over, whatever the order of
            // the chain.
            if (after && (found == nullptr || RootPath(root->name).size() > RootPath(found->name).size())) {
                found = root;
                rest = *after;
            }
        }
    } else {
        size_t cut = 0;
        while (cut < path.size() && !platform::IsPathSeparator(path[cut])) ++cut;
        found = FindSibling(first, path.substr(0, cut));
        rest = cut < path.size() ? path.substr(cut + 1) : std::string_view();
    }
    // One separator at the end does no harm: "cim/" leaves an empty rest and gives the node of
    // "cim".
    if (found == nullptr || rest.empty()) return found;
    return FindDirectory(found->firstChild, rest, false);
}

WDVDirectory* FindSibling(WDVDirectory* first, std::string_view name) {
    // Node names are kept as SelectorName gives them; the name is taken in the same form.
    const std::string wanted = SelectorName(name);
    for (WDVDirectory* node = first; node != nullptr; node = node->next) {
        if (node->name == wanted) return node;
    }
    return nullptr;
}

void SwapDirectoryContents(WDVDirectory& a, WDVDirectory& b) {
    std::swap(a.firstChild, b.firstChild);
    std::swap(a.name, b.name);
    std::swap(a.hasSubdirectories, b.hasSubdirectories);
    for (WDVDirectory* node : {&a, &b}) {
        // Only the first child's link points into its parent. Left at the old address, destroying
        // that child would overwrite the other node's firstChild. Neither node may lie in the
        // other's subtree, or the exchange would make a loop.
        if (node->firstChild != nullptr) node->firstChild->link = &node->firstChild;
        for (WDVDirectory* child = node->firstChild; child != nullptr; child = child->next) child->parent = node;
    }
}

int DirectoryDepth(const WDVDirectory& node) {
    int depth = 0;
    for (const WDVDirectory* ancestor = node.parent; ancestor != nullptr; ancestor = ancestor->parent) ++depth;
    return depth;
}

}  // namespace dravlin::frontend
