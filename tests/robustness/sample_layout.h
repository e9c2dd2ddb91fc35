// Where the records of a whole CIM file end, worked out from the file's bytes by walking its
// layout, so that the status of the file cut at any offset can be told without the engine.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace dravlin::test {

// A message body in the order in which the converter reads it.
struct BodyPlace {
    bool fromFile = true;    // false: an e-mail item that only names a file, nothing is read
    size_t start = 0;        // offset of its first byte
    bool sizeUsable = true;  // the size asked for is 1..65503 and allowed by its record
};

struct FileLayout {
    uint8_t fileType = 0;           // 0 for a file that is not a CIM file of a known type
    size_t commonEnd = 0;           // the end of the common header
    size_t headerEnd = 0;           // the end of the last header field that the converter reads
    std::vector<BodyPlace> bodies;  // e-mail: every contents item; thread: every message
    size_t fileSize = 0;
};

// The layout of a whole, sound file; throws std::runtime_error when the bytes end before it does.
FileLayout WalkLayout(const std::string& bytes);

enum class SweepMode { kText, kMaxHeader, kMap, kDatabase };

// The status of the file's first cut bytes converted in that mode (with OPT_MESSAGE), as the
// failure tables give it for a short read.
uint16_t ExpectedStatus(const FileLayout& layout, size_t cut, SweepMode mode);

}  // namespace dravlin::test
