/*
 * Converts UTF-8 table strings to QString; HasString tells a missing string from an empty one.
 */
#include "frontend/ui/strings.h"

namespace dravlin::frontend::ui {

QString LoadString(int id) { return QString::fromUtf8(resources::LoadResourceString(id)); }

bool HasString(int id) { return resources::LoadResourceString(id) != nullptr; }

}  // namespace dravlin::frontend::ui
