// The status dialog of a conversion run: one line per converted file, the three counters, and
// Cancel while the run goes on, OK in the same place once it has ended.
#include "engine/version.h"
#include "resources/dialog_template.h"
#include "resources/resource_ids.h"

namespace dravlin::resources {
namespace {

constexpr ControlTemplate kControls[] = {
    GroupBox(" Process status... ", {5, 5, 230, 139}),
    ListBox(kStatusList, {10, 15, 219, 110}, kOwnerDrawn | kVerticalScroll),
    StaticText("Total:", {12, 130, 40, 8}),
    StaticText("", {54, 130, 30, 8}, kStatusTotal),
    StaticText("Processed:", {84, 130, 41, 8}),
    StaticText("", {126, 130, 30, 8}, kStatusProcessed),
    StaticText("Error:", {158, 130, 25, 8}),
    StaticText("", {184, 130, 40, 8}, kStatusErrors),
    PictureButton(kIdOk, "&O", {101, 154, 37, 25}, kHidden),
    PictureButton(kIdCancel, "&C", {101, 154, 37, 25}),
};

const DialogRegistration kRegistered{
    {"DLG_STATUS",
     "Dravlin for Windows " DRAVLIN_VERSION_TEXT " - Process running...",
     {14, 24, 240, 189},
     kControls,
     0}};  // a caption bar without a system menu: the run decides when the dialog may close

}  // namespace
}  // namespace dravlin::resources
