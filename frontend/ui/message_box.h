// Message boxes as the whole front end shows them: the standard beep first (none, where a dialog
// asks for none), then a modal box with a string of the table as text, the title string 1004 (or
// none, where a dialog asks for none), the icon and the buttons of the box. The answer is the
// DialogResult of the button pressed.
//
//   ui::ShowMessage(this, 1005);                                   // stop icon, OK
//   if (ui::ShowMessage(this, 1012, ui::MessageIcon::Stop, ui::MessageButtons::YesNo) == ui::kIdNo) ...
//   ui::ShowMessage(this, ui::FormatString(1020, major, minor));   // a text formatted beforehand
//   ui::ShowMessage(this, text, ui::MessageIcon::None, ui::MessageButtons::Ok, ui::MessageTitle::None,
//                   ui::MessageSound::None);
#pragma once

#include <string_view>

#include "resources/resource_ids.h"

namespace dravlin::frontend::ui {

class Dialog;

// Results of dialogs and message boxes: OK and Cancel are the ids of their buttons, so a dialog
// ends with the id of the button that closed it; Yes and No follow them with fixed numbers.
enum DialogResult : int { kIdOk = resources::kIdOk, kIdCancel = resources::kIdCancel, kIdYes = 6, kIdNo = 7 };

enum class MessageIcon { Stop, Question, None };
enum class MessageButtons { Ok, YesNo, YesNoCancel };
enum class MessageTitle { Attention, None };  // string 1004, or an empty title
enum class MessageSound { Beep, None };       // the standard beep before the box, or silence

// parent: the dialog the box is modal above (null: the box stands alone). Texts are UTF-8.
int ShowMessage(const Dialog* parent, std::string_view text, MessageIcon icon = MessageIcon::Stop,
                MessageButtons buttons = MessageButtons::Ok, MessageTitle title = MessageTitle::Attention,
                MessageSound sound = MessageSound::Beep);
int ShowMessage(const Dialog* parent, int stringId, MessageIcon icon = MessageIcon::Stop,
                MessageButtons buttons = MessageButtons::Ok, MessageTitle title = MessageTitle::Attention);

// The box itself as the window system shows it, without the beep. Window system.
int ShowMessageBox(const Dialog* parent, std::string_view title, std::string_view text, MessageIcon icon,
                   MessageButtons buttons);

}  // namespace dravlin::frontend::ui
