// The directory that an archive is built in: hidden beside its destination, filled, and then
// swapped in whole, so that a reader never sees half an archive and a run that fails leaves
// the archive that was there. Only an empty directory or an earlier archive is ever replaced.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace dravlin::web {

class ArchiveDirectory {
public:
    // Makes the hidden directory ".NAME.XXXXXX" beside destination (and destination's parents
    // when they are missing). Refuses, with the reason in error, a destination that is no
    // directory, or a directory that holds files but is no archive of this program's.
    static std::optional<ArchiveDirectory> Create(const std::string& destination, std::string& error);

    ArchiveDirectory(ArchiveDirectory&& other) noexcept;
    ArchiveDirectory& operator=(ArchiveDirectory&&) = delete;
    // Removes the hidden directory unless it was put in place.
    ~ArchiveDirectory();

    const std::string& Path() const { return path_; }

    // Makes a subdirectory (a path relative to the archive); empty, or what went wrong.
    std::string MakeDirectory(std::string_view relative) const;
    // Writes a new file of the archive; empty, or what went wrong.
    std::string WriteFile(std::string_view relative, std::string_view bytes) const;
    // The same for a file made in parts: produce hands each part to the sink, which answers
    // whether it was written, and stops when it was not.
    using Sink = std::function<bool(std::string_view)>;
    std::string WriteFile(std::string_view relative, const std::function<void(const Sink&)>& produce) const;
    // Copies the file at source into the archive; its size, or none with what went wrong in
    // error (sourceMissing when the source cannot be read, which is no fault of the archive).
    std::optional<uint64_t> CopyFile(const std::string& source, std::string_view relative, std::string& error,
                                     bool& sourceMissing) const;

    // Puts the archive at the destination: exchanged with the old one in one step where the
    // host can, else the old one moved aside first; the old one is then removed. Empty, or
    // what went wrong (the old archive then stays).
    std::string PutInPlace();

private:
    ArchiveDirectory(std::string destination, std::string path, unsigned mode)
        : destination_(std::move(destination)), path_(std::move(path)), mode_(mode) {}

    std::string destination_;
    std::string path_;
    unsigned mode_;  // the permissions the archive gets: the old one's, or a new directory's
};

// Whether the directory is an archive that this program wrote (its index.html says so).
bool IsArchive(const std::string& directory);

}  // namespace dravlin::web
