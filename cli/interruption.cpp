#include "cli/interruption.h"

#include <signal.h>

#include <atomic>
#include <cerrno>
#include <iterator>

#include "cli/status_log.h"
#include "platform/naming_gate.h"
#include "platform/temporary_files.h"

namespace dravlin::cli {
namespace {

std::atomic<int> interruptingSignal{0};
static_assert(std::atomic<int>::is_always_lock_free);  // set from a signal handler

// The first of these stops the run after the file in progress; every later one ends the program.
constexpr int kInterrupting[] = {SIGINT, SIGTERM, SIGHUP};
// These end the program at once, as they would without the guard.
constexpr int kEnding[] = {SIGQUIT, SIGPIPE, SIGALRM, SIGUSR1, SIGUSR2, SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF};

struct Previous {
    int signal;
    struct sigaction action;
};
Previous previous[std::size(kInterrupting) + std::size(kEnding)];

bool IsInterrupting(int signal) {
    for (const int interrupting : kInterrupting) {
        if (signal == interrupting) return true;
    }
    return false;
}

// Runs with every signal of the guard held back. A signal that ends the program first removes
// the temporary files that the run holds under a name, once no other thread is naming one, so
// that none is left behind, and writes the status lines held back; then it ends the program as
// it would have, with the default action once the handler returns.
void OnSignal(int signal) {
    // The code that the signal interrupted may be about to read errno (a read or write that
    // failed just before): the handler's own calls leave it as it was.
    struct KeptErrno {
        int value = errno;
        ~KeptErrno() { errno = value; }
    } kept;
    int none = 0;
    if (IsInterrupting(signal) && interruptingSignal.compare_exchange_strong(none, signal)) return;
    // Moving a user's files and swapping an archive in are finished first.
    if (platform::HoldBackEnding(signal)) return;
    platform::CloseNamingGate();
    platform::RemovePendingFiles();
    WriteHeldStatusLines();
    struct sigaction byDefault {};
    byDefault.sa_handler = SIG_DFL;
    sigemptyset(&byDefault.sa_mask);
    sigaction(signal, &byDefault, nullptr);
    raise(signal);
}

}  // namespace

InterruptionGuard::InterruptionGuard() {
    interruptingSignal.store(0);  // each run starts uninterrupted
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    for (const int signal : kInterrupting) sigaddset(&action.sa_mask, signal);
    for (const int signal : kEnding) sigaddset(&action.sa_mask, signal);
    // SA_RESTART: the engine's reads and writes go on.
    action.sa_flags = SA_RESTART;
    size_t i = 0;
    auto install = [&](int signal) {
        Previous& kept = previous[i++];
        kept.signal = signal;
        sigaction(signal, nullptr, &kept.action);
        // A signal ignored when the program started (nohup, a background job) stays ignored.
        if (kept.action.sa_handler != SIG_IGN) sigaction(signal, &action, nullptr);
    };
    for (const int signal : kInterrupting) install(signal);
    for (const int signal : kEnding) install(signal);
}

InterruptionGuard::~InterruptionGuard() {
    for (const Previous& kept : previous) sigaction(kept.signal, &kept.action, nullptr);
}

sigset_t OutsideSignals() {
    sigset_t outside;
    sigemptyset(&outside);
    for (const int signal : kInterrupting) sigaddset(&outside, signal);
    for (const int signal : kEnding) {
        if (signal != SIGPIPE && signal != SIGXFSZ) sigaddset(&outside, signal);
    }
    return outside;
}

SignalsHeldBack::SignalsHeldBack() {
    const sigset_t held = OutsideSignals();
    pthread_sigmask(SIG_BLOCK, &held, &previous_);
}

SignalsHeldBack::~SignalsHeldBack() {
    pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
}

int InterruptingSignal() {
    return interruptingSignal.load(std::memory_order_relaxed);
}

}  // namespace dravlin::cli
