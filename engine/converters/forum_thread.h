// Forum thread files: a whole discussion retrieved from a forum, written message by message,
// as a drawn map of who answered whom, or as one database row per message.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

#include "dravlinw.h"
#include "engine/engine.h"
#include "engine/forum_thread_records.h"

namespace dravlin::engine {

// The message map's table fills work buffer 1 with entries of this exact layout: 1523 of
// them are the most that fit.
inline constexpr int kMapMaxEntries = 1523;
// The deepest level of the map that is drawn; answers below it are left out.
inline constexpr int kMapMaxDepth = 65;
inline constexpr size_t kMapNameLength = 26;

struct __attribute__((packed)) MessageMapEntry {
    char name[kMapNameLength + 1];  // author name, cut and terminated
    uint32_t messageId;
    uint32_t parentId;  // an entry of the table, or 0 for a root
    uint32_t nextSiblingId;
    uint32_t firstChildId;
};
static_assert(sizeof(MessageMapEntry) == 43);
static_assert(kMapMaxEntries * sizeof(MessageMapEntry) <= WORK_BUFFER_SIZE);

// The table of one map, with an index so that looking up a message is not a scan.
struct MessageMap {
    MessageMapEntry* entries = nullptr;  // in work buffer 1
    int count = 0;
    std::unordered_map<uint32_t, int> firstWithId;  // message ID to its entry
};

// What drawing one map remembers from level to level.
struct MapDrawing {
    uint16_t depth = 0;
    bool hasNextSibling[kMapMaxDepth + 1] = {};  // per depth: the message drawn there has one
};

uint16_t ConvertForumThread(Engine& engine, const std::string& path, uint16_t flags);
// The same on a file that the driver has opened for its type test, read from its start.
uint16_t ConvertForumThread(Engine& engine, InputFile& in, const std::string& path, uint16_t flags);

// Every message in file order, from the first message record on; the status of the last one.
uint16_t WriteThreadMessages(Engine& engine, InputFile& in, const ForumThreadHeader& thread, uint16_t flags);
// The count line and the tree of the first kMapMaxEntries distinct messages; never an error.
uint16_t WriteMessageMap(Engine& engine, InputFile& in, uint16_t flags);

// The index of the first entry with the message ID, or -1.
int FindMapEntry(const MessageMap& map, uint32_t messageId);
// Draws the entry at index (nothing when it is negative), its answers and its later siblings.
void WriteMapBranch(Engine& engine, const MessageMap& map, MapDrawing& drawing, int index, uint16_t flags);

}  // namespace dravlin::engine
