// The conversion driver behind DRAVLINMAIN: options, destination, pattern expansion, type
// recognition, dispatch to the converters and the status report of every file.
#pragma once

#include <cstdint>
#include <string>

#include "dravlinw.h"
#include "engine/engine.h"
#include "platform/input_file.h"

namespace dravlin::engine {

// What ConvertSources returns when engine.abandon ended the run (never a result of DRAVLINMAIN,
// whose engine has no abandon flag): nothing of the run is kept.
inline constexpr uint16_t kRunAbandoned = 0x100;

uint16_t ConvertSources(Engine& engine, uint16_t flags, int16_t margin, int16_t lineLength, const char* destination,
                        const char* const* sources, DravlinWindow* statusWindow);

// Converts one resolved source path of a known or unknown type; the status of the file.
uint16_t ConvertFile(Engine& engine, const std::string& path, uint16_t flags);
// The same for the file at path that in has opened (or failed to open).
uint16_t ConvertFile(Engine& engine, platform::InputFile& in, const std::string& path, uint16_t flags);

// The engine only reads CIM files: a destination that already is one, a message file (beginning
// with the CIM signature) or a cabinet's key file, is never opened for writing, so a slip in the
// destination cannot destroy a message or a cabinet. What such a file is, as a message names it
// ("a CIM file"); null for every other file.
const char* CimFileKind(const std::string& path);
inline bool IsCimFile(const std::string& path) {
    return CimFileKind(path) != nullptr;
}

// The 12-character name sent with a status message: the name part of the path, cut or
// padded with blanks.
void MakeStatusText(const char* path, char (&text)[13]);

}  // namespace dravlin::engine
