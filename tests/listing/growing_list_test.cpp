// The lists with a growing block: scripted lists for the sizes asked and the block handed on,
// and the shared library's list variants over a folder and a cabinet too large for 65535 bytes.
#include "listing/growing_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <vector>

#include "tests/support/engine_run.h"
#include "tools/fixtures/cabinet_fixture.h"
#include "tools/fixtures/email_fixture.h"

namespace dravlin::listing {
namespace {

// A list that answers LIST_BUFFER_FULL below `fitsFrom` bytes and `finalResult` from there on,
// marking each block with its size so that the reader can tell which one it got.
struct ScriptedList {
    static inline uint32_t fitsFrom = 0;
    static inline uint16_t finalResult = LIST_OK;
    static inline std::vector<uint32_t> sizes;
    static inline bool allZero = true;

    static uint16_t List(const char* directory, void* block, uint32_t size) {
        EXPECT_STREQ(directory, "/cim/CABINET");
        sizes.push_back(size);
        const auto* bytes = static_cast<const unsigned char*>(block);
        allZero = allZero && std::all_of(bytes, bytes + size, [](unsigned char byte) { return byte == 0; });
        std::memcpy(block, &size, sizeof size);
        return size >= fitsFrom ? finalResult : LIST_BUFFER_FULL;
    }
};

TEST(GrowingList, DoublesTheBlockUntilTheListFitsAndReadsTheLastBlockOnly) {
    struct Case {
        uint32_t fitsFrom;
        uint16_t finalResult;
        uint32_t largestBlock;
        std::vector<uint32_t> sizes;
        uint16_t result;
    };
    const Case cases[] = {
        {0, LIST_OK, kLargestListBlock, {65535}, LIST_OK},
        {65535 * 3, LIST_OK, kLargestListBlock, {65535, 131070, 262140}, LIST_OK},
        // A failure other than a full block ends the growing at once.
        {131070, LIST_BAD_MESSAGE, kLargestListBlock, {65535, 131070}, LIST_BAD_MESSAGE},
        {65535, LIST_NO_KEYFILE, kLargestListBlock, {65535}, LIST_NO_KEYFILE},
        // Beyond the largest block the list stays full, with the records of the largest one.
        {UINT32_MAX, LIST_OK, 262140, {65535, 131070, 262140}, LIST_BUFFER_FULL},
        {UINT32_MAX, LIST_OK, 262139, {65535, 131070}, LIST_BUFFER_FULL},
    };
    for (const Case& c : cases) {
        ScriptedList::fitsFrom = c.fitsFrom;
        ScriptedList::finalResult = c.finalResult;
        ScriptedList::sizes.clear();
        ScriptedList::allZero = true;
        std::vector<uint32_t> read;
        const uint16_t result = ListGrowing(
            ScriptedList::List, "/cim/CABINET",
            [&](const void* block) { read.push_back(*static_cast<const uint32_t*>(block)); }, c.largestBlock);
        SCOPED_TRACE(testing::Message() << "fits from " << c.fitsFrom << ", largest " << c.largestBlock);
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(ScriptedList::sizes, c.sizes);
        EXPECT_EQ(read, std::vector<uint32_t>{c.sizes.back()});
        EXPECT_TRUE(ScriptedList::allZero) << "every block is handed over zero-filled";
    }
}

class GrowingListOnTheLibrary : public testing::Test {
protected:
    test::TempDir root;
};

TEST_F(GrowingListOnTheLibrary, ListsAFolderOfThousandsOfMessagesWhole) {
    const std::string folder = root.File("MAIL.001");
    std::filesystem::create_directory(folder);
    constexpr int kMessages = 1500;  // about 600 fit into 65535 bytes
    for (int i = 0; i < kMessages; ++i) {
        test::EMailFixture mail;
        mail.common.subject = "Subject number " + std::to_string(i);
        char name[16];
        std::snprintf(name, sizeof name, "%04d.PLX", i);
        mail.WriteTo(folder + "/" + name);
    }
    std::vector<std::string> subjects;
    const uint16_t result = ListGrowing(DLL_GETMESSAGELISTEX, folder, [&](const void* block) {
        for (const MessageListRecord& record : MessageRecords(block)) subjects.emplace_back(record.subject);
    });
    EXPECT_EQ(result, LIST_OK);
    ASSERT_EQ(subjects.size(), static_cast<size_t>(kMessages));
    EXPECT_EQ(subjects.front(), "Subject number 0");
    EXPECT_EQ(subjects.back(), "Subject number 1499");
}

TEST_F(GrowingListOnTheLibrary, ListsACabinetOfThousandsOfFolders) {
    test::CabinetFixture fixture;
    constexpr int kFolders = 3000;
    for (int i = 0; i < kFolders; ++i) {
        fixture.keyFile.push_back({"F" + std::to_string(i), "001", "Folder " + std::to_string(i)});
    }
    fixture.WriteTo(root.Path());
    std::vector<std::string> names;
    const uint16_t result = ListGrowing(DLL_GETFOLDERLISTEX, root.File("CABINET"), [&](const void* block) {
        for (const FolderListRecord& record : FolderRecords(block)) names.emplace_back(record.name);
    });
    EXPECT_EQ(result, LIST_OK);
    ASSERT_EQ(names.size(), static_cast<size_t>(kFolders + 2));  // the two baskets first
    EXPECT_EQ(names.back(), "Folder 2999");
}

}  // namespace
}  // namespace dravlin::listing
