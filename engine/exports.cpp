// The C exports: one engine instance behind the functions of dravlinw.h.
#include "dravlinw.h"
#include "engine/cabinet_lists.h"
#include "engine/driver.h"
#include "engine/engine.h"
#include "engine/parameters.h"

namespace {
dravlin::engine::Engine& TheEngine() {
    static dravlin::engine::Engine engine;
    return engine;
}
}  // namespace

extern "C" {

void DRAVLINVER(int16_t* major, int16_t* minor) {
    if (major != nullptr) *major = dravlin::engine::kVersionMajor;
    if (minor != nullptr) *minor = dravlin::engine::kVersionMinor;
}

uint16_t DRAVLININIT(void) {
    try {
        return dravlin::engine::InitEngine(TheEngine());
    } catch (...) {
        return ENGINE_NO_MEMORY;
    }
}

uint16_t DRAVLINEXIT(void) {
    return dravlin::engine::ExitEngine(TheEngine());
}

uint16_t DRAVLINMAIN(uint16_t flags, int16_t margin, int16_t lineLength, const char* destination,
                     const char* const* sources, DravlinWindow* statusWindow) {
    try {
        return dravlin::engine::ConvertSources(TheEngine(), flags, margin, lineLength, destination, sources,
                                               statusWindow);
    } catch (...) {
        // Only memory exhaustion can throw in here; nothing of the run is kept, and the run answers
        // as one whose destination could not be made (see ENGINE_DEST_ERROR in dravlinw.h).
        TheEngine().output.Discard();
        return ENGINE_DEST_ERROR;
    }
}

// The cabinet lists keep no state of their own and need no initialised engine.
uint16_t DLL_GETMESSAGELIST(const char* folderPath, void* buffer, uint16_t bufferSize) {
    return dravlin::engine::GetMessageList(folderPath, buffer, bufferSize);
}

uint16_t DLL_GETFOLDERLIST(const char* cabinetPath, void* buffer, uint16_t bufferSize) {
    return dravlin::engine::GetFolderList(cabinetPath, buffer, bufferSize);
}

uint16_t DLL_GETMESSAGELISTEX(const char* folderPath, void* buffer, uint32_t bufferSize) {
    return dravlin::engine::GetMessageList(folderPath, buffer, bufferSize);
}

uint16_t DLL_GETFOLDERLISTEX(const char* cabinetPath, void* buffer, uint32_t bufferSize) {
    return dravlin::engine::GetFolderList(cabinetPath, buffer, bufferSize);
}

}  // extern "C"
