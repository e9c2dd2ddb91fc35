// E-mail files of the filing cabinet, written from their model: the text block with the short
// or the maximum header and the body of each contents item, or one database row per recipient.
#pragma once

#include <cstdint>
#include <string>

#include "engine/engine.h"
#include "engine/message_model.h"

namespace dravlin::engine {

uint16_t WriteEMailText(Engine& engine, MessageFile& file, const std::string& path, uint16_t flags);
uint16_t WriteEMailRows(Engine& engine, MessageFile& file, const std::string& path, uint16_t flags);

}  // namespace dravlin::engine
