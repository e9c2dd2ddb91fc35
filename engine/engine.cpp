/*
 * Allocates and releases the four work buffers of an engine, which exist either all together or
 * not at all. IsReady looks at bodyBuffer alone, so both functions must keep that rule for its
 * answer to hold for the other three.
 */
#include "engine/engine.h"

#include <new>

namespace dravlin::engine {

uint16_t InitEngine(Engine& engine) {
    if (engine.IsReady()) return ENGINE_ALREADY_READY;
    // Zero-filled: no reader relies on it, but a damaged file then never shows stale text of
    // an earlier one.
    engine.bodyBuffer.reset(new (std::nothrow) char[WORK_BUFFER_SIZE]());
    engine.messageHeaderTables.reset(new (std::nothrow) char[WORK_BUFFER_SIZE]());
    engine.emailHeaderTables.reset(new (std::nothrow) char[WORK_BUFFER_SIZE]());
    engine.filterScratch.reset(new (std::nothrow) char[WORK_BUFFER_SIZE]());
    // A partial success is undone completely: a bodyBuffer left behind would make the engine look
    // ready with other buffers null.
    if (!engine.bodyBuffer || !engine.messageHeaderTables || !engine.emailHeaderTables || !engine.filterScratch) {
        engine.bodyBuffer.reset();
        engine.messageHeaderTables.reset();
        engine.emailHeaderTables.reset();
        engine.filterScratch.reset();
        return ENGINE_NO_MEMORY;
    }
    return ENGINE_OK;
}

// Frees the buffers only; output and settings stay, and InitEngine may follow.
uint16_t ExitEngine(Engine& engine) {
    if (!engine.IsReady()) return ENGINE_NOT_READY;
    engine.bodyBuffer.reset();
    engine.messageHeaderTables.reset();
    engine.emailHeaderTables.reset();
    engine.filterScratch.reset();
    return ENGINE_OK;
}

}  // namespace dravlin::engine
