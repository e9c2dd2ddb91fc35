// A few whole CIM files with the parts that the sample files do not have: every optional part
// of an e-mail and bytes that no reader knows at the end of its records, a forum message
// without its optional fields and one with unknown bytes after them, and a thread with a
// repeated message, an orphan and an empty body. For the truncation sweep and the fuzzers' seed inputs.
#pragma once

#include <string>
#include <vector>

namespace dravlin::test {

struct EdgeCaseFile {
    std::string name;
    std::string bytes;
};

std::vector<EdgeCaseFile> EdgeCaseFiles();

}  // namespace dravlin::test
