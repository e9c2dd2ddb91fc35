// The rules that keep the main dialog's options consistent: the output mode and its fields, the
// parameters that exclude one another, the hint of the control under the mouse. Plain logic over
// the check and enable states of the controls; the dialog reads them into a ControlStates, runs
// a rule and writes the result back, with the focus where the rule puts it.
#pragma once

#include <map>
#include <optional>

#include "resources/resource_ids.h"

namespace dravlin::frontend {

// The controls whose states the rules read and write.
inline constexpr int kRuleControls[] = {
    kIdLeftMargin,     kIdLineLength,     kIdGenerateMessage,   kIdGenerateHeader, kIdMaximumHeader,  kIdMessageMap,
    kIdDatabaseExport, kIdIntoSingleFile, kIdIntoMultipleFiles, kIdSameNames,      kIdOtherExtension, kIdSingleFileName,
    kIdExtension,      kIdAppend,         kIdLineWrap,
};

// Check and enable states by control id; a control never set reads as unchecked and enabled.
class ControlStates {
public:
    bool Checked(int id) const;
    void SetChecked(int id, bool checked);
    bool Enabled(int id) const;
    void SetEnabled(int id, bool enabled);

    // Where a rule moves the keyboard focus, if anywhere.
    std::optional<int> focus;

    bool operator==(const ControlStates&) const = default;

private:
    std::map<int, bool> checked_;
    std::map<int, bool> enabled_;
};

// After the settings are in the controls: margin and line length enabled exactly with line wrap,
// and the fields of the output mode.
void ApplyStartupRules(ControlStates& states);

// A click on a control of the rule table (1007 to 1013, 1015, 1020), the state of the clicked
// control being the one after the click. Other ids change nothing.
void ApplyClickRule(ControlStates& states, int clickedId);

// The name field (1016) or the extension field (1018) got the focus.
void ApplyFocusRule(ControlStates& states, int focusedId);

// The string with the hint of a control: 10000 + its id, in the 16-bit arithmetic of the string
// numbers (so an id without hint, the dialog's own -1, gives 9999, a number without string, and
// no hint shows).
int HintStringId(int controlId);

}  // namespace dravlin::frontend
