#include "frontend/ui/strings.h"

namespace dravlin::frontend::ui {

std::string LoadString(int id) {
    const char* text = resources::LoadResourceString(id);
    return text ? text : "";
}

bool HasString(int id) {
    return resources::LoadResourceString(id) != nullptr;
}

}  // namespace dravlin::frontend::ui
