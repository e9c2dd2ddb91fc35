#include "web/thread_tree.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace dravlin::web {

std::vector<int32_t> ThreadParents(const std::vector<std::string>& messageIds,
                                   const std::vector<std::string>& inReplyTo) {
    std::unordered_map<std::string_view, int32_t> first;
    for (size_t i = 0; i < messageIds.size(); ++i) first.try_emplace(messageIds[i], static_cast<int32_t>(i));
    std::vector<int32_t> parents(messageIds.size(), kRoot);
    for (size_t i = 0; i < messageIds.size(); ++i) {
        if (inReplyTo[i].empty()) continue;
        const auto found = first.find(inReplyTo[i]);
        if (found != first.end() && found->second != static_cast<int32_t>(i)) parents[i] = found->second;
    }
    // Each walk up from a message marks what it passes with the message's number; meeting its
    // own mark again is a loop, whose first member in the file becomes a root.
    std::vector<size_t> mark(parents.size(), SIZE_MAX);
    std::vector<bool> settled(parents.size(), false);
    for (size_t start = 0; start < parents.size(); ++start) {
        int32_t at = static_cast<int32_t>(start);
        while (at != kRoot && !settled[at] && mark[at] != start) {
            mark[at] = start;
            at = parents[at];
        }
        if (at != kRoot && !settled[at] && mark[at] == start) {
            int32_t lowest = at;
            for (int32_t member = parents[at]; member != at; member = parents[member])
                lowest = std::min(lowest, member);
            parents[lowest] = kRoot;
        }
        for (at = static_cast<int32_t>(start); at != kRoot && !settled[at]; at = parents[at]) settled[at] = true;
    }
    return parents;
}

uint32_t AppendTree(std::string& out, const std::vector<int32_t>& parents,
                    const std::function<void(std::string&, size_t)>& item) {
    const size_t count = parents.size();
    // The answers of each message in file order, the roots under the extra entry count.
    std::vector<size_t> start(count + 2, 0);
    const auto slot = [&](size_t i) { return parents[i] == kRoot ? count : static_cast<size_t>(parents[i]); };
    for (size_t i = 0; i < count; ++i) ++start[slot(i) + 1];
    for (size_t i = 1; i < start.size(); ++i) start[i] += start[i - 1];
    std::vector<size_t> children(count);
    std::vector<size_t> filled(start.begin(), start.end() - 1);
    for (size_t i = 0; i < count; ++i) children[filled[slot(i)]++] = i;

    if (start[count] == start[count + 1]) return 0;
    // Each level: the message whose answers are listed, and the next of them to draw. The
    // answers of levels[d] stand at level d + 1; a list is opened for levels up to the flat one.
    std::vector<std::pair<size_t, size_t>> levels{{count, start[count]}};
    size_t deepest = 1;
    out += "<ul>\n";
    while (!levels.empty()) {
        auto& [node, next] = levels.back();
        if (next == start[node + 1]) {
            const size_t closed = levels.size() - 1;
            levels.pop_back();
            if (closed <= kNestedTreeLevels) out += levels.empty() ? "</ul>\n" : "</ul></li>\n";
            continue;
        }
        const size_t child = children[next++];
        const size_t level = levels.size();
        deepest = std::max(deepest, level);
        out += "<li>";
        if (level > kNestedTreeLevels)
            out +=
                "<span class=\"level\"><span aria-hidden=\"true\">↳</span> level " + std::to_string(level) + "</span> ";
        item(out, child);
        const bool answered = start[child] != start[child + 1];
        if (!answered || level > kNestedTreeLevels) {
            out += "</li>\n";
        } else {
            out += level == kNestedTreeLevels ? "\n<ul class=\"flat\">\n" : "\n<ul>\n";
        }
        if (answered) levels.emplace_back(child, start[child]);
    }
    return static_cast<uint32_t>(deepest);
}

}  // namespace dravlin::web
