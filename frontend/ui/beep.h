// The system's beep, as the front end sounds it before a message box and where a rule asks for
// one. Every beep goes through here, so that the beeps sounded can be counted.
//
//   ui::Beep();
#pragma once

namespace dravlin::frontend::ui {

void Beep();
// How many beeps the program has sounded so far.
int BeepsSounded();

// The sound itself. Window system.
void SoundBeep();

}  // namespace dravlin::frontend::ui
