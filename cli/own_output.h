// The files that a run writes, known by device and inode whatever path names them, so that a
// run never reads its own output, or that of an earlier run into the same place, as a source.
#pragma once

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/file_search.h"

namespace dravlin::cli {

class OwnOutput {
public:
    // The output file itself (nothing when it does not exist yet).
    void AddFile(const std::string& path);
    // The files of a directory that the run writes into whose names end in suffix, letters
    // compared without regard to case; an empty suffix: every file in it.
    void AddDirectory(const std::string& directory, std::string suffix = {});
    // Whether the file at path is one of them.
    bool Holds(const std::string& path) const;

private:
    std::set<platform::FileIdentity> files_;  // an earlier archive names tens of thousands
    std::vector<std::pair<platform::FileIdentity, std::string>> directories_;
};

}  // namespace dravlin::cli
