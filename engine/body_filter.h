// Cleaning of message bodies: DOS line ends and end-of-file marks, the '@' formatting codes,
// joining the lines of a paragraph, then either the database field form or wrapping.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/engine.h"

namespace dravlin::engine {

// The cleaning passes, in place on the zero-terminated text (at most 65503 characters): DOS
// characters, '@' codes and, with join, the lines of a paragraph joined. The new length. What
// every output of a body starts from, so the message model holds bodies in this form.
size_t CleanBodyText(char* text, bool join);

// The output form of a cleaned text: under OPT_DATABASE the database field (tabs expanded,
// quotes doubled), under OPT_WRAP the lines wrapped to lineLength - 1 columns, built in scratch
// (WORK_BUFFER_SIZE bytes, zero-terminated); otherwise the cleaned text itself. complete is
// false when the pass stopped at the 65503-character limit; the rest of the text is then left
// as stored. Linear in the length of the text.
std::string_view FormBodyText(std::string_view cleaned, char* scratch, uint16_t flags, uint16_t lineLength,
                              bool& complete);

// Both, with the result back in text (in a buffer of WORK_BUFFER_SIZE bytes); false when the
// output form stopped at the limit.
bool FilterBodyText(char* text, char* scratch, uint16_t flags, bool join, uint16_t lineLength);

// The output form with the engine's line length and scratch room.
std::string_view FormBody(Engine& engine, std::string_view cleaned, uint16_t flags);

// One body section of a cleaned text: a rule line, an empty line and the text in its output
// form, each line after the margin when wrapping.
void WriteBodySection(Engine& engine, std::string_view cleaned, uint16_t flags);

}  // namespace dravlin::engine
