// The classic file selector: path, file type and view button, the directory tree, the files,
// the drives, OK, Cancel and Help. Directory mode hides the file controls and narrows it.
#include "resources/dialog_template.h"
#include "resources/resource_ids.h"

namespace dravlin::resources {
namespace {

constexpr ControlTemplate kControls[] = {
    GroupBox(" &Path ", {5, 5, 156, 30}),
    Edit(kBrowserPath, {12, 16, 142, 12}, kReadOnly),
    GroupBox(" File &type ", {166, 5, 137, 30}, kBrowserTypeGroup),
    DropDownList(kBrowserFileType, {173, 16, 123, 70}),
    PictureButton(kBrowserView, "&H", {306, 8, 17, 27}),

    GroupBox(" &Directories ", {5, 38, 156, 166}),
    ListBox(kBrowserDirectories, {12, 49, 142, 149}, kOwnerDrawn | kVerticalScroll),
    GroupBox(" &Files ", {166, 38, 156, 235}, kBrowserFilesGroup),
    ListBox(kBrowserFiles, {173, 49, 142, 218}, kOwnerDrawn | kExtendedSelection | kVerticalScroll),
    GroupBox(" Dri&ves ", {5, 207, 156, 32}, kBrowserDrivesGroup),
    DropDownList(kBrowserDrives, {12, 218, 142, 100}, kOwnerDrawn),

    PictureButton(kIdOk, "&O", {15, 246, 37, 25}, kDefaultButton),
    PictureButton(kIdCancel, "&C", {65, 246, 37, 25}),
    PictureButton(kIdHelp, "&H", {114, 246, 37, 25}),
};

const DialogRegistration kRegistered{
    {"DLG_BROWSER", "", {6, 15, 327, 278}, kControls, 0}};  // a caption bar without a system menu

}  // namespace
}  // namespace dravlin::resources
