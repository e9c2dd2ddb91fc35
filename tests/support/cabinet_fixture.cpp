/*
 * Builds a small cabinet in memory and lays it out on disk. WriteTo makes the directories first,
 * then writes what AllFiles returns: the key file, encoded by KeyFileBytes into fixed-width
 * fields, followed by the listed files. Paths go through Place, so one switch sets the letter case
 * of the names below the root.
 */
#include "tests/support/cabinet_fixture.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "tests/support/cim_writer.h"

namespace dravlin::test {
namespace {

std::string Field(std::string_view text, size_t size) {
    std::string field(text.substr(0, size));
    field.resize(size, '\0');
    return field;
}

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; });
    return text;
}

// Only the relative part is lowered: root already exists, and where names respect case a lowered
// root would be another directory.
std::filesystem::path Place(const std::string& root, const std::string& relative, NameCase nameCase) {
    return std::filesystem::path(root) / (nameCase == NameCase::Lower ? Lower(relative) : relative);
}

void MakeDirectories(const std::filesystem::path& path) {
    // A directory that already exists sets no error, so repeated calls for one path are harmless.
    std::error_code error;
    std::filesystem::create_directories(path, error);
    if (error) throw std::runtime_error("cannot make " + path.string());
}

}  // namespace

std::string KeyFileBytes(const std::vector<KeyFileEntry>& entries, std::string_view signature) {
    CimWriter file;
    file.Bytes(Field(signature, 20));
    for (const KeyFileEntry& entry : entries) {
        // 8 + 3 + 19 = 30 bytes whatever the texts' lengths, so record i starts at 20 + 30 * i,
        // the third at 80.
        file.Bytes(Field(entry.baseName, 8)).Bytes(Field(entry.extension, 3)).Bytes(Field(entry.displayName, 19));
    }
    return file.Bytes();
}

std::string FolderDirectoryName(const KeyFileEntry& entry) {
    return entry.extension.empty() ? entry.baseName : entry.baseName + "." + entry.extension;
}

std::vector<CabinetFile> CabinetFixture::AllFiles() const {
    // The key file goes first, so an entry in files with the same path replaces it when WriteTo
    // runs.
    std::vector<CabinetFile> all{{directory + "/CABINET.DAT", KeyFileBytes(keyFile)}};
    all.insert(all.end(), files.begin(), files.end());
    return all;
}

void CabinetFixture::WriteTo(const std::string& root, NameCase nameCase) const {
    for (const char* made : {"BASKET.IN", "BASKET.OUT"}) MakeDirectories(Place(root, made, nameCase));
    MakeDirectories(Place(root, directory, nameCase));
    for (const CabinetFile& file : AllFiles()) {
        const std::filesystem::path path = Place(root, file.path, nameCase);
        MakeDirectories(path.parent_path());
        CimWriter().Bytes(file.bytes).WriteTo(path.string());
    }
}

}  // namespace dravlin::test
