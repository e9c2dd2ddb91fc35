// The status window of a conversion: SendMessage reduced to a synchronous call of the
// window's procedure.
#pragma once

#include <cstdint>

#include "dravlinw.h"

namespace dravlin::engine {

// Calls the window's procedure and returns its answer; a null window or a window without a
// procedure answers 0.
inline intptr_t SendMessage(DravlinWindow* window, uint16_t message, uint16_t wParam, const char* lParam) {
    if (window == nullptr || window->proc == nullptr) return 0;
    return window->proc(window, message, wParam, lParam);
}

}  // namespace dravlin::engine
