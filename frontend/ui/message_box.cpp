/*
 * Both overloads end in ShowMessageBox, which gives the answer; the one taking a string id only
 * loads its text and calls the other.
 */
#include "frontend/ui/message_box.h"

#include "frontend/ui/beep.h"
#include "frontend/ui/strings.h"

namespace dravlin::frontend::ui {

int ShowMessage(const Dialog* parent, std::string_view text, MessageIcon icon, MessageButtons buttons,
                MessageTitle title, MessageSound sound) {
    if (sound == MessageSound::Beep) Beep();
    return ShowMessageBox(parent, title == MessageTitle::Attention ? LoadString(kAttentionTitle) : std::string(), text,
                          icon, buttons);
}

// With no sound parameter, it leaves the default in force, so these boxes always beep.
int ShowMessage(const Dialog* parent, int stringId, MessageIcon icon, MessageButtons buttons, MessageTitle title) {
    return ShowMessage(parent, LoadString(stringId), icon, buttons, title);
}

}  // namespace dravlin::frontend::ui
