#include "platform/naming_gate.h"

#include <pthread.h>
#include <time.h>

#include <atomic>

namespace dravlin::platform {
namespace {

std::atomic<bool> closed{false};
std::atomic<int> passes{0};
static_assert(std::atomic<bool>::is_always_lock_free && std::atomic<int>::is_always_lock_free);
thread_local const sigset_t* heldDuringPasses = nullptr;

long long NowNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

}  // namespace

// Sequentially consistent on both sides: a pass taken before the gate closes is seen by the
// closing signal, or the pass sees the gate closed.
NamingPass::NamingPass() {
    if (heldDuringPasses != nullptr) holding_ = pthread_sigmask(SIG_BLOCK, heldDuringPasses, &previous_) == 0;
    passes.fetch_add(1);
    open_ = !closed.load();
}

NamingPass::~NamingPass() {
    passes.fetch_sub(1);
    if (holding_) pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
}

SignalsHeldDuringPasses::SignalsHeldDuringPasses(const sigset_t& signals) : previous_(heldDuringPasses) {
    heldDuringPasses = &signals;
}

SignalsHeldDuringPasses::~SignalsHeldDuringPasses() {
    heldDuringPasses = previous_;
}

void CloseNamingGate() noexcept {
    closed.store(true);
    // A thread that waits on a stalled file system must not keep the program from ending.
    const long long until = NowNanoseconds() + 1000000000LL;
    while (passes.load() > 0 && NowNanoseconds() < until) {
    }
}

}  // namespace dravlin::platform
