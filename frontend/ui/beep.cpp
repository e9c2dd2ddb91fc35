#include "frontend/ui/beep.h"

namespace dravlin::frontend::ui {
namespace {

int beeps = 0;  // the front end's one thread sounds them

}  // namespace

void Beep() {
    ++beeps;
    SoundBeep();
}

int BeepsSounded() {
    return beeps;
}

}  // namespace dravlin::frontend::ui
