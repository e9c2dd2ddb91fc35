// An engine of the tests' own for the start-up and exit: a version, an initialisation result,
// and how often each was called.
#pragma once

#include <cstdint>

#include "frontend/shell/shell_lifecycle.h"

namespace dravlin::frontend {

struct FakeEngine {
    static inline int16_t major = 1;
    static inline int16_t minor = 0;
    static inline uint16_t initResult = 0;
    static inline int inits = 0;
    static inline int exits = 0;

    static void Reset(int16_t newMajor = 1, int16_t newMinor = 0, uint16_t newInitResult = 0) {
        major = newMajor;
        minor = newMinor;
        initResult = newInitResult;
        inits = 0;
        exits = 0;
    }
    static EngineEntryPoints Entry() {
        return {[](int16_t* ma, int16_t* mi) {
                    *ma = major;
                    *mi = minor;
                },
                [] {
                    ++inits;
                    return initResult;
                },
                [] {
                    ++exits;
                    return uint16_t(0);
                }};
    }
};

}  // namespace dravlin::frontend
