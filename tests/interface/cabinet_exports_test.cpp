// The cabinet lists through the shared library's C exports, with no DRAVLININIT before them.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "dravlinw.h"
#include "tests/support/engine_run.h"
#include "tools/fixtures/cabinet_fixture.h"
#include "tools/fixtures/cim_writer.h"

namespace dravlin::test {
namespace {

// Copies one record out of the raw block, counting in records, not bytes. memcpy avoids reading a
// char buffer through a pointer of another type. Pointers inside the record are copied as they
// are, so the text they point to must still be there when it is compared.
template <typename Record>
Record RecordAt(const std::vector<char>& buffer, size_t index) {
    Record record;
    std::memcpy(&record, buffer.data() + index * sizeof record, sizeof record);
    return record;
}

TEST(CabinetExports, ListFoldersAndMessagesWithoutInitialisation) {
    CommonHeaderFields header;
    header.fileType = 2;
    header.subject = "Question";
    header.creatorName = "Bob";
    header.serviceName = "Cooking Forum";
    header.created = Date(2000, 3, 15);
    CabinetFixture cabinet;
    // The key file entry gives the directory FORUMS.001 its display name "Forums"; the message
    // file below has to lie in the directory of that name to be listed under it.
    cabinet.keyFile = {{"FORUMS", "001", "Forums"}};
    cabinet.files = {{"CABINET/FORUMS.001/Q.FRM", CimWriter().CommonHeader(header).Bytes()}};
    TempDir root;
    cabinet.WriteTo(root.Path());

    std::vector<char> buffer(65535, 0);
    ASSERT_EQ(DLL_GETFOLDERLIST(root.File("CABINET").c_str(), buffer.data(), 65535), LIST_OK);
    // Records 0 and 1 are the two baskets, so the first folder from the key file is at index 2. A
    // record with a null path ends the list.
    const auto forums = RecordAt<FolderListRecord>(buffer, 2);
    ASSERT_NE(forums.path, nullptr);
    EXPECT_STREQ(forums.path, root.File("CABINET/FORUMS.001").c_str());
    EXPECT_STREQ(forums.name, "Forums");
    EXPECT_EQ(RecordAt<FolderListRecord>(buffer, 3).path, nullptr);

    // The path from the folder list goes into the message list unchanged, as a caller walking the
    // cabinet would use it.
    const std::string folder = forums.path;
    std::vector<char> messages(65535, 0);
    ASSERT_EQ(DLL_GETMESSAGELIST(folder.c_str(), messages.data(), 65535), LIST_OK);
    const auto question = RecordAt<MessageListRecord>(messages, 0);
    ASSERT_NE(question.path, nullptr);
    EXPECT_STREQ(question.path, (folder + kSeparator + "Q.FRM").c_str());
    EXPECT_EQ(question.fileType, 2);
    EXPECT_STREQ(question.typeText, "Cooking Forum");
    EXPECT_STREQ(question.subject, "Question");
    EXPECT_STREQ(question.owner, "Bob");
    // The date text has a two-digit year and ends in a newline, which is part of the value.
    EXPECT_STREQ(question.date, "03/15/00\n");
    EXPECT_EQ(RecordAt<MessageListRecord>(messages, 1).path, nullptr);
}

// Beyond the 16-bit block: the same lists in a block of a size the 32-bit variants take.
TEST(CabinetExports, TheLongVariantsListWhatNoSixteenBitBlockHolds) {
    CommonHeaderFields header;
    header.fileType = 2;
    header.subject = std::string(200, 's');
    header.creatorName = "Bob";
    CabinetFixture cabinet;
    // The subjects alone need 600 times 200, or 120000 bytes, far beyond 65535. Numbering from
    // 1000 keeps the names equally long, so name order is number order and the last record, 599,
    // is M1599.MSG.
    for (int i = 0; i < 600; ++i) {
        cabinet.files.push_back({"CABINET/FORUMS.001/M" + std::to_string(1000 + i) + ".MSG",
                                 CimWriter().CommonHeader(header).Bytes()});
    }
    // In 65535 bytes, 2000 folders would have under 33 bytes each for record, path and name
    // together.
    for (int i = 0; i < 2000; ++i) cabinet.keyFile.push_back({"F" + std::to_string(i), "001", "Folder"});
    TempDir root;
    cabinet.WriteTo(root.Path());
    const std::string folder = root.File("CABINET/FORUMS.001");

    std::vector<char> small(65535, 0);
    EXPECT_EQ(DLL_GETMESSAGELIST(folder.c_str(), small.data(), 65535), LIST_BUFFER_FULL);
    EXPECT_EQ(DLL_GETFOLDERLIST(root.File("CABINET").c_str(), small.data(), 65535), LIST_BUFFER_FULL);
    constexpr uint32_t kLarge = 1u << 20;
    std::vector<char> large(kLarge, 0);
    ASSERT_EQ(DLL_GETMESSAGELISTEX(folder.c_str(), large.data(), kLarge), LIST_OK);
    EXPECT_STREQ(RecordAt<MessageListRecord>(large, 599).path, (folder + kSeparator + "M1599.MSG").c_str());
    EXPECT_EQ(RecordAt<MessageListRecord>(large, 600).path, nullptr);
    // The block is used a second time; clearing it keeps remains of the message list from being
    // read as folder records.
    std::fill(large.begin(), large.end(), 0);
    ASSERT_EQ(DLL_GETFOLDERLISTEX(root.File("CABINET").c_str(), large.data(), kLarge), LIST_OK);
    // Two baskets come before the key file entries, so F1999 is at index 2001 and the end mark at
    // 2002.
    EXPECT_STREQ(RecordAt<FolderListRecord>(large, 2001).path, root.File("CABINET/F1999.001").c_str());
    EXPECT_EQ(RecordAt<FolderListRecord>(large, 2002).path, nullptr);
}

}  // namespace
}  // namespace dravlin::test
