// The conversion output: a DOS text stream on every host, so each '\n' written is CR LF in
// the file. Buffered in large blocks; the length counts every byte, buffered or not.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace dravlin::platform {

class DosTextWriter {
public:
    DosTextWriter();
    ~DosTextWriter();
    DosTextWriter(const DosTextWriter&) = delete;
    DosTextWriter& operator=(const DosTextWriter&) = delete;

    // Opens the destination, replacing it or appending to it. Directories fail; a FIFO
    // without a reader fails instead of blocking.
    bool Open(const std::string& path, bool append);
    // Flushes and closes; returns the length of the file (0 when it was not open).
    uint64_t Close();
    bool IsOpen() const { return fd_ >= 0; }
    // True when the open destination is a regular file (only those are ever deleted).
    bool IsRegularFile() const { return regular_; }

    void Write(std::string_view text);
    void Put(char c) { Write(std::string_view(&c, 1)); }
    void Printf(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void VPrintf(const char* format, va_list args);

    // The file's length when it was opened plus every byte written since, buffered or not.
    uint64_t Length() const { return length_; }
    // Writes out the buffered bytes. Failures of the host are not reported: as on DOS, a
    // full disk shows only as a shorter file.
    void Flush();

private:
    void Append(const char* data, size_t size);

    int fd_ = -1;
    bool regular_ = false;
    uint64_t length_ = 0;
    std::unique_ptr<char[]> buffer_;
    size_t used_ = 0;
};

}  // namespace dravlin::platform
