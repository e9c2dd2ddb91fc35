#include "engine/engine.h"

#include <new>

namespace dravlin::engine {

uint16_t InitEngine(Engine& engine) {
    if (engine.IsReady()) return ENGINE_ALREADY_READY;
    // Zero-filled: no reader relies on it, but a damaged file then never shows stale text of
    // an earlier one.
    engine.buffer1.reset(new (std::nothrow) char[WORK_BUFFER_SIZE]());
    engine.buffer2.reset(new (std::nothrow) char[WORK_BUFFER_SIZE]());
    engine.buffer3.reset(new (std::nothrow) char[WORK_BUFFER_SIZE]());
    engine.filterScratch.reset(new (std::nothrow) char[WORK_BUFFER_SIZE]());
    if (!engine.buffer1 || !engine.buffer2 || !engine.buffer3 || !engine.filterScratch) {
        engine.buffer1.reset();
        engine.buffer2.reset();
        engine.buffer3.reset();
        engine.filterScratch.reset();
        return ENGINE_NO_MEMORY;
    }
    return ENGINE_OK;
}

uint16_t ExitEngine(Engine& engine) {
    if (!engine.IsReady()) return ENGINE_NOT_READY;
    engine.buffer1.reset();
    engine.buffer2.reset();
    engine.buffer3.reset();
    engine.filterScratch.reset();
    return ENGINE_OK;
}

}  // namespace dravlin::engine
