// The main dialog's option rules and hints, without a window system.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "frontend/shell/main_dialog_rules.h"
#include "resources/dialog_template.h"
#include "resources/string_table.h"

namespace dravlin::frontend {
namespace {

// The controls at start without a settings file, after the start-up rules.
ControlStates Defaults() {
    // The six ids set here are only the check marks. Which controls are enabled is left to
    // ApplyStartupRules, which derives it from those marks, so the marks have to be set first.
    // With multiple files and line wrap on, kIdAppend is the one rule control that ends up
    // disabled.
    ControlStates states;
    for (int id : {kIdGenerateMessage, kIdGenerateHeader, kIdLineWrap, kIdIntoMultipleFiles, kIdSameNames, kIdAppend}) {
        states.SetChecked(id, true);
    }
    ApplyStartupRules(states);
    return states;
}

// Takes the states by value, so the shared defaults of a test stay as they were. An id in both
// lists ends up off, since the off list is applied last. No rule runs here: the enabled flags and
// the focus are those of the state passed in, just as when a click has toggled a control and its
// rule has yet to run.
ControlStates With(ControlStates states, std::initializer_list<int> on, std::initializer_list<int> off = {}) {
    for (int id : on) states.SetChecked(id, true);
    for (int id : off) states.SetChecked(id, false);
    return states;
}

// One click and its full outcome. The lists checked and disabled must be in the order of
// kRuleControls, because CheckedOf and DisabledOf build theirs by walking that table and vectors
// compare element by element.
struct ClickCase {
    const char* what;
    ControlStates before;  // the clicked control already in its new state
    int clicked;
    std::vector<int> checked;    // every check box and radio button that is on afterwards
    std::vector<int> disabled;   // every rule control that is disabled afterwards
    std::optional<int> focus;
};

std::vector<int> CheckedOf(const ControlStates& states) {
    std::vector<int> ids;
    for (int id : kRuleControls) {
        if (states.Checked(id)) ids.push_back(id);
    }
    return ids;
}

std::vector<int> DisabledOf(const ControlStates& states) {
    std::vector<int> ids;
    for (int id : kRuleControls) {
        if (!states.Enabled(id)) ids.push_back(id);
    }
    return ids;
}

TEST(MainDialogRulesTest, StartUpWithoutSettingsFile) {
    const ControlStates states = Defaults();
    EXPECT_EQ(DisabledOf(states), (std::vector<int>{kIdAppend}));
    // Starts from an empty state with a single check mark, so line wrap is off as well. That is
    // why the margin and the line length are disabled here along with the naming controls, while
    // append is enabled.
    ControlStates single = With({}, {kIdIntoSingleFile});
    ApplyStartupRules(single);
    EXPECT_EQ(DisabledOf(single), (std::vector<int>{kIdLeftMargin, kIdLineLength, kIdSameNames, kIdOtherExtension,
                                                    kIdExtension}));
}

TEST(MainDialogRulesTest, ClicksFollowTheRuleTable) {
    const ControlStates defaults = Defaults();
    // The marks of the output controls in the cases that stay with multiple files. Append stays
    // checked although it is disabled: disabling a control does not clear its mark.
    const std::vector<int> multiple = {kIdIntoMultipleFiles, kIdSameNames, kIdAppend};
    // Adds ids to a base list and sorts the result by position in kRuleControls, so a case can
    // name its ids in any order and still match what CheckedOf returns. An id that is not in that
    // table would sort to the end and never match.
    auto plus = [](std::vector<int> ids, std::initializer_list<int> more) {
        ids.insert(ids.end(), more);
        std::sort(ids.begin(), ids.end(), [](int a, int b) {
            const auto* begin = std::begin(kRuleControls);
            return std::find(begin, std::end(kRuleControls), a) < std::find(begin, std::end(kRuleControls), b);
        });
        return ids;
    };
    // Several cases begin with marks that the rules keep from standing together, so that each
    // clearing can be seen. For the message map, the state before has message, header, maximum
    // header, map, database and wrap on; afterwards map and wrap are left of these. Clicks that
    // turn a control off are there to show that the exclusions work when it is turned on, not when
    // it is turned off.
    const ClickCase cases[] = {
        {"database export clears message, headers, map and wrap", With(defaults, {kIdDatabaseExport}),
         kIdDatabaseExport, plus(multiple, {kIdDatabaseExport}), {kIdLeftMargin, kIdLineLength, kIdAppend}, std::nullopt},
        {"database export off changes nothing else", With(defaults, {}, {kIdDatabaseExport}), kIdDatabaseExport,
         plus(multiple, {kIdGenerateMessage, kIdGenerateHeader, kIdLineWrap}), {kIdAppend}, std::nullopt},
        {"line wrap on clears database export, enables margin and length",
         With(With(defaults, {kIdDatabaseExport}, {kIdLineWrap}), {kIdLineWrap}), kIdLineWrap,
         plus(multiple, {kIdGenerateMessage, kIdGenerateHeader, kIdLineWrap}), {kIdAppend}, std::nullopt},
        {"line wrap off disables margin and length", With(defaults, {}, {kIdLineWrap}), kIdLineWrap,
         plus(multiple, {kIdGenerateMessage, kIdGenerateHeader}), {kIdLeftMargin, kIdLineLength, kIdAppend}, std::nullopt},
        {"maximum header on turns the header on", With(defaults, {kIdMaximumHeader, kIdMessageMap}, {kIdGenerateHeader}),
         kIdMaximumHeader, plus(multiple, {kIdGenerateMessage, kIdGenerateHeader, kIdMaximumHeader, kIdLineWrap}),
         {kIdAppend}, std::nullopt},
        {"header off turns maximum header off", With(defaults, {kIdMaximumHeader}, {kIdGenerateHeader}),
         kIdGenerateHeader, plus(multiple, {kIdGenerateMessage, kIdLineWrap}), {kIdAppend}, std::nullopt},
        {"header on clears map and database", With(defaults, {kIdMessageMap, kIdDatabaseExport}), kIdGenerateHeader,
         plus(multiple, {kIdGenerateMessage, kIdGenerateHeader, kIdLineWrap}), {kIdAppend}, std::nullopt},
        {"message map clears message, headers and database, not wrap",
         With(defaults, {kIdMessageMap, kIdMaximumHeader, kIdDatabaseExport}), kIdMessageMap,
         plus(multiple, {kIdMessageMap, kIdLineWrap}), {kIdAppend}, std::nullopt},
        {"message on clears map and database", With(defaults, {kIdMessageMap, kIdDatabaseExport}), kIdGenerateMessage,
         plus(multiple, {kIdGenerateMessage, kIdGenerateHeader, kIdLineWrap}), {kIdAppend}, std::nullopt},
        {"message off changes nothing else", With(defaults, {kIdMessageMap}, {kIdGenerateMessage}), kIdGenerateMessage,
         plus(multiple, {kIdGenerateHeader, kIdMessageMap, kIdLineWrap}), {kIdAppend}, std::nullopt},
        {"single file: naming disabled, append enabled, focus to the name",
         With(defaults, {kIdIntoSingleFile}, {kIdIntoMultipleFiles}), kIdIntoSingleFile,
         {kIdGenerateMessage, kIdGenerateHeader, kIdIntoSingleFile, kIdSameNames, kIdAppend, kIdLineWrap},
         {kIdSameNames, kIdOtherExtension, kIdExtension}, kIdSingleFileName},
        {"another extension on: focus to the extension", With(defaults, {kIdOtherExtension}, {kIdSameNames}),
         kIdOtherExtension,
         {kIdGenerateMessage, kIdGenerateHeader, kIdIntoMultipleFiles, kIdOtherExtension, kIdAppend, kIdLineWrap},
         {kIdAppend}, kIdExtension},
    };
    for (const ClickCase& c : cases) {
        SCOPED_TRACE(c.what);
        // ApplyClickRule changes the states in place, and the case is const.
        ControlStates states = c.before;
        ApplyClickRule(states, c.clicked);
        EXPECT_EQ(CheckedOf(states), c.checked);
        EXPECT_EQ(DisabledOf(states), c.disabled);
        EXPECT_EQ(states.focus, c.focus);
    }
    // Multiple files again: naming enabled, append disabled.
    ControlStates states = With(defaults, {kIdIntoSingleFile}, {kIdIntoMultipleFiles});
    ApplyClickRule(states, kIdIntoSingleFile);
    // The click rule expects both buttons of the pair in their new state already, so With flips
    // them by hand. The enabled flags left by the first click are kept, which lets the check below
    // see them change back.
    states = With(states, {kIdIntoMultipleFiles}, {kIdIntoSingleFile});
    // The first click asked for the focus on the file name. Without this reset the request could
    // still be there at the end and hide what the second click does.
    states.focus.reset();
    ApplyClickRule(states, kIdIntoMultipleFiles);
    EXPECT_EQ(DisabledOf(states), (std::vector<int>{kIdAppend}));
    EXPECT_FALSE(states.focus);
}

TEST(MainDialogRulesTest, FocusOnTheNameOrTheExtensionChoosesTheirMode) {
    ControlStates states = Defaults();
    // Unlike a click, the focus comes with no button toggled beforehand, so ApplyFocusRule has to
    // switch both buttons of the pair itself and then update the enabled controls.
    ApplyFocusRule(states, kIdSingleFileName);
    EXPECT_TRUE(states.Checked(kIdIntoSingleFile));
    EXPECT_FALSE(states.Checked(kIdIntoMultipleFiles));
    EXPECT_EQ(DisabledOf(states), (std::vector<int>{kIdSameNames, kIdOtherExtension, kIdExtension}));
    EXPECT_FALSE(states.focus);  // the focus is already there

    states = Defaults();
    // The extension belongs to the naming pair alone, so multiple files stays checked.
    ApplyFocusRule(states, kIdExtension);
    EXPECT_FALSE(states.Checked(kIdSameNames));
    EXPECT_TRUE(states.Checked(kIdOtherExtension));
    EXPECT_TRUE(states.Checked(kIdIntoMultipleFiles));
}

// Every control of the main dialog that takes input has a hint; decoration and labels have none.
TEST(MainDialogRulesTest, EveryControlHasItsHintAndDecorationNone) {
    const resources::DialogTemplate* dialog = resources::FindDialogTemplate("DLG_MAIN");
    ASSERT_NE(dialog, nullptr);
    // Counted so that the loop cannot pass on a template that has lost controls. A new input
    // control needs a hint string and a higher count below.
    int hints = 0;
    for (const resources::ControlTemplate& control : dialog->controls) {
        const char* hint = resources::LoadResourceString(HintStringId(control.id));
        if (control.id == resources::kNoId || control.id == kIdHintLine) {
            EXPECT_EQ(hint, nullptr) << control.text;
        } else {
            EXPECT_NE(hint, nullptr) << control.id;
            ++hints;
        }
    }
    EXPECT_EQ(hints, 28);
    EXPECT_EQ(HintStringId(-1), 9999);
    EXPECT_STREQ(resources::LoadResourceString(HintStringId(kIdGenerateMessage)), "Extract the message body...");
}

}  // namespace
}  // namespace dravlin::frontend
