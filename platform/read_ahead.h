// The source files of a run opened ahead of their conversion, on a thread of its own: the open,
// the test of what the file is and the read of its first block are system calls that would
// otherwise cost the conversion as much as its own work on a file of a few kilobytes.
//
// The files opened ahead take descriptors that the run may lack: once an open ahead finds none
// left (EMFILE, ENFILE), no further file is opened ahead, and that file and every later one are
// opened when taken, as without a read-ahead. A file opened when taken that finds no descriptor
// (one asked for out of turn, or one whose descriptor another thread of the run held a moment)
// makes the read-ahead give up every file it holds open, and is opened again: being short of
// descriptors ahead never makes a file fail; only a file that cannot be opened at its turn does,
// for its own reason.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

#include "platform/input_file.h"

namespace dravlin::platform {

class ReadAhead {
public:
    ReadAhead() = default;
    // Closes every file opened and not taken.
    ~ReadAhead();
    ReadAhead(const ReadAhead&) = delete;
    ReadAhead& operator=(const ReadAhead&) = delete;

    // Adds a file to those to open, after the ones added before; at most kFilesAhead of them are
    // open and not yet taken at a time.
    void Add(const std::string& path);
    // Whether fewer than kFilesAhead files wait to be taken. A caller adds the next file only
    // then, so that the list waiting stays short however many files the run has.
    bool HasRoom();
    // The file at path opened as InputFile::Open opens it, its first block read: the next one
    // added when that is path, else opened here (so is one that found no descriptor ahead).
    // False when it cannot be opened.
    bool Take(const std::string& path, InputFile& in);

private:
    // Enough to keep the conversion from waiting for a slower open now and then; the buffers of
    // the open files take 64 KiB each.
    static constexpr size_t kFilesAhead = 8;

    struct Ahead {
        std::string path;
        InputFile in;
        bool opened = false;
        bool done = false;           // the open was tried, opened or not, or given up
        bool openWhenTaken = false;  // no descriptor was left for it ahead
    };

    void Run();
    // Opens path for a file taken; short of descriptors, once more after GiveUpFilesAhead.
    bool OpenWhenTaken(const std::string& path, InputFile& in);
    // Closes every file opened ahead and not taken (each is opened when taken instead), once no
    // open ahead is under way, and opens no further file ahead; whether it closed any.
    bool GiveUpFilesAhead();

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Ahead> files_;  // in the order added, the next to take first
    size_t tried_ = 0;         // the files at the front of files_ whose open was tried
    bool opening_ = false;     // the thread opens files_[tried_] with the lock released
    bool ending_ = false;
    bool noThread_ = false;  // the host gave no thread: every file is opened when it is taken
    bool shortOfDescriptors_ = false;  // an open ahead found none left: no further file is opened ahead
    std::thread thread_;
};

}  // namespace dravlin::platform
