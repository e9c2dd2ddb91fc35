// The viewer's parameters: line length, font, and what the viewer extracts.
#include "engine/version.h"
#include "resources/dialog_template.h"
#include "resources/resource_ids.h"

namespace dravlin::resources {
namespace {

// One radio pair needs one group number. It may equal a number used in another dialog's file, as
// each enum sits in its own unnamed namespace.
enum { kFontGroup = 1 };

// The ids are unique only within this dialog: the font pair uses 1005 and 1006, which the main
// dialog gives to its ANSI and OEM buttons.
constexpr ControlTemplate kControls[] = {
    GroupBox(" &Parameters ", {5, 5, 192, 63}),
    StaticText("Line len&gth:", {15, 20, 41, 8}),
    Edit(kParamViewerLineLength, {57, 18, 20, 12}),
    RadioButton(kParamViewerFixedFont, "&Fixed font", {15, 38, 70, 10}, kFontGroup),
    RadioButton(kParamViewerVariableFont, "&Variable font", {15, 50, 70, 10}, kFontGroup),
    CheckBox(kParamViewerMessage, "Generate &message", {101, 14, 73, 10}),
    CheckBox(kParamViewerHeader, "Ge&nerate header", {101, 24, 68, 10}),
    CheckBox(kParamViewerMaxHeader, "Ma&ximum header info", {101, 34, 81, 10}),
    CheckBox(kParamViewerMessageMap, "&Generate message MAP", {101, 44, 90, 10}),
    CheckBox(kParamViewerWrap, "Auto&matic line wrap", {101, 54, 76, 10}),
    PictureButton(kIdOk, "&O", {82, 73, 37, 25}, kDefaultButton),
};

// The width is 5 + 192 + 5 = 202, and the height ends 5 units below the button, at 73 + 25 + 5 =
// 103.
const DialogRegistration kRegistered{{"DLG_PARAM_VIEWER",
                                      "Dravlin for Windows " DRAVLIN_VERSION_TEXT " - Viewer parameters",
                                      {6, 15, 202, 103},
                                      kControls}};

}  // namespace
}  // namespace dravlin::resources
