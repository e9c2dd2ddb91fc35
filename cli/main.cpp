#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <iostream>

#include "cli/run_cli.h"
#include "platform/file_system.h"

namespace {

// A program started with a standard descriptor closed would hand that number to the first file
// it opens, and the status lines would go into the output file: each closed one is taken by
// /dev/null first. A closed standard output stays one that cannot be written (opened for reading
// only, every write fails as on a closed descriptor): a conversion or a list written there is lost,
// and that is an error, never a success. The error stream goes quietly nowhere, as it would.
void OpenClosedStandardDescriptors() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        const int opened = dravlin::platform::OpenFile("/dev/null", fd == 2 ? O_WRONLY : O_RDONLY);
        if (opened >= 0 && opened != fd) {
            ::dup2(opened, fd);
            ::close(opened);
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    OpenClosedStandardDescriptors();
    return dravlin::cli::RunCli(argc, argv, std::cout, std::cerr);
}
