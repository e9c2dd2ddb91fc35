// The cabinet inspector: the cabinet's folders on the left, the messages of the folder chosen on
// the right, the owner, date and type of the one message picked above them, and the viewer button.
#include "engine/version.h"
#include "resources/dialog_template.h"
#include "resources/resource_ids.h"

namespace dravlin::resources {
namespace {

constexpr ControlTemplate kControls[] = {
    GroupBox(" &Cabinet ", {5, 5, 156, 235}),
    ListBox(kInspectorFolders, {12, 16, 142, 218}, kOwnerDrawn),
    PictureButton(kIdOk, "&O", {15, 246, 37, 25}, kDefaultButton),
    PictureButton(kIdCancel, "&C", {65, 246, 37, 25}),
    PictureButton(kIdHelp, "&H", {114, 246, 37, 25}),
    GroupBox("", {166, 5, 137, 30}),
    StaticText("Owner:", {171, 13, 23, 8}),
    StaticText("", {199, 13, 99, 8}, kInspectorOwner),
    StaticText("Date:", {171, 22, 18, 8}),
    StaticText("", {194, 22, 34, 8}, kInspectorDate),
    StaticText("Type:", {234, 22, 19, 8}),
    StaticText("", {258, 22, 40, 8}, kInspectorType),
    PictureButton(kInspectorView, "&H", {306, 8, 17, 27}),
    GroupBox(" &Messages ", {166, 38, 156, 235}),
    ListBox(kInspectorMessages, {173, 49, 142, 218}, kOwnerDrawn | kMultipleSelection | kExtendedSelection),
};

const DialogRegistration kRegistered{{"DLG_CABINET",
                                      "Dravlin for Windows " DRAVLIN_VERSION_TEXT " - Cabinet inspector",
                                      {6, 15, 327, 278},
                                      kControls,
                                      0}};  // a caption bar without a system menu

}  // namespace
}  // namespace dravlin::resources
