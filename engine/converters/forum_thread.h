// Forum thread files, written from their model one message at a time: a whole discussion
// retrieved from a forum, message by message, as a drawn map of who answered whom, or as one
// database row per distinct message.
#pragma once

#include <cstdint>
#include <string>

#include "engine/engine.h"
#include "engine/message_model.h"

namespace dravlin::engine {

uint16_t WriteForumThreadText(Engine& engine, MessageFile& file, const std::string& path, uint16_t flags);
uint16_t WriteForumThreadRows(Engine& engine, MessageFile& file, const std::string& path, uint16_t flags);

}  // namespace dravlin::engine
