#include "platform/temporary_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <vector>

#include "platform/paths.h"

namespace dravlin::platform {

int CreateUnnamedFile(const std::string& directory, mode_t mode) {
#ifdef O_TMPFILE
    // The file is named through /proc at the end when linking the descriptor itself is not
    // allowed: without /proc it could not be named at all.
    static const bool nameable = ::access("/proc/self/fd", X_OK) == 0;
    if (!nameable) return -1;
    return ::open(directory.empty() ? "." : directory.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
#else
    (void)directory;
    (void)mode;
    return -1;
#endif
}

int CreateScratchFile(const std::string& directory) {
    const std::string place = directory.empty() ? "." : directory;
#ifdef O_TMPFILE
    const int unnamed = ::open(place.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (unnamed >= 0) return unnamed;
#endif
    PendingName pending;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string name = HiddenTemporaryName(JoinPath(place, "scratch"), NAME_MAX);
        pending.Set(name);
        const int fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) {
            ::unlink(name.c_str());
            return fd;
        }
        if (errno != EEXIST) return -1;
    }
    return -1;
}

int LinkUnnamedFile(int fd, const std::string& path) {
    // Linking the descriptor itself needs a privilege; its name under /proc does not.
    static std::atomic<bool> emptyPathLinks{true};
    int error = EPERM;
#ifdef AT_EMPTY_PATH
    if (emptyPathLinks) {
        error = ::linkat(fd, "", AT_FDCWD, path.c_str(), AT_EMPTY_PATH) == 0 ? 0 : errno;
        if (error != 0 && error != EEXIST) emptyPathLinks = false;
    }
#endif
    if (error != 0 && error != EEXIST) {
        const std::string self = "/proc/self/fd/" + std::to_string(fd);
        error = ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0 ? 0 : errno;
    }
    return error;
}

// A place for one pending name. Slots are never freed, so that a signal handler may walk them
// at any moment; a slot is used again once its name is cleared. The version is odd while the
// slot holds a name and changes with every name, so that the handler can tell a name that
// changed while it read it. A slot holds names up to its capacity, fixed when it is made: a run
// may hold many names at once (an mbox file for every folder of a cabinet, each put in place only
// when the whole run has succeeded), and a few dozen bytes a name keep that cheap.
struct PendingSlot {
    std::atomic<unsigned long> version{0};
    bool directory = false;  // written before the version that makes the name valid
    size_t capacity = 0;
    char* path = nullptr;
    PendingSlot* next = nullptr;
};

namespace {

std::atomic<PendingSlot*> slots{nullptr};
static_assert(std::atomic<PendingSlot*>::is_always_lock_free && std::atomic<unsigned long>::is_always_lock_free);

// The capacities of slots, powers of two from the smallest to PATH_MAX; a name longer than that
// names no file that the host would open.
constexpr size_t kSmallestSlot = 64;
constexpr size_t kSlotSizes = [] {
    size_t sizes = 1;
    for (size_t size = kSmallestSlot; size < PATH_MAX; size *= 2) ++sizes;
    return sizes;
}();

size_t SizeClass(size_t bytes) {
    size_t sizeClass = 0;
    for (size_t size = kSmallestSlot; size < bytes && size < PATH_MAX; size *= 2) ++sizeClass;
    return sizeClass;
}

size_t CapacityOf(size_t sizeClass) {
    return std::min<size_t>(kSmallestSlot << sizeClass, PATH_MAX);
}

// The slots that hold no name, by capacity, so that taking one costs the same however many
// names are pending. Only Set and Clear use them, never the signal handler.
std::mutex freeSlotsMutex;
std::vector<PendingSlot*> freeSlots[kSlotSizes];

PendingSlot* TakeSlot(size_t sizeClass) {
    {
        std::lock_guard lock(freeSlotsMutex);
        std::vector<PendingSlot*>& free = freeSlots[sizeClass];
        if (!free.empty()) {
            PendingSlot* slot = free.back();
            free.pop_back();
            return slot;
        }
    }
    // Kept for the rest of the program, as every slot is.
    PendingSlot* slot = new PendingSlot;
    slot->capacity = CapacityOf(sizeClass);
    slot->path = new char[slot->capacity]();
    slot->next = slots.load(std::memory_order_relaxed);
    while (!slots.compare_exchange_weak(slot->next, slot, std::memory_order_release, std::memory_order_relaxed)) {
    }
    return slot;
}

void ReleaseSlot(PendingSlot* slot) {
    std::lock_guard lock(freeSlotsMutex);
    freeSlots[SizeClass(slot->capacity)].push_back(slot);
}

// Ends the slot's name: the version becomes even.
void EndName(PendingSlot& slot) {
    if (slot.version.load(std::memory_order_relaxed) % 2 == 1) slot.version.fetch_add(1, std::memory_order_release);
}

}  // namespace

void PendingName::Set(const std::string& path, bool directory) {
    if (slot_ != nullptr) EndName(*slot_);
    // A longer path names no file that the host would open.
    if (path.size() >= PATH_MAX) return;
    if (slot_ != nullptr && slot_->capacity <= path.size()) Clear();
    if (slot_ == nullptr) slot_ = TakeSlot(SizeClass(path.size() + 1));
    std::memcpy(slot_->path, path.c_str(), path.size() + 1);
    slot_->directory = directory;
    slot_->version.fetch_add(1, std::memory_order_release);
}

void PendingName::Clear() {
    if (slot_ == nullptr) return;
    EndName(*slot_);
    ReleaseSlot(slot_);
    slot_ = nullptr;
}

void RemovePendingFiles() noexcept {
    for (PendingSlot* slot = slots.load(std::memory_order_acquire); slot != nullptr; slot = slot->next) {
        const unsigned long before = slot->version.load(std::memory_order_acquire);
        if (before % 2 == 0) continue;
        char path[PATH_MAX];
        std::memcpy(path, slot->path, slot->capacity);
        path[slot->capacity - 1] = '\0';
        const bool directory = slot->directory;
        std::atomic_thread_fence(std::memory_order_acquire);
        if (slot->version.load(std::memory_order_relaxed) != before) continue;
        if (directory) {
            RemoveDirectoryTree(path);
        } else {
            ::unlink(path);
        }
    }
}

namespace {

// Deeper than anything a run builds; a bound keeps a signal handler's stack small.
constexpr int kDeepestTree = 16;

bool EmptyDirectoryAt(int fd, int depth) noexcept {
    // A buffer of each level's own: the entries of a level are still being read when the
    // handler goes down into one of them.
    alignas(8) char entries[2048];
    bool removedSome = true;
    bool left = false;
    // Another pass while one removes something: a directory listed while its entries go may
    // skip some.
    while (removedSome) {
        removedSome = false;
        left = false;
        if (::lseek(fd, 0, SEEK_SET) != 0) return false;
        while (true) {
            const long got = ::syscall(SYS_getdents64, fd, entries, sizeof entries);
            if (got <= 0) break;
            for (long at = 0; at < got;) {
                const auto* entry = reinterpret_cast<const struct dirent64*>(entries + at);
                at += entry->d_reclen;
                const char* name = entry->d_name;
                if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'))) continue;
                if (::unlinkat(fd, name, 0) == 0) {
                    removedSome = true;
                    continue;
                }
                if ((errno == EISDIR || errno == EPERM) && depth < kDeepestTree) {
                    const int inner = ::openat(fd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
                    if (inner >= 0) {
                        EmptyDirectoryAt(inner, depth + 1);
                        ::close(inner);
                    }
                    if (::unlinkat(fd, name, AT_REMOVEDIR) == 0) {
                        removedSome = true;
                        continue;
                    }
                }
                left = true;
            }
        }
    }
    return !left;
}

std::atomic<int> holders{0};
std::atomic<int> heldSignal{0};
static_assert(std::atomic<int>::is_always_lock_free);

}  // namespace

bool EmptyDirectory(int fd) noexcept {
    return EmptyDirectoryAt(fd, 0);
}

bool RemoveDirectoryTree(const char* path) noexcept {
    const int fd = ::open(path, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT;
    // Threads of the run may still be writing into it: a few more passes catch what they add.
    for (int attempt = 0; attempt < 8; ++attempt) {
        EmptyDirectoryAt(fd, 0);
        if (::rmdir(path) == 0 || errno == ENOENT) {
            ::close(fd);
            return true;
        }
        if (errno != ENOTEMPTY && errno != EEXIST) break;
    }
    ::close(fd);
    return false;
}

HeldEnding::HeldEnding() {
    holders.fetch_add(1);
}

HeldEnding::~HeldEnding() {
    if (holders.fetch_sub(1) != 1) return;
    if (const int signal = heldSignal.exchange(0); signal != 0) ::raise(signal);
}

bool HoldBackEnding(int signal) noexcept {
    if (holders.load() == 0) return false;
    int none = 0;
    heldSignal.compare_exchange_strong(none, signal);
    return true;
}

}  // namespace dravlin::platform
