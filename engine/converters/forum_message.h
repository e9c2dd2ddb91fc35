// Forum messages: one message saved from a forum, with its place in the thread.
#pragma once

#include <cstdint>
#include <string>

#include "engine/engine.h"
#include "engine/forum_message_records.h"

namespace dravlin::engine {

uint16_t ConvertForumMessage(Engine& engine, const std::string& path, uint16_t flags);
// The same on a file that the driver has opened for its type test, read from its start.
uint16_t ConvertForumMessage(Engine& engine, InputFile& in, const std::string& path, uint16_t flags);

}  // namespace dravlin::engine
