// The two cabinet lists on a cabinet built from the input.
//
// Input: the buffer size of the folder list (u16), that of the message lists (u16), a byte of
// switches (bits 0-1: one to four message files; bit 2: every name on disk in lower case, as
// on a copy from a DOS disk), then CABINET.DAT and each message file as a u16 length and that
// many bytes. Message files go by turns into the folder FOLDER.001 of the cabinet and into the
// In Basket. The folder list runs on the cabinet, a message list on every folder it names.
//
// Checked besides the sanitizers: every list holds its terminating record, and every text it
// points to lies, terminated, in the text area of the caller's buffer.
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "dravlinw.h"
#include "engine/cabinet_lists.h"
#include "fuzz/fuzz_input.h"
#include "tests/support/engine_run.h"
#include "tools/fixtures/cim_writer.h"

namespace {

namespace fs = std::filesystem;
using dravlin::fuzz::Fail;

constexpr size_t kMaxListedFolders = 8;  // message lists per input, so that one input stays quick

// The caller's buffer, exactly as large as the size passed, so that a write past its end is seen.
struct CallerBuffer {
    std::unique_ptr<char[]> bytes;
    uint16_t size;
    explicit CallerBuffer(uint16_t size) : bytes(new char[size == 0 ? 1 : size]), size(size) {
        std::memset(bytes.get(), 0xA5, size == 0 ? 1 : size);
    }
};

// The text area: behind the terminating record, before the last byte.
void CheckText(const CallerBuffer& buffer, size_t recordsEnd, const char* text) {
    const char* first = buffer.bytes.get() + recordsEnd;
    const char* last = buffer.bytes.get() + buffer.size - 1;  // never written
    if (text < first || text >= last) Fail("a list text outside the text area");
    if (std::memchr(text, 0, static_cast<size_t>(last - text)) == nullptr) Fail("a list text without terminator");
}

// The folder paths of a folder list.
std::vector<std::string> CheckFolderList(const CallerBuffer& buffer) {
    std::vector<FolderListRecord> records;
    if (buffer.size < sizeof(FolderListRecord)) return {};  // too small for the terminator: untouched
    for (;;) {
        const size_t at = records.size() * sizeof(FolderListRecord);
        if (at + sizeof(FolderListRecord) > buffer.size) Fail("a folder list without its terminating record");
        FolderListRecord record;
        std::memcpy(&record, buffer.bytes.get() + at, sizeof record);
        if (record.path == nullptr && record.name == nullptr) break;
        records.push_back(record);
    }
    const size_t recordsEnd = (records.size() + 1) * sizeof(FolderListRecord);
    std::vector<std::string> paths;
    for (const FolderListRecord& record : records) {
        CheckText(buffer, recordsEnd, record.path);
        CheckText(buffer, recordsEnd, record.name);
        paths.emplace_back(record.path);
    }
    return paths;
}

void CheckMessageList(const CallerBuffer& buffer) {
    if (buffer.size < sizeof(const char*)) return;
    size_t count = 0;
    for (;; ++count) {
        const size_t at = count * sizeof(MessageListRecord);
        if (at + sizeof(const char*) > buffer.size) Fail("a message list without its terminating record");
        const char* path = nullptr;
        std::memcpy(&path, buffer.bytes.get() + at, sizeof path);
        if (path == nullptr) break;
    }
    // The terminator is only the path field, so the text area may begin right after it.
    const size_t recordsEnd = count * sizeof(MessageListRecord) + sizeof(const char*);
    for (size_t i = 0; i < count; ++i) {
        MessageListRecord record;
        std::memcpy(&record, buffer.bytes.get() + i * sizeof record, sizeof record);
        for (const char* text : {record.path, record.typeText, record.subject, record.owner, record.date}) {
            CheckText(buffer, recordsEnd, text);
        }
        const uint16_t type = record.fileType;
        if (type != FILE_TYPE_EMAIL && type != FILE_TYPE_FORUM_MESSAGE && type != FILE_TYPE_FORUM_THREAD &&
            type != FILE_TYPE_DISPLAY_ARTICLE && type != FILE_TYPE_NEWS_STORY) {
            Fail("a message of an unknown type listed");
        }
    }
}

dravlin::test::TempDir& Root() {
    static dravlin::test::TempDir root;
    return root;
}

void Write(const fs::path& path, std::string_view bytes) {
    dravlin::test::CimWriter().Bytes(bytes).WriteTo(path.string());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    dravlin::fuzz::FuzzInput input(data, size);
    const uint16_t folderBufferSize = input.U16();
    const uint16_t messageBufferSize = input.U16();
    const uint8_t switches = input.U8();
    const size_t messageFiles = 1 + (switches & 3);
    const bool lower = (switches & 4) != 0;

    const fs::path root = Root().Path();
    for (const auto& entry : fs::directory_iterator(root)) fs::remove_all(entry.path());
    const fs::path cabinet = root / (lower ? "cabinet" : "CABINET");
    const fs::path folder = cabinet / (lower ? "folder.001" : "FOLDER.001");
    const fs::path inBasket = root / (lower ? "basket.in" : "BASKET.IN");
    for (const fs::path& directory : {folder, inBasket, root / (lower ? "basket.out" : "BASKET.OUT")}) {
        fs::create_directories(directory);
    }
    Write(cabinet / (lower ? "cabinet.dat" : "CABINET.DAT"), input.Sized());
    for (size_t i = 0; i < messageFiles; ++i) {
        const std::string name = (lower ? "msg" : "MSG") + std::to_string(i) + (lower ? ".cim" : ".CIM");
        Write((i % 2 == 0 ? folder : inBasket) / name, input.Sized());
    }

    // The caller's cabinet path is used as written, so it names the directory as it lies on disk.
    const std::string cabinetPath = cabinet.string();
    CallerBuffer folders(folderBufferSize);
    dravlin::engine::GetFolderList(cabinetPath.c_str(), folders.bytes.get(), folders.size);
    std::vector<std::string> paths = CheckFolderList(folders);
    paths.push_back(folder.string());
    if (paths.size() > kMaxListedFolders) paths.erase(paths.begin() + kMaxListedFolders - 1, paths.end() - 1);
    for (const std::string& path : paths) {
        CallerBuffer messages(messageBufferSize);
        dravlin::engine::GetMessageList(path.c_str(), messages.bytes.get(), messages.size);
        CheckMessageList(messages);
    }
    return 0;
}
