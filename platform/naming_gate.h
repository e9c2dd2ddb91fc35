// The moments in which a thread gives a file of the run its name while the name is pending (see
// temporary_files.h). A signal that ends the program removes the pending names' files while the
// other threads go on; without this, a file named just after that walk would stay. The signal
// closes the gate first: it waits for the names being given on other threads, whose files its
// walk then removes, and no name is given after.
#pragma once

#include <signal.h>

namespace dravlin::platform {

// Held by a thread from before it makes a file under a name until the name is pending.
class NamingPass {
public:
    NamingPass();
    ~NamingPass();
    NamingPass(const NamingPass&) = delete;
    NamingPass& operator=(const NamingPass&) = delete;

    // False once the program is ending: the file must not be made.
    bool Open() const { return open_; }

private:
    bool open_;
    bool holding_ = false;
    sigset_t previous_;
};

// While one lives, every pass that this thread takes holds these signals back, for a thread
// that takes them itself (the others hold them back for good): such a signal comes before the
// file is made or once its name is pending, and never waits for the thread it interrupts. Two
// system calls a file, so only where they are needed.
class SignalsHeldDuringPasses {
public:
    explicit SignalsHeldDuringPasses(const sigset_t& signals);
    ~SignalsHeldDuringPasses();
    SignalsHeldDuringPasses(const SignalsHeldDuringPasses&) = delete;
    SignalsHeldDuringPasses& operator=(const SignalsHeldDuringPasses&) = delete;

private:
    const sigset_t* previous_;
};

// Closes the gate and waits, for a second at most, until no thread holds a pass. Only
// async-signal-safe calls: made from a signal handler before RemovePendingFiles.
void CloseNamingGate() noexcept;

}  // namespace dravlin::platform
