// The file viewer: one converted source file in a field that grows with the window, the exit
// and parameters buttons and the always-on-top switch below it.
#include "engine/version.h"
#include "resources/dialog_template.h"
#include "resources/resource_ids.h"

namespace dravlin::resources {
namespace {

constexpr ControlTemplate kControls[] = {
    Edit(kViewerText, {5, 5, 390, 200}, kMultiLine | kVerticalScroll | kHorizontalScroll | kReadOnly),
    PictureButton(kViewerExit, "&E", {20, 215, 37, 25}),
    PictureButton(kViewerParameters, "&P", {67, 215, 37, 25}),
    CheckBox(kViewerOnTop, "Always on top...", {114, 223, 65, 10}),
};

const DialogRegistration kRegistered{{"DLG_VIEWER",
                                      "Dravlin for Windows " DRAVLIN_VERSION_TEXT " - File Viewer",
                                      {10, 22, 400, 250},
                                      kControls,
                                      kSizingFrame | kMaximizeBox}};  // no system menu: only its exit button closes it

}  // namespace
}  // namespace dravlin::resources
