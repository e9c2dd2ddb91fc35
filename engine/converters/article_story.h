// Display articles and news stories, written from their model: one text each, without
// threading, as a text block or one database row. The two differ only in a story's own header.
#pragma once

#include <cstdint>
#include <string>

#include "engine/engine.h"
#include "engine/message_model.h"

namespace dravlin::engine {

uint16_t WriteSingleTextText(Engine& engine, MessageFile& file, const std::string& path, uint16_t flags);
uint16_t WriteSingleTextRows(Engine& engine, MessageFile& file, const std::string& path, uint16_t flags);

}  // namespace dravlin::engine
