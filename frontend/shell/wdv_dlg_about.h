// The about box: what the program does, its version, the two parts of the work. Modal above the
// main dialog, closed with OK or Escape; it changes nothing.
#pragma once

#include "frontend/ui/dialog.h"

namespace dravlin::frontend {

class WDVDlgAbout : public ui::Dialog {
public:
    explicit WDVDlgAbout(ui::Dialog* parent) : ui::Dialog("DLG_ABOUT", parent) {}
};

}  // namespace dravlin::frontend
