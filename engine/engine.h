// All state of the conversion engine. The C exports use one static instance; the command
// line and the tests may create their own, so independent conversions can run side by side.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "dravlinw.h"
#include "engine/cim_records.h"
#include "platform/text_stream.h"

namespace dravlin::engine {

struct Engine {
    // The three work buffers of WORK_BUFFER_SIZE bytes, null while the engine is not
    // initialised. 1: a message body or the message map; 2 and 3: e-mail recipient and
    // contents tables.
    std::unique_ptr<char[]> buffer1;
    std::unique_ptr<char[]> buffer2;
    std::unique_ptr<char[]> buffer3;
    // Room in which the body filter builds each pass, so that it runs in linear time.
    std::unique_ptr<char[]> filterScratch;

    platform::DosTextWriter output;
    DravlinWindow* statusWindow = nullptr;
    std::string margin;          // MarginString: 0 to 20 blanks
    uint16_t lineLength = 80;    // 65..255
    CommonHeader commonHeader;   // of the file being converted
    char statusText[13] = {};    // the name sent with the last status message
    // Read after each file when set: once it holds true, the run ends there and keeps nothing of
    // its output (a command that runs many engines ends them all when one cannot write).
    const std::atomic<bool>* abandon = nullptr;

    bool IsReady() const { return buffer1 != nullptr; }
};

// DRAVLININIT and DRAVLINEXIT on one engine.
uint16_t InitEngine(Engine& engine);
uint16_t ExitEngine(Engine& engine);

}  // namespace dravlin::engine
