// The text of a converted file prepared for the viewer's text control: every line end as CR LF.
#pragma once

#include <cstddef>

#include "frontend/shell/wdv_buffer.h"

namespace dravlin::frontend {

// Expanding stops as soon as this many bytes or more have been written: the most that the
// viewer's text control takes.
inline constexpr size_t kExpandedTextLimit = 32766;

// Copies the source's text into the destination with every CR and every LF written as the pair
// CR LF (so a pair CR LF becomes two pairs); stops at the source's terminator or once
// kExpandedTextLimit bytes or more are written. A destination of kExpandedTextBufferSize bytes
// takes every result; a smaller one takes what fits. The result is always terminated. Returns the
// number of bytes written.
size_t ExpandLineEnds(const WDVBuffer& source, WDVBuffer& destination);

}  // namespace dravlin::frontend
