// Ctrl+C, SIGTERM and SIGHUP during a run: the run stops after the file in progress, puts what it
// has converted in place, prints its summary and exits with 128 + the signal's number. A second
// one, or any other signal that ends a program, ends it at once, as it would without this, but
// first removes every temporary file that the run holds under a name: no catchable signal leaves
// one behind.
#pragma once

namespace dravlin::cli {

// While one lives, SIGINT, SIGTERM and SIGHUP are caught and recorded instead of ending the
// program; an interruption of an earlier run is forgotten. Signals that were ignored when the
// program started stay ignored.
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
