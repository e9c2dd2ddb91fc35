// The conversion output: a DOS text stream on every host, so each '\n' written is CR LF in
// the file. Buffered in large blocks; the length counts every byte, buffered or not. The file
// itself is an OutputFile: a run either puts its complete output in place or keeps nothing.
// Where the run is kept whole or not at all, a full block goes out on a thread of its own while
// the conversion fills the next one; with commits ahead the same thread also puts each run's
// output in place while the next run converts.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <deque>
#include <memory>
#include <string>
#include <string_view>

#include "platform/output_file.h"

namespace dravlin::platform {

// How the output that a Close handed over (see SetCommitAhead) fared.
struct CommitOutcome {
    bool written = true;  // every byte went out; false: a write failed, and nothing was kept
    bool placed = true;   // the output is in place (or there was none to place)
    int error = 0;        // the host's error number when not placed
};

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
    // the output could not be put in place, and then nothing of the run is kept. With commits
    // ahead, the output of a run kept whole is handed to the background thread instead, which
    // writes its last block and puts it in place while the next run converts: true once it is
    // handed, and TakeCommitted tells how it went. While an outcome that was not placed waits to
    // be taken, every such Close keeps nothing and answers false: the runs of a command that
    // stops at a write error never put a later file in place.
    bool Close();
    // Closes and keeps nothing of the run.
    void Discard();
    bool IsOpen() const { return file_->IsOpen(); }
    // Whether the destination last opened is a regular file, of which a failed run keeps
    // nothing; anything else was written directly, and what went out before a failure stays out.
    bool IsRegularFile() const { return file_->IsRegularFile(); }
    // Whether the run is kept whole or not at all (see OutputFile): then a file's output is safe
    // once it is in the buffer, and the buffer goes out in large blocks.
    bool KeepsRunWhole() const { return file_->KeepsRunWhole(); }
    // Whether a file is the destination itself or the file being written.
    bool IsDestination(const FileIdentity& file) const { return file_->IsDestination(file); }
    bool IsDestination(const std::string& path) const { return file_->IsDestination(path); }
    // The host's error number of the last failure to open or write.
    int Error() const { return file_->Error(); }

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

    // Puts the output of each run kept whole in place behind the conversion of the next (see
    // Close): for a caller that converts many files, each into a destination of its own, and
    // reports each only once it has taken its outcome. At most one output is put in place at a
    // time, from the second of the two blocks that a long run uses already. A mode of the stream,
    // set before any thread converts into it (a worker that the stream's engine is handed to).
    void SetCommitAhead(bool on) { commitAhead_ = on; }
    bool CommitsAhead() const { return commitAhead_; }
    // The outputs handed over by Close whose outcomes were not yet taken.
    size_t CommitsHanded() const { return handed_; }
    // Waits until the oldest output handed over and not yet taken is through, and tells how it
    // fared. Only while CommitsHanded() is not 0.
    CommitOutcome TakeCommitted();

private:
    static constexpr size_t kBufferSize = 256 * 1024;
    struct Background;

    // The buffer is full: it goes out, on the background thread where the run allows.
    void FlushFull();
    // Waits until the background thread has done what it was given; takes over the failure of a
    // block.
    void WaitForBackground();
    // Takes over the failure of a block that the background thread wrote.
    void TakeBlockFailure();
    // Starts the background thread; false when the system gives none.
    bool StartBackground();
    // Hands the buffered bytes to the background thread, and with commit the file to put in place
    // after them. The thread must be idle.
    void HandToBackground(bool commit);
    // Writes the buffer where the run allows (not a heading alone); false once a write has failed.
    bool WriteBuffered();
    // A Close with commits ahead.
    bool CloseAhead();
    // Whether every outcome not yet taken was placed.
    bool CommitsKept();
    // The text with CR LF for each LF and, with kUtf8, transcoded from Windows-1252 to UTF-8.
    template <bool kUtf8>
    void WriteLines(std::string_view text);

    // Two files, so that the next run writes into one while the other is put in place.
    OutputFile files_[2];
    OutputFile* file_ = &files_[0];
    bool commitAhead_ = false;
    size_t handed_ = 0;
    // The outcomes of the outputs handed over, oldest first, not yet taken; guarded by the
    // background thread's lock once there is one.
    std::deque<CommitOutcome> committed_;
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
