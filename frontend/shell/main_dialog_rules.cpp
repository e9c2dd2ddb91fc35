#include "frontend/shell/main_dialog_rules.h"

#include <cstdint>

namespace dravlin::frontend {
namespace {

void SingleFileRules(ControlStates& states) {
    for (int id : {kIdSameNames, kIdOtherExtension, kIdExtension}) states.SetEnabled(id, false);
    states.SetEnabled(kIdAppend, true);
}

void MultipleFilesRules(ControlStates& states) {
    for (int id : {kIdSameNames, kIdOtherExtension, kIdExtension}) states.SetEnabled(id, true);
    states.SetEnabled(kIdAppend, false);
}

void EnableWrapFields(ControlStates& states, bool enabled) {
    states.SetEnabled(kIdLeftMargin, enabled);
    states.SetEnabled(kIdLineLength, enabled);
}

void Uncheck(ControlStates& states, std::initializer_list<int> ids) {
    for (int id : ids) states.SetChecked(id, false);
}

}  // namespace

bool ControlStates::Checked(int id) const {
    const auto found = checked_.find(id);
    return found != checked_.end() && found->second;
}

void ControlStates::SetChecked(int id, bool checked) {
    checked_[id] = checked;
}

bool ControlStates::Enabled(int id) const {
    const auto found = enabled_.find(id);
    return found == enabled_.end() || found->second;
}

void ControlStates::SetEnabled(int id, bool enabled) {
    enabled_[id] = enabled;
}

void ApplyStartupRules(ControlStates& states) {
    // Startup changes enable states only; the check states are taken as the settings left them.
    EnableWrapFields(states, states.Checked(kIdLineWrap));
    if (states.Checked(kIdIntoSingleFile)) {
        SingleFileRules(states);
    } else {
        MultipleFilesRules(states);
    }
}

void ApplyClickRule(ControlStates& states, int clickedId) {
    // Read before any rule runs, because the rules below may change other check states but depend
    // on this one as the click left it.
    const bool on = states.Checked(clickedId);
    switch (clickedId) {
        case kIdIntoSingleFile:
            SingleFileRules(states);
            states.focus = kIdSingleFileName;
            break;
        case kIdIntoMultipleFiles: MultipleFilesRules(states); break;
        case kIdOtherExtension:
            if (on) states.focus = kIdExtension;
            break;
        case kIdGenerateMessage:
            if (on) Uncheck(states, {kIdMessageMap, kIdDatabaseExport});
            break;
        case kIdGenerateHeader:
            if (on) {
                Uncheck(states, {kIdMessageMap, kIdDatabaseExport});
            } else {
                // Maximum header needs the header option, so it falls with it; checking maximum
                // header switches the header on for the same reason.
                Uncheck(states, {kIdMaximumHeader});
            }
            break;
        case kIdMaximumHeader:
            if (on) {
                Uncheck(states, {kIdMessageMap, kIdDatabaseExport});
                states.SetChecked(kIdGenerateHeader, true);
            }
            break;
        case kIdMessageMap:
            if (on) Uncheck(states, {kIdGenerateMessage, kIdGenerateHeader, kIdMaximumHeader, kIdDatabaseExport});
            break;
        case kIdDatabaseExport:
            if (on) {
                Uncheck(states, {kIdGenerateMessage, kIdGenerateHeader, kIdMaximumHeader, kIdMessageMap, kIdLineWrap});
                // Line wrap was just cleared without its own click rule running, so its two fields
                // have to be disabled here.
                EnableWrapFields(states, false);
            }
            break;
        case kIdLineWrap:
            // Done for both directions of the click; wrap and database export never stay checked
            // together.
            Uncheck(states, {kIdDatabaseExport});
            EnableWrapFields(states, on);
            break;
        default: break;
    }
}

void ApplyFocusRule(ControlStates& states, int focusedId) {
    if (focusedId == kIdSingleFileName) {
        // The focus can arrive without a click on the mode, so both mode states are written before
        // the fields follow. The focus member is left alone, so no second focus move is requested.
        states.SetChecked(kIdIntoSingleFile, true);
        states.SetChecked(kIdIntoMultipleFiles, false);
        SingleFileRules(states);
    } else if (focusedId == kIdExtension) {
        states.SetChecked(kIdSameNames, false);
        states.SetChecked(kIdOtherExtension, true);
    }
}

int HintStringId(int controlId) {
    // The cast wraps at 65536: an id of 65535 makes 75535 and then 9999, the same number as for
    // -1.
    return uint16_t(kHintFirst + controlId);
}

}  // namespace dravlin::frontend
