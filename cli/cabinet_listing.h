// The two lists of a filing cabinet as the command line uses them: taken from the engine
// through a zero-filled block, as the cabinet inspector calls it, and copied into plain values;
// with the text of every failure the lists can end with. The block starts at 65535 bytes, the
// size the 16-bit lists take, and grows until the list fits, so a folder of many hundred
// messages or a cabinet of thousands of folders lists whole.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace dravlin::cli {

// The first block that the lists fill, and the largest they may grow to.
inline constexpr uint32_t kListBufferSize = 65535;
inline constexpr uint32_t kLargestListBuffer = 1u << 30;

struct CabinetFolder {
    std::string path;  // the folder's directory, spelt as found on disk
    std::string name;  // display name, Windows-1252 as stored
};

struct FolderListing {
    uint16_t result = 0;  // LIST_*
    std::vector<CabinetFolder> folders;
    std::string keyFile;   // the path of CABINET.DAT as found
    bool damaged = false;  // the key file ends inside a record: the folders before it are listed
};

struct CabinetMessage {
    std::string path;
    uint16_t fileType = 0;
    // Windows-1252 as stored in the file's common header.
    std::string typeText;
    std::string subject;
    std::string owner;
    std::string date;  // "MM/DD/YY", without the line feed that ends it in the list
};

struct MessageListing {
    uint16_t result = 0;  // LIST_*
    std::vector<CabinetMessage> messages;
};

FolderListing ListCabinetFolders(const std::string& cabinetDirectory);
MessageListing ListFolderMessages(const std::string& folderDirectory);

// Why the folder list of the cabinet failed, for a result other than LIST_OK.
std::string FolderListFailure(const std::string& cabinetDirectory, uint16_t result);

// "dravlin: skipped the folder "<name>": <directory> is no directory", for a folder of the list
// whose directory does not exist.
std::string SkippedFolderLine(const CabinetFolder& folder);

// Why the message list of the folder failed, for a result other than LIST_OK; the listing is
// the one that failed (a header that cannot be read is named by the files before it).
std::string MessageListFailure(const std::string& folderDirectory, const MessageListing& listing);

}  // namespace dravlin::cli
