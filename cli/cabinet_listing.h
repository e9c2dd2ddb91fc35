// The two lists of a filing cabinet as the command line uses them: taken from the engine
// through a block that grows until the list fits, as the cabinet inspector takes them
// (listing/growing_list.h), and copied into plain values; with the text of every failure the
// lists can end with.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace dravlin::cli {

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

// The folders of a cabinet run (convert --cabinet, export --cabinet): the listed folders whose
// directories exist, in the order of the folder list; a folder whose directory does not exist
// is left out with a line that says so, so a damaged cabinet still gives the rest.
struct CabinetRunFolders {
    std::string failure;                      // why the folders cannot be listed; nothing else is set then
    std::vector<CabinetFolder> folders;       // on disk
    std::vector<std::string> skippedFolders;  // a SkippedFolderLine for each folder left out
};

// The folders of the cabinet that a user names: the directory itself or the one below it that
// holds the key file (FindCabinetDirectory).
CabinetRunFolders ListRunFolders(const std::string& cabinet);

// Why the message list of the folder failed, for a result other than LIST_OK; the listing is
// the one that failed (a header that cannot be read is named by the files before it).
std::string MessageListFailure(const std::string& folderDirectory, const MessageListing& listing);

}  // namespace dravlin::cli
