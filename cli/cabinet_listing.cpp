/*
 * Runs the engine's folder and message lists through a growing block and copies their records into
 * strings, so a listing stays valid once the block is gone. Failures travel as the list's result
 * code, which the failure functions turn into text afterwards. A cabinet run goes through both
 * stages: it finds the cabinet directory, lists its folders, and then either returns one failure
 * text or sorts the folders into present and skipped ones.
 */
#include "cli/cabinet_listing.h"

#include "cli/cabinet_directory.h"
#include "cli/read_problems.h"
#include "cli/shown_text.h"
#include "dravlinw.h"
#include "engine/cabinet_lists.h"
#include "engine/cim_records.h"
#include "listing/growing_list.h"
#include "platform/file_search.h"
#include "platform/file_system.h"
#include "platform/input_file.h"
#include "platform/name_lookup.h"
#include "platform/paths.h"

namespace dravlin::cli {
namespace {

// A directory given with a trailing separator names the same directory; the lists join their
// names to it with one.
std::string WithoutTrailingSeparators(std::string directory) {
    while (directory.size() > 1 && platform::IsPathSeparator(directory.back())) directory.pop_back();
    // The size test leaves at least one character: "CAB//" becomes "CAB", while "/" stays the root
    // instead of becoming an empty name.
    return directory;
}

// A record's text pointer may be null, and building a std::string from null is undefined, so null
// becomes an empty string.
std::string TextOf(const char* text) {
    return text != nullptr ? std::string(text) : std::string();
}

// The first message file after the ones listed whose header cannot be read: the one the
// list stopped at. Empty when the folder no longer shows one.
std::string UnreadableMessage(const std::string& folderDirectory, const MessageListing& listing) {
    const std::vector<std::string> files =
        platform::FindFiles(platform::JoinPath(WithoutTrailingSeparators(folderDirectory), "*.*"));
    // The last listed path marks where the list stopped, which holds only while this search gives
    // the same spelling and order as the list. With files a, b, c and a, b listed, the probing
    // starts at c. If b has vanished since, the marker is never found and the result is empty.
    auto next = files.begin();
    if (!listing.messages.empty()) {
        while (next != files.end() && *next != listing.messages.back().path) ++next;
        if (next != files.end()) ++next;
    }
    for (; next != files.end(); ++next) {
        // Files of other types are passed over, since a list of messages does not stop at them.
        if (!engine::IsMessageType(engine::ProbeType(*next))) continue;
        platform::InputFile file;
        engine::CommonHeader header;
        if (!file.Open(*next) || !engine::ReadCommonHeader(header, file, false)) return *next;
    }
    return {};
}

// The engine's list for the directory as given, or without its trailing separators.
uint16_t ListGrowing(listing::ListFunction list, const std::string& directory, const listing::BlockReader& read) {
    return listing::ListGrowing(list, WithoutTrailingSeparators(directory), read);
}

}  // namespace

FolderListing ListCabinetFolders(const std::string& cabinetDirectory) {
    FolderListing listing;
    listing.keyFile =
        platform::ResolvePathInDirectory(WithoutTrailingSeparators(cabinetDirectory), engine::kKeyFileName);
    // A key file without a single byte after its header is left to the list's result, which also
    // keeps the subtraction from going below zero. Beyond that, a remainder means a cut record: a
    // header, two whole records and 5 more bytes leave 5, so damaged is set.
    if (const std::optional<platform::HostFileInfo> keyFile = platform::QueryFile(listing.keyFile);
        keyFile && keyFile->size > engine::kKeyFileHeaderSize) {
        listing.damaged = (keyFile->size - engine::kKeyFileHeaderSize) % engine::kKeyFileRecordSize != 0;
    }
    listing.result = ListGrowing(engine::GetFolderList, cabinetDirectory, [&](const void* block) {
        for (const FolderListRecord& record : listing::FolderRecords(block)) {
            listing.folders.push_back({TextOf(record.path), TextOf(record.name)});
        }
    });
    return listing;
}

MessageListing ListFolderMessages(const std::string& folderDirectory) {
    MessageListing listing;
    listing.result = ListGrowing(engine::GetMessageList, folderDirectory, [&](const void* block) {
        for (const MessageListRecord& record : listing::MessageRecords(block)) {
            std::string date = TextOf(record.date);
            // The empty test must come first, because back() on an empty string is undefined.
            if (!date.empty() && date.back() == '\n') date.pop_back();
            listing.messages.push_back({TextOf(record.path), record.fileType, TextOf(record.typeText),
                                        TextOf(record.subject), TextOf(record.owner), std::move(date)});
        }
    });
    return listing;
}

std::string FolderListFailure(const std::string& cabinetDirectory, uint16_t result) {
    const std::string keyFilePath = platform::ResolvePathInDirectory(cabinetDirectory, engine::kKeyFileName);
    const std::string keyFile = ShownName(keyFilePath);
    const std::string cabinet = ShownName(cabinetDirectory);
    switch (result) {
        case LIST_NO_KEYFILE:
            return "no filing cabinet in " + cabinet + ": " + keyFile +
                   " cannot be opened: " + WhyUnreadable(keyFilePath);
        case LIST_BAD_KEYFILE:
            return keyFile +
                   " is no CIM key file: its 20-byte header is missing or does not begin with \"CIM KEYFILE\"";
        case LIST_BUFFER_FULL:
            return "the folder list of " + cabinet + " does not fit in the list's block of " +
                   std::to_string(listing::kLargestListBlock) + " bytes";
        default: return "the folder list of " + cabinet + " failed with result " + std::to_string(result);
    }
}

// The name is stored cabinet text and the path comes from the file system, so each has its own
// conversion for display.
std::string SkippedFolderLine(const CabinetFolder& folder) {
    return "dravlin: skipped the folder \"" + ShownCimText(folder.name) + "\": " + ShownName(folder.path) +
           " is no directory";
}

CabinetRunFolders ListRunFolders(const std::string& cabinet) {
    CabinetRunFolders result;
    const std::string directory = FindCabinetDirectory(cabinet);
    FolderListing listing = ListCabinetFolders(directory);
    // The failure text names the directory that was really searched, which may lie below the one
    // the user gave. Callers must test failure before using the folders, since an empty folder
    // vector alone is no error.
    if (listing.result != LIST_OK) {
        result.failure = FolderListFailure(directory, listing.result);
        return result;
    }
    for (CabinetFolder& folder : listing.folders) {
        if (platform::IsDirectory(folder.path)) {
            result.folders.push_back(std::move(folder));
        } else {
            // The line is built from the folder while its strings are intact; only the other
            // branch moves them out.
            result.skippedFolders.push_back(SkippedFolderLine(folder));
        }
    }
    return result;
}

// The listing must be passed as the failed call left it: its message count and its last path both
// go into the text.
std::string MessageListFailure(const std::string& folderDirectory, const MessageListing& listing) {
    const std::string folder = ShownName(folderDirectory);
    switch (listing.result) {
        case LIST_BUFFER_FULL:
            return "the message list of " + folder + " does not fit in the list's block of " +
                   std::to_string(listing::kLargestListBlock) + " bytes (" + std::to_string(listing.messages.size()) +
                   " messages fitted)";
        case LIST_BAD_MESSAGE: {
            const std::string file = UnreadableMessage(folderDirectory, listing);
            // The folder is searched anew here, so a file repaired or removed in the meantime
            // leaves no name to give.
            if (file.empty()) return "a message file in " + folder + " cannot be opened or its header read";
            return "the message file " + ShownName(file) + " cannot be opened or its header cannot be read";
        }
        default: return "the message list of " + folder + " failed with result " + std::to_string(listing.result);
    }
}

}  // namespace dravlin::cli
