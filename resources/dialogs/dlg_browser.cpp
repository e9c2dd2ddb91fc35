// The classic file selector: path, file type and view button, the directory tree, the files,
// the drives, OK, Cancel and Help. Directory mode hides the file controls and narrows it.
#include "resources/dialog_template.h"

namespace dravlin::resources {
namespace {

constexpr ControlTemplate kControls[] = {
    GroupBox(" &Path ", {5, 5, 156, 30}),
    Edit(1001, {12, 16, 142, 12}, kReadOnly),
    GroupBox(" File &type ", {166, 5, 137, 30}, 1005),
    DropDownList(1006, {173, 16, 123, 70}),
    PictureButton(265, "&H", {306, 8, 17, 27}),

    GroupBox(" &Directories ", {5, 38, 156, 166}),
    ListBox(1002, {12, 49, 142, 149}, kOwnerDrawn | kVerticalScroll),
    GroupBox(" &Files ", {166, 38, 156, 235}, 1007),
    ListBox(1003, {173, 49, 142, 218}, kOwnerDrawn | kExtendedSelection | kVerticalScroll),
    GroupBox(" Dri&ves ", {5, 207, 156, 32}, 1008),
    DropDownList(1004, {12, 218, 142, 100}, kOwnerDrawn),

    PictureButton(1, "&O", {15, 246, 37, 25}, kDefaultButton),
    PictureButton(2, "&C", {65, 246, 37, 25}),
    PictureButton(998, "&H", {114, 246, 37, 25}),
};

const DialogRegistration kRegistered{{"DLG_BROWSER", "", {6, 15, 327, 278}, kControls}};

}  // namespace
}  // namespace dravlin::resources
