// The conversion output: a DOS text stream on every host, so each '\n' written is CR LF in
// the file. Buffered in large blocks; the length counts every byte, buffered or not. The file
// itself is an OutputFile: a run either puts its complete output in place or keeps nothing.
// Where the run is kept whole or not at all, a full block goes out on a thread of its own while
// the conversion fills the next one.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "platform/output_file.h"

namespace dravlin::platform {

class DosTextWriter {
public:
    DosTextWriter();
    ~DosTextWriter();
    DosTextWriter(const DosTextWriter&) = delete;
    DosTextWriter& operator=(const DosTextWriter&) = delete;

    // Opens the destination, to be replaced or appended to (see OutputFile). Directories fail;
    // a FIFO without a reader fails instead of blocking.
    bool Open(const std::string& path, bool append);
    // Writes out what is buffered and puts the output in place; false when a write failed or
    // the output could not be put in place, and then nothing of the run is kept.
    bool Close();
    // Closes and keeps nothing of the run.
    void Discard();
    bool IsOpen() const { return file_.IsOpen(); }
    // Whether the destination last opened is a regular file, of which a failed run keeps
    // nothing; anything else was written directly, and what went out before a failure stays out.
    bool IsRegularFile() const { return file_.IsRegularFile(); }
    // Whether the run is kept whole or not at all (see OutputFile): then a file's output is safe
    // once it is in the buffer, and the buffer goes out in large blocks.
    bool KeepsRunWhole() const { return file_.KeepsRunWhole(); }
    // Whether a file is the destination itself or the file being written.
    bool IsDestination(const FileIdentity& file) const { return file_.IsDestination(file); }
    bool IsDestination(const std::string& path) const { return file_.IsDestination(path); }
    // The host's error number of the last failure to open or write.
    int Error() const { return file_.Error(); }

    // Text of the conversion: in UTF-8 mode each byte from 0x80 up is written as the UTF-8
    // form of its Windows-1252 character.
    void Write(std::string_view text);
    // A heading for the rows to come: alone it is no output. It waits in the buffer until
    // something follows it, so a run that writes nothing else leaves the destination as it was.
    void WriteHeading(std::string_view text);
    // Bytes that the host gave (file paths): never transcoded.
    void WriteVerbatim(std::string_view bytes);
    // Transcodes every later Write from Windows-1252 to UTF-8.
    void SetUtf8(bool on) { utf8_ = on; }
    void Put(char c) { Write(std::string_view(&c, 1)); }
    void Printf(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void VPrintf(const char* format, va_list args);

    // The file's length when it was opened plus every byte written since, buffered or not.
    uint64_t Length() const { return length_; }
    // Hands the buffered bytes to the system; false once a write has failed.
    bool Flush();
    // Whether a write has failed (a full buffer goes out on its own).
    bool Failed();

private:
    static constexpr size_t kBufferSize = 256 * 1024;
    struct Background;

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
    // The buffer is full: it goes out, on the background thread where the run allows.
    void FlushFull();
    // Waits until the background thread has written what it was given; takes over its failure.
    void WaitForBackground();
    void WriteLines(std::string_view text);
    void WriteUtf8Lines(std::string_view text);

    OutputFile file_;
    bool writing_ = false;  // open and no write failed
    bool failed_ = false;   // a write failed: every later one is dropped
    bool utf8_ = false;
    uint64_t length_ = 0;
    uint64_t headingEnd_ = UINT64_MAX;  // the length when only the heading is written
    std::unique_ptr<char[]> buffer_;
    size_t used_ = 0;
    std::unique_ptr<char[]> spare_;  // the block the background thread writes, or will next
    std::unique_ptr<Background> background_;
};

}  // namespace dravlin::platform
