// Cleaning of message bodies: DOS line ends and end-of-file marks, the '@' formatting codes,
// joining the lines of a paragraph, then either the database field form or wrapping.
#pragma once

#include <cstdint>

#include "engine/engine.h"

namespace dravlin::engine {

// Runs the passes on the zero-terminated text (at most 65503 characters, in a buffer of
// WORK_BUFFER_SIZE bytes), using scratch (as large) as room to build each pass in. Returns
// false when the database or wrapping pass stopped at the 65503-character limit; the rest of
// the text is then left as stored. Every pass is linear in the length of the text.
bool FilterBodyText(char* text, char* scratch, uint16_t flags, bool join, uint16_t lineLength);

// The body filter with the engine's line length and scratch room.
bool FilterBody(Engine& engine, char* text, uint16_t flags, bool join);

// Filters the text, then writes one body section: a rule line, an empty line and the text,
// each line after the margin when wrapping.
void WriteBodySection(Engine& engine, char* text, uint16_t flags, bool join);

}  // namespace dravlin::engine
