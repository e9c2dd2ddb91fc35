// Dialog templates: each dialog's controls as data, with positions and sizes in dialog units,
// the way a resource script describes them. The front end's dialog builder turns a template into
// widgets; the templates themselves know nothing of the window system.
//
// Adding a dialog: name its controls' ids in resources/resource_ids.h, write
// resources/dialogs/<name>.cpp with one template and register it:
//
//   namespace dravlin::resources {
//   namespace {
//   constexpr ControlTemplate kControls[] = {
//       GroupBox(" &Parameters ", {5, 5, 192, 63}),
//       Edit(kParamViewerLineLength, {57, 18, 20, 12}),
//       PictureButton(kIdOk, "&O", {82, 73, 37, 25}, kDefaultButton),
//   };
//   const DialogRegistration kRegistered{{"DLG_PARAM_VIEWER", "Caption", {6, 15, 202, 103}, kControls}};
//   }  // namespace
//   }  // namespace dravlin::resources
//
// Every file in resources/dialogs/ is built in; the builder finds the template by its name.
#pragma once

#include <span>
#include <string_view>

namespace dravlin::resources {

// x, y, width, height in dialog units.
struct DialogRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

enum class ControlKind {
    PushButton,     // a plain text button
    PictureButton,  // a button that shows picture 1000 + id (ids 1, 2, 998: the stock OK, Cancel, Help faces)
    Picture,        // a picture without action: picture 1000 + id
    CheckBox,       // toggles itself
    RadioButton,    // turns the others of its group off
    GroupBox,       // decoration; its mnemonic moves the focus to the next control
    Shade,          // a sunken frame (a horizontal line when it is only a few units high)
    StaticText,     // a label; its mnemonic moves the focus to the next control
    Edit,           // a text field
    ListBox,        // a list of items
    DropDownList,   // a drop-down list to choose from
};

// Style bits of a control; those that a kind does not use are ignored.
enum ControlStyle : unsigned {
    kDefaultButton = 1u << 0,      // the button that Enter presses
    kLowerCase = 1u << 1,          // edit: typed letters become lower case (only where file names ignore case)
    kReadOnly = 1u << 2,           // edit
    kMultiLine = 1u << 3,          // edit
    kVerticalScroll = 1u << 4,     // edit, list
    kHorizontalScroll = 1u << 5,   // edit, list
    kExtendedSelection = 1u << 6,  // list: several items, with Shift and Ctrl as usual
    kMultipleSelection = 1u << 7,  // list: several items, each click toggles one
    kOwnerDrawn = 1u << 8,         // list, drop-down list: items are drawn by the dialog
    kHidden = 1u << 9,             // not shown until the dialog shows it
    kDisabled = 1u << 10,          // not enabled until the dialog enables it
    kCentered = 1u << 11,          // static text: centred in its box
    kNoBorder = 1u << 12,          // list, edit: no frame
};

// Whether a control of that kind takes the keyboard focus (a tab stop, the target of a label's
// mnemonic); decorations and pictures do not.
constexpr bool TakesFocus(ControlKind kind) {
    switch (kind) {
        case ControlKind::GroupBox:
        case ControlKind::Shade:
        case ControlKind::StaticText:
        case ControlKind::Picture: return false;
        default: return true;
    }
}

// A control without an id (group boxes, labels) answers to kNoId.
inline constexpr int kNoId = -1;

struct ControlTemplate {
    ControlKind kind = ControlKind::StaticText;
    int id = kNoId;
    const char* text = "";
    DialogRect rect;
    unsigned style = 0;
    int radioGroup = 0;  // radio buttons with the same number in one dialog form one group
};

// The window around a dialog. Without any of these it has a caption bar and a modal frame only,
// and the dialog decides when it closes.
enum DialogStyle : unsigned {
    kSystemMenu = 1u << 0,   // the system menu, with the close box
    kSizingFrame = 1u << 1,  // a frame that the user sizes; a window of its own beside the others
    kMaximizeBox = 1u << 2,
};

struct DialogTemplate {
    const char* name = "";
    const char* caption = "";
    DialogRect rect;  // x, y: the place relative to the owner; width, height: the client area
    std::span<const ControlTemplate> controls;
    unsigned style = kSystemMenu;
    const char* fontFace = "MS Sans Serif";
    int fontPoints = 8;
};

// Shorthands that read like the lines of a resource script.
constexpr ControlTemplate PushButton(int id, const char* text, DialogRect rect, unsigned style = 0) {
    return {ControlKind::PushButton, id, text, rect, style};
}
constexpr ControlTemplate PictureButton(int id, const char* text, DialogRect rect, unsigned style = 0) {
    return {ControlKind::PictureButton, id, text, rect, style};
}
constexpr ControlTemplate Picture(int id, DialogRect rect, unsigned style = 0) {
    return {ControlKind::Picture, id, "", rect, style};
}
constexpr ControlTemplate CheckBox(int id, const char* text, DialogRect rect, unsigned style = 0) {
    return {ControlKind::CheckBox, id, text, rect, style};
}
constexpr ControlTemplate RadioButton(int id, const char* text, DialogRect rect, int group, unsigned style = 0) {
    return {ControlKind::RadioButton, id, text, rect, style, group};
}
constexpr ControlTemplate GroupBox(const char* text, DialogRect rect, int id = kNoId) {
    return {ControlKind::GroupBox, id, text, rect};
}
constexpr ControlTemplate Shade(DialogRect rect) {
    return {ControlKind::Shade, kNoId, "", rect};
}
constexpr ControlTemplate StaticText(const char* text, DialogRect rect, int id = kNoId, unsigned style = 0) {
    return {ControlKind::StaticText, id, text, rect, style};
}
constexpr ControlTemplate Edit(int id, DialogRect rect, unsigned style = 0) {
    return {ControlKind::Edit, id, "", rect, style};
}
constexpr ControlTemplate ListBox(int id, DialogRect rect, unsigned style = 0) {
    return {ControlKind::ListBox, id, "", rect, style};
}
constexpr ControlTemplate DropDownList(int id, DialogRect rect, unsigned style = 0) {
    return {ControlKind::DropDownList, id, "", rect, style};
}

// The template of that name, or null.
const DialogTemplate* FindDialogTemplate(std::string_view name);
// Every registered template, for checks that cover all dialogs.
std::span<const DialogTemplate> AllDialogTemplates();

// Registers a template for FindDialogTemplate; one static object per template file.
struct DialogRegistration {
    explicit DialogRegistration(const DialogTemplate& dialog);
};

}  // namespace dravlin::resources
