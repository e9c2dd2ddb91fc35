// The conversion output: a DOS text stream on every host, so each '\n' written is CR LF in
// the file. Buffered in large blocks; the length counts every byte, buffered or not.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstring>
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

    // Text of the conversion: in UTF-8 mode each byte from 0x80 up is written as the UTF-8
    // form of its Windows-1252 character.
    void Write(std::string_view text);
    // Bytes that the host gave (file paths): never transcoded.
    void WriteVerbatim(std::string_view bytes);
    // Transcodes every later Write from Windows-1252 to UTF-8.
    void SetUtf8(bool on) { utf8_ = on; }
    void Put(char c) { Write(std::string_view(&c, 1)); }
    void Printf(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void VPrintf(const char* format, va_list args);

    // The file's length when it was opened plus every byte written since, buffered or not.
    uint64_t Length() const { return length_; }
    // Writes out the buffered bytes. Failures of the host are not reported: as on DOS, a
    // full disk shows only as a shorter file.
    void Flush();

private:
    static constexpr size_t kBufferSize = 256 * 1024;

    // Most pieces fit in the room left: they are copied without a loop or a call.
    void Append(const char* data, size_t size) {
        if (size <= kBufferSize - used_) {
            std::memcpy(buffer_.get() + used_, data, size);
            used_ += size;
        } else {
            AppendInParts(data, size);
        }
    }
    void AppendInParts(const char* data, size_t size);
    void WriteLines(std::string_view text);
    void WriteUtf8Lines(std::string_view text);

    int fd_ = -1;
    bool regular_ = false;
    bool utf8_ = false;
    uint64_t length_ = 0;
    std::unique_ptr<char[]> buffer_;
    size_t used_ = 0;
};

}  // namespace dravlin::platform
