// Whether a descriptor of the program is a terminal that shows the progress line: a carriage
// return and the erase-line sequence "\033[K" redraw it in place.
#pragma once

namespace dravlin::platform {

bool IsTerminal(int fd);

}  // namespace dravlin::platform
