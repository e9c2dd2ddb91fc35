// A console, and only a console: the C library's isatty also says yes for NUL and serial ports.
// The console draws the erase-line sequence once its terminal processing is on (Windows 10 and
// later); a console that cannot turn it on shows the plain status lines instead.
#include <io.h>
#include <windows.h>

#include "platform/terminal.h"

namespace dravlin::platform {

bool IsTerminal(int fd) {
    const auto handle = reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
    DWORD mode = 0;
    if (handle == INVALID_HANDLE_VALUE || !GetConsoleMode(handle, &mode)) return false;
    return (mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0 ||
           SetConsoleMode(handle, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING);
}

}  // namespace dravlin::platform
