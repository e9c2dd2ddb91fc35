#include "cli/interruption.h"

#include <signal.h>

#include <atomic>

namespace dravlin::cli {
namespace {

std::atomic<int> interruptingSignal{0};
static_assert(std::atomic<int>::is_always_lock_free);  // set from a signal handler

struct sigaction previousInt {}, previousTerm {};

void Record(int signal) { interruptingSignal.store(signal); }

}  // namespace

InterruptionGuard::InterruptionGuard() {
    interruptingSignal.store(0);  // each run starts uninterrupted
    struct sigaction action {};
    action.sa_handler = Record;
    sigemptyset(&action.sa_mask);
    // SA_RESTART: the engine's reads and writes go on; SA_RESETHAND: a second signal ends the program.
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    sigaction(SIGINT, &action, &previousInt);
    sigaction(SIGTERM, &action, &previousTerm);
}

InterruptionGuard::~InterruptionGuard() {
    sigaction(SIGINT, &previousInt, nullptr);
    sigaction(SIGTERM, &previousTerm, nullptr);
}

int InterruptingSignal() { return interruptingSignal.load(std::memory_order_relaxed); }

}  // namespace dravlin::cli
