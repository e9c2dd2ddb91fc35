// Small CIM filing cabinets for tests, samples and benchmarks: the key file CABINET.DAT, the
// folders it names and the In and Out Baskets beside the cabinet directory.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace dravlin::test {

// One 30-byte record of CABINET.DAT. Each part is written as given, cut to its field and
// padded with zero bytes; an empty base name makes an empty slot.
struct KeyFileEntry {
    std::string baseName;     // 8 bytes in the file
    std::string extension;    // 3
    std::string displayName;  // 19, no terminator when it fills the field
};

// CABINET.DAT: the 20-byte header (the signature, zero-padded) and one record per entry.
std::string KeyFileBytes(const std::vector<KeyFileEntry>& entries, std::string_view signature = "CIM KEYFILE");

// The directory name of a key-file folder as it lies on disk: "BASE.EXT", or "BASE" when the
// extension is empty.
std::string FolderDirectoryName(const KeyFileEntry& entry);

struct CabinetFile {
    std::string path;  // relative to the directory that holds the cabinet and its baskets, '/' between components
    std::string bytes;
};

enum class NameCase { AsGiven, Lower };

struct CabinetFixture {
    std::string directory = "CABINET";  // the cabinet directory
    std::vector<KeyFileEntry> keyFile;
    std::vector<CabinetFile> files;  // e.g. "BASKET.IN/MAIL1.MAI", "CABINET/FORUMS.001/A.FRM"

    // "<directory>/CABINET.DAT" from the key file, then the files.
    std::vector<CabinetFile> AllFiles() const;
    // Writes every file under root, making the cabinet directory, BASKET.IN, BASKET.OUT and the
    // directories the files lie in. With NameCase::Lower every name below root is written in
    // lower case, as a copy from a DOS disk may be; the bytes stay as they are. Throws
    // std::runtime_error when something cannot be written.
    void WriteTo(const std::string& root, NameCase nameCase = NameCase::AsGiven) const;
};

}  // namespace dravlin::test
