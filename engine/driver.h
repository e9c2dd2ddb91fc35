// The conversion driver behind DRAVLINMAIN: options, destination, pattern expansion, type
// recognition, dispatch to the converters and the status report of every file.
#pragma once

#include <cstdint>
#include <string>

#include "dravlinw.h"
#include "engine/engine.h"

namespace dravlin::engine {

uint16_t RunConversion(Engine& engine, uint16_t flags, int16_t margin, int16_t lineLength, const char* destination,
                       const char* const* sources, DravlinWindow* statusWindow);

// Converts one resolved source path of a known or unknown type; the status of the file.
uint16_t ConvertFile(Engine& engine, const std::string& path, uint16_t flags);

// Whether the file begins with the CIM signature. The engine only reads CIM files: a destination
// that already is one is never opened for writing, so a slip in the destination cannot destroy a
// message.
bool IsCimFile(const std::string& path);

// The 12-character name sent with a status message: the name part of the path, cut or
// padded with blanks.
void MakeStatusText(const char* path, char (&text)[13]);

}  // namespace dravlin::engine
