// The string table of the system: every text that the user sees is loaded by its number.
// Tables of texts are strings whose fields are separated by a vertical bar ("code|text").
#pragma once

#include "resources/resource_ids.h"

namespace dravlin::resources {

// The text of a string, or null when the table holds no string with that number (the front end
// then shows an empty text).
const char* LoadResourceString(int id);

}  // namespace dravlin::resources
