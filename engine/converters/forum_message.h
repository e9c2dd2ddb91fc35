// Forum messages, written from their model: one message saved from a forum, with its place in
// the thread, as a text block or one database row.
#pragma once

#include <cstdint>
#include <string>

#include "engine/engine.h"
#include "engine/message_model.h"

namespace dravlin::engine {

uint16_t WriteForumMessageText(Engine& engine, MessageFile& file, const std::string& path, uint16_t flags);
uint16_t WriteForumMessageRows(Engine& engine, MessageFile& file, const std::string& path, uint16_t flags);

}  // namespace dravlin::engine
