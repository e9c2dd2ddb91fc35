// The about box: what the program does, its version, the two parts of the work.
#include "engine/version.h"
#include "resources/dialog_template.h"
#include "resources/resource_ids.h"

namespace dravlin::resources {
namespace {

// The five description lines step down 8 units at a time, from y 10 to y 42, and the last ends at
// 50, inside the shade that reaches 55. Each version text is joined to its neighbours as adjacent
// string literals, so DRAVLIN_VERSION_TEXT has to stay a macro that expands to a literal.
constexpr ControlTemplate kControls[] = {
    Shade({5, 5, 234, 50}),
    StaticText("Dravlin for Windows, allows you to convert e-mail, forum messages", {10, 10, 224, 8}),
    StaticText("and all other types of files from the CIM (CompuServe Information", {10, 18, 224, 8}),
    StaticText("Manager\u00ae) filing cabinet into plain text. Dravlin for Windows can", {10, 26, 224, 8}),
    StaticText("also be used to convert CIM files to a format that can be imported", {10, 34, 224, 8}),
    StaticText("into most database managers, such as Access\u00ae or Paradox\u00ae...", {10, 42, 224, 8}),

    GroupBox(" Version " DRAVLIN_VERSION_TEXT " ", {5, 60, 174, 58}),
    Picture(kAboutEngineFlag, {10, 70, 26, 19}),
    StaticText("Conversion program:\nthe DRAVLINW engine " DRAVLIN_VERSION_TEXT, {41, 70, 134, 19}),
    Picture(kAboutInterfaceFlag, {10, 94, 26, 19}),
    StaticText("Windows interface:\nWinDravlin " DRAVLIN_VERSION_TEXT, {41, 94, 134, 19}),

    PictureButton(kIdOk, "&O", {191, 78, 37, 25}, kDefaultButton),
};

// The size follows from the controls: the shade ends at 5 + 234 = 239 of 244 across, the version
// box at 60 + 58 = 118 of 124 down.
const DialogRegistration kRegistered{
    {"DLG_ABOUT", "About Dravlin for Windows " DRAVLIN_VERSION_TEXT, {6, 15, 244, 124}, kControls}};

}  // namespace
}  // namespace dravlin::resources
