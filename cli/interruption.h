// Ctrl+C, SIGTERM and SIGHUP during a run: the run stops after the file in progress, puts what it
// has converted in place, prints its summary and exits with 128 + the signal's number. A second
// one, or any other signal that ends a program, ends it at once, as it would without this, but
// first removes every temporary file that the run holds under a name: no catchable signal leaves
// one behind.
#pragma once

#ifndef _WIN32
#include <signal.h>
#endif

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

// The guard's signals that come from outside: all but SIGPIPE and SIGXFSZ, which the system
// sends to the thread whose write caused them.
#ifndef _WIN32
sigset_t OutsideSignals();
#endif

// While one lives, this thread takes none of OutsideSignals(): they wait until it goes. Threads
// started meanwhile keep them held back for good, so that a signal is taken only by the threads
// that do not start under one, and never in the midst of what one covers there.
class SignalsHeldBack {
public:
    SignalsHeldBack();
    ~SignalsHeldBack();
    SignalsHeldBack(const SignalsHeldBack&) = delete;
    SignalsHeldBack& operator=(const SignalsHeldBack&) = delete;

#ifndef _WIN32
private:
    sigset_t previous_;
#endif
};

// The signal that interrupted the run, 0 when none did.
int InterruptingSignal();
inline bool Interrupted() { return InterruptingSignal() != 0; }

}  // namespace dravlin::cli
