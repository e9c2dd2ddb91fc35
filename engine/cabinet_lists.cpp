#include "engine/cabinet_lists.h"

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "engine/cim_records.h"
#include "engine/file_types.h"
#include "platform/file_search.h"
#include "platform/name_lookup.h"
#include "platform/paths.h"

namespace dravlin::engine {
namespace {

// One record of CABINET.DAT: a folder's directory name in 8.3 parts and its display name,
// each zero-padded; a name that fills its field has no terminator.
struct KeyFileRecord {
    char baseName[8];
    char extension[3];
    char displayName[19];
};
static_assert(sizeof(KeyFileRecord) == kKeyFileRecordSize);

// The caller's buffer: fixed records from the first byte upward, zero-terminated texts from
// the last byte downward, and always room kept for the terminating record.
class ListArea {
public:
    ListArea(void* buffer, uint32_t size, size_t recordSize)
        : base_(static_cast<char*>(buffer)), size_(size), recordSize_(recordSize) {}

    // Whether one more record whose texts take textBytes (terminators included) fits, with
    // the terminating record still to follow.
    bool HasRoomFor(size_t textBytes) const { return recordSize_ * (records_ + 2) + stored_ + textBytes < size_ - 1; }

    // Stores a text just below the previous one and returns where it lies.
    const char* Store(std::string_view text) {
        stored_ += text.size() + 1;
        char* at = base_ + (size_ - 1 - stored_);
        std::memcpy(at, text.data(), text.size());
        at[text.size()] = 0;
        return at;
    }

    void Append(const void* record) { std::memcpy(base_ + recordSize_ * records_++, record, recordSize_); }

    // The first bytes of a terminating record at the next record place. The caller's buffer
    // need not be aligned for pointers, hence the byte copies.
    void Terminate(const void* bytes, size_t length) { std::memcpy(base_ + recordSize_ * records_, bytes, length); }

private:
    char* base_;
    size_t size_;
    size_t recordSize_;
    size_t records_ = 0;
    size_t stored_ = 0;
};

size_t TextBytes(std::string_view text) { return text.size() + 1; }

bool AddFolder(ListArea& area, std::string_view path, std::string_view name) {
    if (!area.HasRoomFor(TextBytes(path) + TextBytes(name))) return false;
    FolderListRecord record{};
    record.path = area.Store(path);
    record.name = area.Store(name);
    area.Append(&record);
    return true;
}

bool HoldsSeparator(std::string_view part) { return part.find_first_of("/\\") != std::string_view::npos; }

// A damaged or hostile key file must not point the lists outside the cabinet.
bool StaysInCabinet(std::string_view baseName, std::string_view extension) {
    return !HoldsSeparator(baseName) && !HoldsSeparator(extension) && baseName != "." && baseName != "..";
}

uint16_t ListFolders(const std::string& cabinet, ListArea& area) {
    InputFile keyFile;
    if (!keyFile.Open(platform::ResolvePathInDirectory(cabinet, kKeyFileName))) return LIST_NO_KEYFILE;

    // The baskets lie beside the cabinet directory; ".." stays in the path as the caller's
    // cabinet path is used as written.
    const std::string parent = platform::JoinPath(cabinet, "..");
    if (!AddFolder(area, platform::ResolvePathInDirectory(parent, "BASKET.IN"), "  In  Basket")) {
        return LIST_BUFFER_FULL;
    }
    if (!AddFolder(area, platform::ResolvePathInDirectory(parent, "BASKET.OUT"), "  Out Basket")) {
        return LIST_BUFFER_FULL;
    }

    char header[kKeyFileHeaderSize];
    if (keyFile.Read(header, sizeof header) != sizeof header ||
        !std::string_view(header, sizeof header).starts_with(kKeyFileSignature)) {
        return LIST_BAD_KEYFILE;
    }

    KeyFileRecord record;
    while (keyFile.Read(&record, sizeof record) == sizeof record) {
        if (record.baseName[0] == 0) continue;  // an empty slot
        const std::string_view baseName(record.baseName, strnlen(record.baseName, sizeof record.baseName));
        const std::string_view extension(record.extension, strnlen(record.extension, sizeof record.extension));
        if (!StaysInCabinet(baseName, extension)) continue;
        const std::string_view displayName(record.displayName, strnlen(record.displayName, sizeof record.displayName));

        // The dot stays even when the extension is empty; the name lookup finds "NAME" for "NAME.".
        std::string directory(baseName);
        directory.push_back('.');
        directory.append(extension);
        if (!AddFolder(area, platform::ResolvePathInDirectory(cabinet, directory), displayName)) {
            return LIST_BUFFER_FULL;
        }
    }
    return LIST_OK;
}

uint16_t ListMessages(const std::string& folder, ListArea& area) {
    CommonHeader header;
    InputFile file;
    for (const std::string& path : platform::FindFiles(platform::JoinPath(folder, "*.*"))) {
        // One open serves the type test and the header.
        const FileTypeInfo* type = file.Open(path) ? FindFileType(ProbeType(file)) : nullptr;
        if (type == nullptr) continue;
        // The texts are shown as stored: no conversion to the OEM set.
        if (!ReadCommonHeader(header, file, false)) return LIST_BAD_MESSAGE;
        file.Close();

        const char* typeText = type->listTypeText != nullptr ? type->listTypeText : header.serviceName.text;
        const char* owner =
            (type->serviceOwns && header.serviceName.text[0] != 0) ? header.serviceName.text : header.creatorName.text;
        const CimDateTime& created = header.creationDate;
        char date[16];
        std::snprintf(date, sizeof date, "%02d/%02d/%02d\n", created.month, created.day, (70 + created.years) % 100);

        const std::string_view subject = header.subject.text;
        if (!area.HasRoomFor(TextBytes(path) + TextBytes(typeText) + TextBytes(subject) + TextBytes(owner) +
                             TextBytes(date))) {
            return LIST_BUFFER_FULL;
        }
        MessageListRecord record{};
        record.path = area.Store(path);
        record.fileType = type->typeByte;
        record.typeText = area.Store(typeText);
        record.subject = area.Store(subject);
        record.owner = area.Store(owner);
        record.date = area.Store(date);
        area.Append(&record);
    }
    return LIST_OK;
}

}  // namespace

bool IsMessageType(uint8_t fileType) {
    return FindFileType(fileType) != nullptr;
}

uint16_t GetFolderList(const char* cabinetPath, void* buffer, uint32_t bufferSize) noexcept {
    if (buffer == nullptr || bufferSize < sizeof(FolderListRecord)) return LIST_BUFFER_FULL;
    ListArea area(buffer, bufferSize, sizeof(FolderListRecord));
    uint16_t result = LIST_NO_KEYFILE;
    try {
        if (cabinetPath != nullptr) result = ListFolders(cabinetPath, area);
    } catch (...) {
        // Only memory exhaustion throws in here: the list ends as if the buffer were full.
        result = LIST_BUFFER_FULL;
    }
    const FolderListRecord end{};
    area.Terminate(&end, sizeof end);
    return result;
}

uint16_t GetMessageList(const char* folderPath, void* buffer, uint32_t bufferSize) noexcept {
    const MessageListRecord end{};
    if (buffer == nullptr || bufferSize < sizeof end.path) return LIST_BUFFER_FULL;
    ListArea area(buffer, bufferSize, sizeof(MessageListRecord));
    uint16_t result = LIST_OK;
    try {
        if (folderPath != nullptr) result = ListMessages(folderPath, area);
    } catch (...) {
        result = LIST_BUFFER_FULL;
    }
    static_assert(offsetof(MessageListRecord, path) == 0);
    area.Terminate(&end.path, sizeof end.path);
    return result;
}

}  // namespace dravlin::engine
