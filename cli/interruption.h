// Ctrl+C and SIGTERM during a run: the run stops after the file in progress, puts what it has
// converted in place, prints its summary and exits with 128 + the signal's number. A second
// signal ends the program at once, as it would without this.
#pragma once

namespace dravlin::cli {

// While one lives, SIGINT and SIGTERM are caught and recorded instead of ending the program; an
// interruption of an earlier run is forgotten.
class InterruptionGuard {
public:
    InterruptionGuard();
    ~InterruptionGuard();
    InterruptionGuard(const InterruptionGuard&) = delete;
    InterruptionGuard& operator=(const InterruptionGuard&) = delete;
};

// The signal that interrupted the run, 0 when none did.
int InterruptingSignal();
inline bool Interrupted() { return InterruptingSignal() != 0; }

}  // namespace dravlin::cli
