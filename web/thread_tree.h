// A thread file drawn as a tree of who answered whom, as its message map draws it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace dravlin::web {

inline constexpr int32_t kRoot = -1;

// The parent of each message of a thread file (its place in the file), kRoot for a message
// that starts a branch. As in the message map: a message answers the first message of the file
// with the Message-ID that its In-Reply-To names, and one whose parent is not in the file, or
// that answers itself, is a root. Answers that go round in a loop (A answers B, B answers A),
// which the map cannot draw, are drawn with the first of them in the file as a root, so that
// every message stays in the tree.
std::vector<int32_t> ThreadParents(const std::vector<std::string>& messageIds,
                                   const std::vector<std::string>& inReplyTo);

// The deepest level drawn as a nested list. Browsers' parsers stop nesting a few hundred open
// elements down (each level is a ul and an li) and put what lies deeper beside it, so a deep
// thread would read as if flat; and each level indents the entry by a step, so at this level an
// entry still has more than a third of the page's width.
inline constexpr uint32_t kNestedTreeLevels = 32;

// The tree as nested lists, "<ul><li>...<ul>...</ul></li>...</ul>": the roots and, under each
// message, its answers, each in the order of the file. item appends the content of message i's
// entry. Below level kNestedTreeLevels the answers go on in one list, <ul class="flat">, under
// the entry at that level: each entry follows the one it answers, as in the nested lists, and
// begins with a mark of its level, <span class="level">, so that the message it answers is the
// last entry above it one level up. Iterative, so a chain of any length is drawn. Returns the number of levels
// (0 for no message, 1 for roots alone).
uint32_t AppendTree(std::string& out, const std::vector<int32_t>& parents,
                    const std::function<void(std::string&, size_t)>& item);

}  // namespace dravlin::web
