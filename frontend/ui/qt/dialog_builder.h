// Builds the widgets of a dialog template. Positions and sizes are in dialog units, converted
// with the base units of the font that the dialog really uses (the average width of the 52
// letters A-Z and a-z, and the font's height; x · base width / 4, y · base height / 8),
// so every text stays inside its box whatever font the host gives the dialog. Where the
// host's font is wider in some texts than its average says (its blanks, its indicators), the
// base width grows until the widest of them fits: the whole dialog widens evenly.
#pragma once

#include <QFont>
#include <QRect>

#include "resources/dialog_template.h"

class QWidget;
class QObject;

namespace dravlin::frontend::ui {

struct BaseUnits {
    double x = 0;
    double y = 0;
};

// The base units of the font: the average width of its 52 letters, and its height.
BaseUnits DialogBaseUnits(const QFont& font);
QRect DialogUnitsToPixels(const resources::DialogRect& rect, BaseUnits units);

// The host's counterpart of the template's font ("MS Sans Serif" 8: the sans-serif face, 8 points).
QFont DialogFont(const resources::DialogTemplate& dialog);

// Creates every control of the template as a child of `dialog`, in template order (which is the
// focus order), and gives the dialog its font, caption and fixed client size. Returns the base
// units that the dialog was laid out with.
BaseUnits BuildControls(QWidget& dialog, const resources::DialogTemplate& dialogTemplate);

// The id of a control built from a template (resources::kNoId for anything else).
int ControlId(const QObject* control);
// The control of that id among the dialog's children, or null.
QWidget* FindControl(const QWidget& dialog, int id);

// Whether typed letters of path fields become lower case: only where file names ignore case.
bool HostLowersTypedNames();

}  // namespace dravlin::frontend::ui
