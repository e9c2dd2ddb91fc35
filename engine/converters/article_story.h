// Display articles and news stories: one text each, without threading.
#pragma once

#include <cstdint>
#include <string>

#include "engine/engine.h"

namespace dravlin::engine {

uint16_t ConvertDisplayArticle(Engine& engine, const std::string& path, uint16_t flags);
uint16_t ConvertNewsStory(Engine& engine, const std::string& path, uint16_t flags);
// Both on a file that the driver has opened for its type test, read from its start.
uint16_t ConvertDisplayArticle(Engine& engine, InputFile& in, const std::string& path, uint16_t flags);
uint16_t ConvertNewsStory(Engine& engine, InputFile& in, const std::string& path, uint16_t flags);

}  // namespace dravlin::engine
