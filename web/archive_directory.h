// The directory that an archive is built in: hidden beside its destination, filled, and then
// swapped in whole, so that a reader never sees half an archive and a run that fails leaves
// the archive that was there. Only an empty directory or an earlier archive is ever replaced,
// and of an earlier archive only what its manifest names: whatever else a user keeps in it is
// moved into the new archive before the swap, never removed.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/temporary_files.h"
#include "web/archive_manifest.h"

namespace dravlin::web {

class ArchiveDirectory {
public:
    // Makes the hidden directory ".NAME.XXXXXX" beside destination (and destination's parents
    // when they are missing), after removing the hidden directories of this command there that no
    // live run holds. Trailing separators are no part of the name; a link to a directory stays
    // and the directory it names is replaced. Refuses, with the reason in error, a destination
    // that is no directory, a directory that holds files but is no archive of this program's (no
    // manifest), and an archive in which a user's file has a name that the archive always writes
    // (alwaysWritten).
    static std::unique_ptr<ArchiveDirectory> Create(const std::string& destination, std::string& error,
                                                    const std::vector<ManifestEntry>& alwaysWritten = {});

    ArchiveDirectory(const ArchiveDirectory&) = delete;
    ArchiveDirectory& operator=(const ArchiveDirectory&) = delete;
    // Removes the hidden directory unless it was put in place.
    ~ArchiveDirectory();

    const std::string& Path() const { return path_; }

    // Makes a subdirectory (a path relative to the archive); empty, or what went wrong.
    std::string MakeDirectory(std::string_view relative);
    // Writes a new file of the archive; empty, or what went wrong.
    std::string WriteFile(std::string_view relative, std::string_view bytes);
    // The same for a file made in parts: produce hands each part to the sink, which answers
    // whether it was written, and stops when it was not.
    using Sink = std::function<bool(std::string_view)>;
    std::string WriteFile(std::string_view relative, const std::function<void(const Sink&)>& produce);
    // Copies the file at source into the archive; its size, or none with what went wrong in
    // error (sourceMissing when the source cannot be read, which is no fault of the archive).
    std::optional<uint64_t> CopyFile(const std::string& source, std::string_view relative, std::string& error,
                                     bool& sourceMissing);

    // Writes the manifest of every file and directory made, moves across what a user keeps in the
    // old archive, and puts the archive at the destination with the old one's owner, group and
    // permissions: exchanged with the old one in one step where the host can, else the old one
    // moved aside first; of the old one, what its manifest names is then removed. Empty, or what
    // went wrong (the old archive then stays as it was).
    std::string PutInPlace();
    // The entries of a user's that were carried into the new archive, and what could not be
    // removed of the old one; for the run's notes.
    const std::vector<std::string>& Notes() const { return notes_; }

private:
    ArchiveDirectory() = default;

    void Record(std::string_view relative, bool directory);
    std::string CarryAndSwap(const std::vector<ManifestEntry>& written);
    void RemoveOldArchive(const std::string& aside, int asideFd);

    std::string given_;        // as the user wrote it, for messages
    std::string destination_;  // links resolved, trailing separators gone
    std::string path_;         // the hidden directory, empty once in place or gone
    int fd_ = -1;              // path_, locked for the run: no other run takes it for a stale one
    int destinationFd_ = -1;   // the old archive (or empty directory), locked the same way
    struct stat old_ {};       // of the destination when destinationFd_ is open
    mode_t newMode_ = 0;       // a new directory's permissions
    std::vector<ManifestEntry> oldEntries_;
    bool holdsUsersFiles_ = false;  // never removed whole then
    platform::PendingName pending_;
    std::mutex writtenMutex_;
    std::vector<ManifestEntry> written_;
    std::vector<std::string> notes_;
};

}  // namespace dravlin::web
