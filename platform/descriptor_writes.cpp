/*
 * Hands write the untaken tail until nothing is left: of 10 bytes with 4 taken, the next call gets
 * 6 from offset 4.
 */
#include "platform/descriptor_writes.h"

#include <cerrno>

#include <unistd.h>

namespace dravlin::platform {

int WriteEvery(int fd, const char* data, size_t size) {
    size_t done = 0;
    while (done < size) {
        const ssize_t put = ::write(fd, data + done, size - done);
        if (put < 0 && errno == EINTR) continue;
        if (put < 0) return errno;
        if (put == 0) return ENOSPC;
        done += static_cast<size_t>(put);
    }
    return 0;
}

}  // namespace dravlin::platform
