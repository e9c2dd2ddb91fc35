#include "resources/dialog_template.h"

#include <vector>

namespace dravlin::resources {
namespace {

// Filled by the static registrations of the template files before main runs; a function-local
// list, so the order in which those files are initialised does not matter.
std::vector<DialogTemplate>& Registry() {
    static std::vector<DialogTemplate> templates;
    return templates;
}

}  // namespace

DialogRegistration::DialogRegistration(const DialogTemplate& dialog) { Registry().push_back(dialog); }

const DialogTemplate* FindDialogTemplate(std::string_view name) {
    for (const DialogTemplate& dialog : Registry()) {
        if (name == dialog.name) return &dialog;
    }
    return nullptr;
}

std::span<const DialogTemplate> AllDialogTemplates() { return Registry(); }

}  // namespace dravlin::resources
