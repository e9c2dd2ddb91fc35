// The five message file types of a CIM filing cabinet, each once: its type byte, its names and
// the functions that read it into the message model and write the model as text and as database
// rows. The driver, the cabinet lists, the command line's labels and the mail export ask this
// table; nothing else knows which types exist, so a sixth type is one row and one module.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "dravlinw.h"
#include "engine/converters/article_story.h"
#include "engine/converters/email.h"
#include "engine/converters/forum_message.h"
#include "engine/converters/forum_thread.h"
#include "engine/engine.h"
#include "engine/message_model.h"

namespace dravlin::engine {

struct FileTypeInfo {
    uint8_t typeByte;        // the FileType at offset 9 of the file
    const char* extension;   // of the file's name in a cabinet folder, lower case
    const char* shortLabel;  // a column of a listing: "Forum msg"
    const char* longLabel;   // the Type column of a database row: "Forum message"
    const char* typeLine;    // the Type line of a text block: "Forum message file"
    // The Type text of the cabinet's message list; null: the service name of the common header.
    const char* listTypeText;
    // The owner in the cabinet's message list is the service, where the file names one, rather
    // than the creator: an article is the service's, not that of whoever saved it.
    bool serviceOwns;

    // File -> message model: the records up to the first body; STATUS_OK or STATUS_HEADER_ERROR.
    uint16_t (*read)(MessageFile& file);
    // Model -> the text block of the file; the status of the file.
    uint16_t (*writeText)(Engine& engine, MessageFile& file, const std::string& path, uint16_t flags);
    // Model -> the database rows of the file; the status of the file.
    uint16_t (*writeRows)(Engine& engine, MessageFile& file, const std::string& path, uint16_t flags);
};

inline constexpr std::array<FileTypeInfo, 5> kFileTypes = {{
    {FILE_TYPE_EMAIL, "plx", "E-Mail", "E-Mail", "E-Mail message file", "E-Mail", false, ReadEMailModel, WriteEMailText,
     WriteEMailRows},
    {FILE_TYPE_FORUM_MESSAGE, "msg", "Forum msg", "Forum message", "Forum message file", nullptr, false,
     ReadForumMessageModel, WriteForumMessageText, WriteForumMessageRows},
    {FILE_TYPE_FORUM_THREAD, "thd", "Forum thrd", "Forum thread", "Forum thread file", nullptr, false,
     ReadForumThreadModel, WriteForumThreadText, WriteForumThreadRows},
    {FILE_TYPE_DISPLAY_ARTICLE, "art", "Display art.", "Display article", "Display article file", nullptr, true,
     ReadDisplayArticleModel, WriteSingleTextText, WriteSingleTextRows},
    {FILE_TYPE_NEWS_STORY, "nws", "News story", "News story", "News story file", "ENS Story", false, ReadNewsStoryModel,
     WriteSingleTextText, WriteSingleTextRows},
}};

// The entry of a type byte (or of a list record's 16-bit type); null for every value that names
// no message type.
constexpr const FileTypeInfo* FindFileType(unsigned typeByte) {
    for (const FileTypeInfo& type : kFileTypes) {
        if (type.typeByte == typeByte) return &type;
    }
    return nullptr;
}

}  // namespace dravlin::engine
