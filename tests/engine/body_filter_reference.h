// The body filter in its literal form: every removal and insertion shifts the rest of the text,
// so it is quadratic. The fast filter must produce exactly its bytes and its result.
#pragma once

#include <cstdint>

namespace dravlin::test {

// Filters the zero-terminated text (at most 65503 characters) in place in its buffer of
// WORK_BUFFER_SIZE bytes. Returns false when the database or wrapping pass stopped at the
// 65503-character limit.
bool ReferenceFilterBody(char* text, uint16_t flags, bool join, uint16_t lineLength);

}  // namespace dravlin::test
