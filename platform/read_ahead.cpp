/*
 * Callers queue paths and take them in the same order, while one thread opens the entry at index
 * tried_; everything before that index is finished. The mutex guards the queue and its flags, but
 * is released during an open. Both sides wait on the one condition variable, so every change wakes
 * all waiters.
 */
#include "platform/read_ahead.h"

#include <cerrno>
#include <system_error>
#include <utility>

namespace dravlin::platform {

ReadAhead::~ReadAhead() {
    {
        // Set under the lock, so that the thread cannot miss it between testing its condition and
        // going to sleep.
        std::lock_guard lock(mutex_);
        ending_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void ReadAhead::Add(const std::string& path) {
    {
        std::lock_guard lock(mutex_);
        if (noThread_) return;
        files_.push_back(Ahead{path, {}, false, false});
    }
    // Looked at without the lock, so calls to Add must not overlap.
    if (!thread_.joinable()) {
        try {
            thread_ = std::thread([this] { Run(); });
        } catch (const std::system_error&) {
            std::lock_guard lock(mutex_);
            noThread_ = true;
            files_.clear();
            return;
        }
    }
    changed_.notify_all();
}

bool ReadAhead::HasRoom() {
    std::lock_guard lock(mutex_);
    return files_.size() < kFilesAhead;
}

bool ReadAhead::Take(const std::string& path, InputFile& in) {
    std::unique_lock lock(mutex_);
    // Only the front is compared: a path asked for out of turn leaves the queue as it is.
    if (files_.empty() || files_.front().path != path) {
        lock.unlock();
        return OpenWhenTaken(path, in);
    }
    changed_.wait(lock, [this] { return files_.front().done; });
    Ahead& next = files_.front();
    const bool opened = next.opened;
    const bool openHere = next.openWhenTaken;
    in = std::move(next.in);
    files_.pop_front();
    // Removing the front shifts every index down by one: with 3 tried, the next to open moves from
    // index 3 to 2.
    --tried_;
    lock.unlock();
    changed_.notify_all();  // room for one more ahead
    return openHere ? OpenWhenTaken(path, in) : opened;
}

bool ReadAhead::OpenWhenTaken(const std::string& path, InputFile& in) {
    if (in.Open(path)) return true;
    if (errno != EMFILE && errno != ENFILE) return false;
    // With nothing closed, a second attempt would have no more descriptors than the first.
    if (!GiveUpFilesAhead()) return false;
    return in.Open(path);
}

bool ReadAhead::GiveUpFilesAhead() {
    std::unique_lock lock(mutex_);
    shortOfDescriptors_ = true;
    // The thread marks its file done and counts it in tried_ before it releases the lock, so the
    // loop below covers that file too.
    changed_.wait(lock, [this] { return !opening_; });
    bool closed = false;
    for (size_t i = 0; i < tried_; ++i) {
        Ahead& ahead = files_[i];
        if (!ahead.opened) continue;
        ahead.in.Close();
        ahead.opened = false;
        ahead.openWhenTaken = true;
        closed = true;
    }
    return closed;
}

void ReadAhead::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return ending_ || (tried_ < files_.size() && tried_ < kFilesAhead); });
        if (ending_) return;
        // The entry stays where it is: the deque only grows at the back and loses its front, which
        // is taken only once it is done.
        Ahead& next = files_[tried_];
        if (shortOfDescriptors_) {
            next.openWhenTaken = true;
        } else {
            opening_ = true;
            lock.unlock();
            next.opened = next.in.Open(next.path);
            // A failed open leaves the host's reason in errno.
            const bool noDescriptor = !next.opened && (errno == EMFILE || errno == ENFILE);
            // Comes after errno was examined, since a read may change it.
            next.in.FillBuffer();
            lock.lock();
            opening_ = false;
            if (noDescriptor) next.openWhenTaken = shortOfDescriptors_ = true;
        }
        next.done = true;
        ++tried_;
        changed_.notify_all();
    }
}

}  // namespace dravlin::platform
