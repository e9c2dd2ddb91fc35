// The viewer's own parameters: the option flags it converts with, and the rules of the viewer
// parameters dialog over the states of its controls, without a window system.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "frontend/shell/app_settings.h"
#include "resources/resource_ids.h"

namespace dravlin::frontend {

// The option flags of every view: the viewer's own choices, always as ANSI text without
// separator lines; never a database export, never appended.
uint16_t ViewerOptionFlags(const AppSettings& settings);

// What the parameters dialog shows while it is open: the text of the line-length field, the
// font radio pair and the five check boxes.
struct ViewerParamForm {
    std::string lineLengthText;
    bool fixedFont = false;
    bool message = false;
    bool header = false;
    bool maxHeader = false;
    bool messageMap = false;
    bool wrap = false;

    // The form as the dialog opens on the settings.
    static ViewerParamForm From(const AppSettings& settings);

    // The state of one check box by its id; null for any other id.
    bool* CheckBox(int id);
    const bool* CheckBox(int id) const { return const_cast<ViewerParamForm*>(this)->CheckBox(id); }

    // The rule of a click on a check box, applied after the click has toggled it: a message map
    // excludes the message and both header options; maximum header info implies the header.
    // Other ids change nothing.
    void Click(int id);

    // The line-length field takes input only while wrapping is on.
    bool LineLengthEnabled() const { return wrap; }

    // OK: stores every value into the settings and answers true when the line length is a
    // number from 65 to 255; otherwise stores nothing and answers false. Wrapping off does not
    // spare the check.
    bool Accept(AppSettings& settings) const;
};

}  // namespace dravlin::frontend
