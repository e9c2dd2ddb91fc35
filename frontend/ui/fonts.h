// Fonts as the dialogs ask for them; the window system's backend gives the host's face.
#pragma once

namespace dravlin::frontend::ui {

struct Font {
    enum class Face {
        Dialog,      // the dialog's own face ("MS Sans Serif": the host's sans-serif)
        FixedPitch,  // the host's fixed-pitch face ("Fixedsys")
    };
    Face face = Face::Dialog;
    int points = 0;  // 0: the size of the dialog's font
    bool bold = false;
};

}  // namespace dravlin::frontend::ui
