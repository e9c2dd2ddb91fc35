/*
 * Asks isatty about a descriptor; an invalid one yields false.
 */
#include "platform/terminal.h"

#include <unistd.h>

namespace dravlin::platform {

bool IsTerminal(int fd) { return ::isatty(fd) == 1; }

}  // namespace dravlin::platform
