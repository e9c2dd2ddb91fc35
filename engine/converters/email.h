// E-mail files of the filing cabinet: a message header with the primary recipients, an
// e-mail header with the copy lists and the contents items, then the texts of the items.
#pragma once

#include <cstdint>
#include <string>

#include "engine/engine.h"

namespace dravlin::engine {

uint16_t ConvertEMail(Engine& engine, const std::string& path, uint16_t flags);
// The same on a file that the driver has opened for its type test, read from its start.
uint16_t ConvertEMail(Engine& engine, InputFile& in, const std::string& path, uint16_t flags);

}  // namespace dravlin::engine
