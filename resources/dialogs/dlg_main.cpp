// The main dialog: source list, destination and output naming, parameters, selector mode, the
// four command buttons and the hint line.
#include "resources/dialog_template.h"
#include "resources/resource_ids.h"

namespace dravlin::resources {
namespace {

// The radio buttons form four independent pairs.
enum { kOutputGroup = 1, kNamingGroup, kCharacterSetGroup, kSelectorGroup };

// The four enumerators above tie each radio button to its pair, so choosing a name for multiple
// files leaves the output choice alone, although the naming pair is indented beneath it. Each
// caption, such as "Left margin", stands directly before its edit field, because Windows hands a
// label's mnemonic to the next control in order; a control put between them would take the focus
// instead. The hint line starts empty and has an id so that its text can be set later. It has no
// hint of its own: string 10000 + 1017 = 11017 is not in the string table.
constexpr ControlTemplate kControls[] = {
    GroupBox(" &Source files ", {5, 5, 192, 103}),
    ListBox(kIdSources, {10, 15, 155, 88}, kExtendedSelection | kVerticalScroll | kHorizontalScroll),
    PictureButton(kIdAddSources, "Button", {169, 35, 23, 15}),
    PictureButton(kIdRemoveSources, "Button", {169, 70, 23, 15}),

    GroupBox(" &Destination path ", {5, 113, 192, 78}),
    Edit(kIdDestination, {10, 123, 155, 12}, kLowerCase),
    PictureButton(kIdChooseDestination, "Button", {169, 121, 23, 15}),
    RadioButton(kIdIntoSingleFile, "Into a single &file:", {10, 139, 67, 10}, kOutputGroup),
    Edit(kIdSingleFileName, {80, 138, 39, 12}, kLowerCase),
    CheckBox(kIdAppend, "Appe&nd", {129, 139, 37, 10}),
    RadioButton(kIdIntoMultipleFiles, "Into m&ultiple files...", {10, 151, 74, 10}, kOutputGroup),
    RadioButton(kIdSameNames, "... &with the same names", {26, 163, 90, 10}, kNamingGroup),
    RadioButton(kIdOtherExtension, "... with ano&ther extension:", {26, 175, 97, 10}, kNamingGroup),
    Edit(kIdExtension, {126, 173, 23, 12}, kLowerCase),

    GroupBox(" &Parameters ", {202, 5, 102, 141}),
    StaticText("&Left margin:", {209, 16, 43, 8}),
    Edit(kIdLeftMargin, {253, 14, 20, 12}),
    StaticText("Line len&gth:", {209, 31, 43, 8}),
    Edit(kIdLineLength, {253, 29, 20, 12}),
    RadioButton(kIdAnsi, "&ANSI (Windows)", {211, 48, 66, 10}, kCharacterSetGroup),
    RadioButton(kIdOem, "&OEM (MS-DOS)", {211, 60, 62, 10}, kCharacterSetGroup),
    Shade({205, 74, 96, 2}),
    CheckBox(kIdGenerateMessage, "Generate &message", {209, 80, 73, 10}),
    CheckBox(kIdGenerateHeader, "Ge&nerate header", {209, 90, 68, 10}),
    CheckBox(kIdMaximumHeader, "Ma&ximum header info", {209, 100, 81, 10}),
    CheckBox(kIdMessageMap, "&Generate message MAP", {209, 110, 90, 10}),
    CheckBox(kIdDatabaseExport, "Data&base export", {209, 120, 66, 10}),
    CheckBox(kIdLineWrap, "Auto&matic line wrap", {209, 130, 76, 10}),

    GroupBox(" &File selector mode ", {202, 151, 102, 40}),
    RadioButton(kIdCabinetSelector, "&CIM File cabinet", {209, 163, 67, 10}, kSelectorGroup),
    RadioButton(kIdClassicSelector, "Class&ic file selector", {209, 175, 76, 10}, kSelectorGroup),

    PictureButton(kIdRun, "&R", {20, 201, 37, 25}, kDefaultButton),
    PictureButton(kIdExit, "&E", {97, 201, 37, 25}),
    PictureButton(kIdHelp, "&H", {174, 201, 37, 25}),
    PictureButton(kIdAbout, "&A", {251, 201, 37, 25}),

    Shade({0, 236, 309, 2}),
    StaticText("", {5, 240, 299, 8}, kIdHintLine),
};

// The width holds both columns with a margin of 5: the left boxes end at 5 + 192 = 197, the right
// ones run from 202 to 304 of 309. The height of 250 leaves 2 units below the hint line, which
// ends at 240 + 8 = 248. A wider dialog also needs a wider separator, since the last shade spans
// exactly 309.
const DialogRegistration kRegistered{{"DLG_MAIN", "", {0, 0, 309, 250}, kControls}};

}  // namespace
}  // namespace dravlin::resources
