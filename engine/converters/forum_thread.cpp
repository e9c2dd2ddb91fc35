#include "engine/converters/forum_thread.h"

#include <cstring>
#include <new>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "dravlinw.h"
#include "engine/body_filter.h"
#include "engine/line_buffer.h"
#include "engine/line_writers.h"

namespace dravlin::engine {
namespace {

// The built-in viewer only shows the start of a long thread.
constexpr uint64_t kViewerOutputLimit = 32768;

void WriteThreadHeaderBlock(Engine& engine, const ForumThreadHeader& thread) {
    WriteHeadingLine(engine, "Forum Thread Header info:");
    WriteSectionLine(engine, thread.sectionName.text, thread.sectionId);
    WriteLabelLine(engine, "Service Name       = ", thread.serviceName.text);
    WriteLabelLine(engine, "Forum Name         = ", thread.forumName.text);
    WriteIdLine(engine, "Thread ID          = ", thread.threadId);
    WriteNumberLine(engine, "Number of Messages = ", thread.messageCount);
    WriteLabelLine(engine, "Subject            = ", thread.subject.text);
    WriteHexLine(engine, "High Water Mark    = ", thread.highWaterMark, 8);
}

void WriteShortThreadHeader(Engine& engine, const ForumThreadModel& model) {
    const ForumThreadHeader& thread = model.thread;
    const CommonHeader& header = model.common;
    engine.output.Write("\n");
    WriteLabelLine(engine, "Forum      : ", thread.forumName.text);
    WriteLabelLine(engine, "Section    : ", thread.sectionName.text);
    WriteLabelLine(engine, "Subject    : ", thread.subject.text);
    engine.output.Write("\n");
    // CIM stores a thread's two dates the other way round from its other files.
    WriteDateLine(engine, "Created    : ", header.receiptDate, "\n");
    WriteDateLine(engine, "Last update: ", header.creationDate, "\n");
}

// "==== Message  12 ==== subject ====...", filled to the line length.
void WriteMessageHeading(Engine& engine, unsigned number, const char* subject, uint16_t flags) {
    // The rule characters the heading is drawn with, as many as the longest fill of a line.
    static const std::string kAnsiFill(254, '=');
    static const std::string kOemFill(254, '\xCD');
    const std::string& fill = (flags & OPT_ANSI) ? kAnsiFill : kOemFill;
    const std::string_view rule(fill.data(), 4);
    const std::string_view shownSubject(subject, strnlen(subject, 40));
    LineBuffer line(engine.output);  // "\n%s%s\n" of "==== Message %3u ==== %.40s " filled
    line.Text("\n").Text(engine.margin);
    const size_t start = line.Written();
    line.Text(rule).Text(" Message ").RightAligned(number, 3).Text(" ").Text(rule);
    line.Text(" ").Text(shownSubject).Text(" ");
    const size_t written = line.Written() - start;
    const size_t width = engine.lineLength - 1u;
    if (written < width) line.Text(std::string_view(fill).substr(0, width - written));
    line.Text("\n");
}

void WriteMessageHeaderBlock(Engine& engine, const ForumThreadMessageHeader& message) {
    WriteHeadingLine(engine, "Forum Thread Message Header info:");
    WriteIdLine(engine, "This Message ID    = ", message.messageId);
    WriteIdLine(engine, "Parent ID          = ", message.parentId);
    WriteIdLine(engine, "Next Sibling ID    = ", message.nextSiblingId);
    WriteIdLine(engine, "First Child ID     = ", message.firstChildId);
    WriteNumberLine(engine, "Number of Replies  = ", message.replies);
    WriteDateLine(engine, "Creation Date      = ", message.creationDate, "\n");
    WriteDateLine(engine, "Receipt  Date      = ", message.receiptDate, "\n");
    WriteLabelLine(engine, "Author Name        = ", message.authorName.text);
    WriteLabelLine(engine, "Author Address     = ", message.authorAddress.text);
    WriteLabelLine(engine, "Recipient Name     = ", message.recipientName.text);
    WriteLabelLine(engine, "Recipient Address  = ", message.recipientAddress.text);
    WriteHexLine(engine, "Flags              = ", message.flags, 2);
    WriteNumberLine(engine, "Message Size       = ", message.messageSize);
}

void WriteShortMessageHeader(Engine& engine, const ForumThreadMessageHeader& message) {
    engine.output.Write("\n");
    WriteColumnLine(engine, "To", message.recipientName.text, message.recipientAddress.text);
    WriteColumnLine(engine, "From", message.authorName.text, message.authorAddress.text);
    WriteDateLine(engine, "Created    : ", message.creationDate, "      ");
    if (message.replies == 0) {
        engine.output.Write("\n");
    } else if (message.replies == 1) {
        engine.output.Write("1 reply\n");
    } else {
        LineBuffer(engine.output).Decimal(message.replies).Text(" replies\n");  // "%d replies\n"
    }
}

// The message map's table fills the body buffer with entries of this exact layout: 1523 of
// them are the most that fit.
constexpr int kMapMaxEntries = 1523;
// The deepest level of the map that is drawn; answers below it are left out.
constexpr int kMapMaxDepth = 65;
constexpr size_t kMapNameLength = 26;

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
    MessageMapEntry* entries = nullptr;  // in the body buffer
    int count = 0;
    std::unordered_map<uint32_t, int> firstWithId;  // message ID to its entry
};

// What drawing one map remembers from level to level.
struct MapDrawing {
    uint16_t depth = 0;
    bool hasNextSibling[kMapMaxDepth + 1] = {};  // per depth: the message drawn there has one
};

// The index of the first entry with the message ID, or -1.
int FindMapEntry(const MessageMap& map, uint32_t messageId) {
    const auto found = map.firstWithId.find(messageId);
    return found == map.firstWithId.end() ? -1 : found->second;
}

// Reads the first kMapMaxEntries distinct messages into the table, stepping over the bodies.
void BuildMessageMap(MessageMap& map, MessageFile& file) {
    ForumThreadMessageHeader message;
    while (map.count < kMapMaxEntries && ReadThreadMessageHeader(file, message)) {
        const int known = FindMapEntry(map, message.messageId);
        if (known >= 0) {
            // A message retrieved twice keeps its first entry; a later copy may still say
            // which message it answers.
            if (map.entries[known].parentId == 0) map.entries[known].parentId = message.parentId;
        } else {
            MessageMapEntry* entry = new (map.entries + map.count) MessageMapEntry{};
            const size_t length = strnlen(message.authorName.text, kMapNameLength);
            std::memcpy(entry->name, message.authorName.text, length);  // the rest stays zero
            entry->messageId = message.messageId;
            entry->parentId = message.parentId;
            map.firstWithId.emplace(message.messageId, map.count);
            ++map.count;
        }
        if (!SkipThreadBody(file, message)) break;
    }
}

// Answers to messages that are not in the file become roots; then each entry learns its
// first answer and the next answer to the same message, both in table order. Repairing all
// entries first links them as repairing each just before its own links would: a repaired
// entry only ever becomes a root, and roots count as answers only of an entry with ID 0,
// which is drawn only when it is a root itself and so finds its first root at or before it.
void LinkMessageMap(MessageMap& map) {
    MessageMapEntry* entries = map.entries;
    for (int i = 0; i < map.count; ++i) {
        if (entries[i].parentId != 0 && FindMapEntry(map, entries[i].parentId) < 0) entries[i].parentId = 0;
    }

    std::unordered_map<uint32_t, uint32_t> firstChildOf;  // parent ID to the ID of its first answer
    std::unordered_map<uint32_t, int> lastChildOf;        // parent ID to its latest answer seen so far
    for (int i = 0; i < map.count; ++i) {
        const uint32_t id = entries[i].messageId;
        const uint32_t parent = entries[i].parentId;
        entries[i].nextSiblingId = 0;
        firstChildOf.try_emplace(parent, id);
        if (parent == 0) continue;  // roots have no siblings
        const auto [last, first] = lastChildOf.try_emplace(parent, i);
        if (!first) {
            entries[last->second].nextSiblingId = id;
            last->second = i;
        }
    }
    for (int i = 0; i < map.count; ++i) {
        // The lookup takes its key by reference, and a packed entry's field is not aligned for one.
        const uint32_t id = entries[i].messageId;
        const auto child = firstChildOf.find(id);
        entries[i].firstChildId = child == firstChildOf.end() ? 0 : child->second;
    }
}

// Draws the entry at index (nothing when it is negative), its answers and its later siblings.
void WriteMapBranch(Engine& engine, const MessageMap& map, MapDrawing& drawing, int index, uint16_t flags) {
    if (index < 0) return;
    const bool ansi = (flags & OPT_ANSI) != 0;
    const int depth = ++drawing.depth;
    std::string line;
    while (index >= 0) {
        const MessageMapEntry& entry = map.entries[index];
        const bool hasNextSibling = entry.nextSiblingId != 0;
        drawing.hasNextSibling[depth] = hasNextSibling;

        line = engine.margin;
        for (int level = 2; level < depth; ++level) {
            line += drawing.hasNextSibling[level] ? (ansi ? '|' : '\xB3') : ' ';
        }
        if (depth >= 2) line += ansi ? '+' : (hasNextSibling ? '\xC3' : '\xC0');
        line += entry.name;
        line += '\n';
        engine.output.Write(line);

        if (entry.firstChildId != 0 && depth < kMapMaxDepth) {
            WriteMapBranch(engine, map, drawing, FindMapEntry(map, entry.firstChildId), flags);
        }
        index = hasNextSibling ? FindMapEntry(map, entry.nextSiblingId) : -1;
    }
    --drawing.depth;
}

// Every message in file order; the status of the last one.
uint16_t WriteThreadMessages(Engine& engine, MessageFile& file, const ForumThreadHeader& thread, uint16_t flags) {
    unsigned number = 1;
    uint16_t status = STATUS_OK;
    ThreadMessage message;
    while (ReadThreadMessage(file, message)) {
        if (flags & OPT_HEADER) {
            WriteMessageHeading(engine, number++, thread.subject.text, flags);
            if (flags & OPT_MAXHEADER) {
                WriteMessageHeaderBlock(engine, message.header);
            } else {
                WriteShortMessageHeader(engine, message.header);
            }
        }
        status = message.body.Status();
        if (status == STATUS_OK && (flags & OPT_MESSAGE)) WriteBodySection(engine, message.body.Text(), flags);
        if ((flags & OPT_VIEWER) && engine.output.Length() >= kViewerOutputLimit) break;
    }
    return status;
}

// The count line and the tree of the first kMapMaxEntries distinct messages; never an error.
uint16_t WriteMessageMap(Engine& engine, MessageFile& file, uint16_t flags) {
    MessageMap map;
    map.entries = reinterpret_cast<MessageMapEntry*>(engine.bodyBuffer.get());
    BuildMessageMap(map, file);
    LinkMessageMap(map);

    engine.output.Printf("\n%s%d messages in map\n\n", engine.margin.c_str(), map.count);
    MapDrawing drawing;
    for (int i = 0; i < map.count; ++i) {
        if (map.entries[i].parentId == 0) WriteMapBranch(engine, map, drawing, i, flags);
    }
    return STATUS_OK;
}

}  // namespace

uint16_t WriteForumThreadText(Engine& engine, MessageFile& file, const std::string& path, uint16_t flags) {
    const auto& model = std::get<ForumThreadModel>(file.records);
    WriteTextBlockStart(engine, flags, path.c_str(), FILE_TYPE_FORUM_THREAD);
    if ((flags & OPT_HEADER) && (flags & OPT_MAXHEADER)) {
        WriteCommonHeaderBlock(engine, model.common, "Common Header info:");
        WriteThreadHeaderBlock(engine, model.thread);
    } else if (flags & OPT_HEADER) {
        WriteShortThreadHeader(engine, model);
    }
    const uint16_t status = (flags & OPT_MSGMAP) ? WriteMessageMap(engine, file, flags)
                                                 : WriteThreadMessages(engine, file, model.thread, flags);
    WriteTextBlockEnd(engine, flags);
    return status;
}

// One row per distinct message, up to the first body that cannot be read.
uint16_t WriteForumThreadRows(Engine& engine, MessageFile& file, const std::string& path, uint16_t flags) {
    const auto& model = std::get<ForumThreadModel>(file.records);
    const ForumThreadHeader& thread = model.thread;
    // A thread may hold any number of messages; each distinct one is exported once.
    std::unordered_set<uint32_t> exported;
    uint16_t status = STATUS_OK;
    ThreadMessage message;
    while (status == STATUS_OK && ReadThreadMessage(file, message)) {
        status = message.body.Status();
        if (status != STATUS_OK) break;
        if (!exported.insert(message.header.messageId).second) continue;
        CsvRow row;
        row.file = path.c_str();
        row.type = TypeName(FILE_TYPE_FORUM_THREAD);
        row.forum = thread.forumName.text;
        row.section = thread.sectionName.text;
        row.withIds = true;
        row.messageId = message.header.messageId;
        row.parentId = message.header.parentId;
        row.subject = thread.subject.text;
        row.to = message.header.recipientName.text;
        row.toId = message.header.recipientAddress.text;
        row.from = message.header.authorName.text;
        row.fromId = message.header.authorAddress.text;
        row.created = message.header.creationDate;
        row.body = FormBody(engine, message.body.Text(), flags);
        WriteCsvRow(engine, row);
    }
    return status;
}

}  // namespace dravlin::engine
