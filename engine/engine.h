// All state of the conversion engine. The C exports use one static instance; the command
// line and the tests may create their own, so independent conversions can run side by side.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "dravlinw.h"
#include "platform/text_stream.h"

namespace dravlin::engine {

struct Engine {
    // The work buffers of WORK_BUFFER_SIZE bytes each, null while the engine is not initialised.
    // The body being read, or the table of a message map.
    std::unique_ptr<char[]> bodyBuffer;
    // The recipient tables of an e-mail's message header.
    std::unique_ptr<char[]> messageHeaderTables;
    // The copy lists and contents items of an e-mail's e-mail header.
    std::unique_ptr<char[]> emailHeaderTables;
    // Room in which the body filter builds its output form, so that it runs in linear time.
    std::unique_ptr<char[]> filterScratch;

    platform::DosTextWriter output;
    DravlinWindow* statusWindow = nullptr;
    std::string margin;        // MarginString: 0 to 20 blanks
    uint16_t lineLength = 80;  // 65..255
    char statusText[13] = {};  // the name sent with the last status message
    // Read after each file when set: once it holds true, the run ends there and keeps nothing of
    // its output (a command that runs many engines ends them all when one cannot write).
    const std::atomic<bool>* abandon = nullptr;
    // Set by a caller whose sources are files that a file search found: each is the one file it
    // names as it stands, and is not searched for again (the open that reads it finds it).
    bool sourcesFound = false;

    bool IsReady() const { return bodyBuffer != nullptr; }
};

// DRAVLININIT and DRAVLINEXIT on one engine.
uint16_t InitEngine(Engine& engine);
uint16_t ExitEngine(Engine& engine);

}  // namespace dravlin::engine
