#include <fcntl.h>
#include <io.h>

#include <iostream>

#include "cli/run_cli.h"
#include "platform/file_system.h"

namespace {

// A program started with a standard stream closed would hand its number to the first file it
// opens, and the status lines would go into the output file: each missing one is taken by NUL
// first. The lists and status lines are written in binary, so they are the same bytes as on
// POSIX (the conversion output has its CR LF line ends of its own).
void PrepareStandardStreams() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (::_get_osfhandle(fd) < 0) {
            const int opened = dravlin::platform::OpenFile("NUL", fd == 0 ? _O_RDONLY : _O_WRONLY);
            if (opened >= 0 && opened != fd) {
                ::_dup2(opened, fd);
                ::_close(opened);
            }
        }
        if (fd > 0) ::_setmode(fd, _O_BINARY);
    }
}

}  // namespace

int main(int argc, char** argv) {
    PrepareStandardStreams();
    return dravlin::cli::RunCli(argc, argv, std::cout, std::cerr);
}
