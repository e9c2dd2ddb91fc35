// Ctrl+C and Ctrl+Break on Windows: the C library turns the console's control events into
// SIGINT and SIGBREAK, and resets a handler to the default once it has run, so a second one
// ends the program as it would without this.
#include <atomic>
#include <csignal>

#include "cli/interruption.h"

namespace dravlin::cli {
namespace {

std::atomic<int> interruptingSignal{0};
static_assert(std::atomic<int>::is_always_lock_free);  // set from the console's control thread

using Handler = void (*)(int);
Handler previousInt = SIG_DFL, previousTerm = SIG_DFL, previousBreak = SIG_DFL;

// Ctrl+Break counts as an interruption like Ctrl+C, and reports SIGINT's number.
void Record(int signal) {
    interruptingSignal.store(signal == SIGBREAK ? SIGINT : signal);
}

}  // namespace

InterruptionGuard::InterruptionGuard() {
    interruptingSignal.store(0);  // each run starts uninterrupted
    previousInt = std::signal(SIGINT, Record);
    previousTerm = std::signal(SIGTERM, Record);
    previousBreak = std::signal(SIGBREAK, Record);
}

InterruptionGuard::~InterruptionGuard() {
    std::signal(SIGINT, previousInt);
    std::signal(SIGTERM, previousTerm);
    std::signal(SIGBREAK, previousBreak);
}

// A second Ctrl+C ends the program by the default action, which removes nothing: there is no
// moment to hold it back from.
SignalsHeldBack::SignalsHeldBack() = default;
SignalsHeldBack::~SignalsHeldBack() = default;

int InterruptingSignal() {
    return interruptingSignal.load(std::memory_order_relaxed);
}

}  // namespace dravlin::cli
