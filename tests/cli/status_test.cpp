#include <gtest/gtest.h>

#include <sstream>

#include "cli/status_log.h"
#include "cli/status_texts.h"
#include "dravlinw.h"
#include "platform/status_window.h"
#include "resources/string_table.h"

namespace dravlin::test {
namespace {

using cli::FindStatusText;
using cli::LoadStatusTexts;
using cli::StatusTextTable;

TEST(StatusTexts, ComeFromTheStringTable) {
    StatusTextTable table;
    ASSERT_TRUE(LoadStatusTexts(table));
    const struct {
        int code;
        const char* text;
    } expected[] = {
        {0, "Ok..."},
        {101, "Error: File not found..."},
        {102, "Error: Invalid file format..."},
        {103, "Error opening file..."},
        {104, "Error reading message header..."},
        {105, "Error reading message body..."},
    };
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(table[i + 1].code, expected[i].code);
        EXPECT_EQ(table[i + 1].text, expected[i].text);
        EXPECT_EQ(FindStatusText(table, expected[i].code), expected[i].text);
    }
    EXPECT_EQ(FindStatusText(table, 999), "Invalid code... Resource file corrupted???");
    EXPECT_EQ(resources::LoadResourceString(2000), nullptr);
    EXPECT_EQ(resources::LoadResourceString(9999), nullptr);
}

const char* TableWithoutBarIn2003(int id) {
    switch (id) {
        case 2001: return "0|Ok...";
        case 2002: return "101|Error: File not found...";
        case 2003: return "102 Error: Invalid file format...";
        default: return resources::LoadResourceString(id);
    }
}

TEST(StatusTexts, AStringWithoutBarStopsTheLoading) {
    StatusTextTable table;
    EXPECT_FALSE(LoadStatusTexts(table, TableWithoutBarIn2003));
    EXPECT_EQ(table[3].code, -1);
    EXPECT_EQ(FindStatusText(table, 101), "Error: File not found...");
    // The entries from the broken one on describe nothing: their codes fall back.
    EXPECT_EQ(FindStatusText(table, 102), "Invalid code... Resource file corrupted???");
    EXPECT_EQ(FindStatusText(table, 105), "Invalid code... Resource file corrupted???");
}

TEST(StatusWindow, ShowsTheExpectedPathElseTheNameAsSent) {
    StatusTextTable table;
    LoadStatusTexts(table);
    std::ostringstream err;
    cli::StatusLog log(table, err);
    const std::vector<std::string> expected{"in/a-long-file-name.art", "in/B.NWS"};
    cli::StatusWindow window(log, expected, false);
    EXPECT_EQ(platform::SendMessage(window.Window(), WM_USER, STATUS_OK, "a-long-file-"), 1);
    EXPECT_EQ(platform::SendMessage(window.Window(), WM_USER, STATUS_HEADER_ERROR, "C.NWS       "), 1);
    EXPECT_EQ(platform::SendMessage(window.Window(), WM_USER, 999, "D.ART       "), 1);
    EXPECT_EQ(platform::SendMessage(window.Window(), WM_USER, STATUS_OK, nullptr), 1);
    log.WriteSummary();
    EXPECT_EQ(err.str(),
              "in/a-long-file-name.art: Ok...\n"
              "C.NWS: Error reading message header...\n"
              "D.ART: Invalid code... Resource file corrupted???\n"
              "3 files, 1 converted, 2 errors\n");
}

// A cabinet folder's other files are no messages: their reports are passed over, and the
// next message still gets its whole path.
TEST(StatusWindow, MessagesOnlyPassesOverFilesThatAreNoMessages) {
    StatusTextTable table;
    LoadStatusTexts(table);
    std::ostringstream err;
    cli::StatusLog log(table, err);
    const std::vector<std::string> expected{"f/notes.txt", "f/gone.msg", "f/broken.art", "f/a-long-name.nws"};
    cli::StatusWindow window(log, expected, true);
    platform::SendMessage(window.Window(), WM_USER, STATUS_BAD_FORMAT, "notes.txt   ");
    platform::SendMessage(window.Window(), WM_USER, STATUS_NOT_FOUND, "gone.msg    ");
    platform::SendMessage(window.Window(), WM_USER, STATUS_HEADER_ERROR, "broken.art  ");
    platform::SendMessage(window.Window(), WM_USER, STATUS_OK, "a-long-name.");
    log.WriteSummary();
    EXPECT_EQ(err.str(),
              "f/broken.art: Error reading message header...\n"
              "f/a-long-name.nws: Ok...\n"
              "2 files, 1 converted, 1 error\n");
}

TEST(StatusLog, HeldLinesGoOutTogetherAndBeforeTheSummary) {
    StatusTextTable table;
    LoadStatusTexts(table);
    std::ostringstream err;
    cli::StatusLog log(table, err);
    log.Report("a.art", STATUS_OK);
    EXPECT_EQ(err.str(), "a.art: Ok...\n");
    log.HoldLines();
    log.Report("b.art", STATUS_OK);
    log.Report("c.art", STATUS_OK);
    EXPECT_EQ(err.str(), "a.art: Ok...\n");
    log.WriteHeld();
    log.Report("d.art", STATUS_OK);
    EXPECT_EQ(err.str(), "a.art: Ok...\nb.art: Ok...\nc.art: Ok...\n");
    log.WriteSummary();
    EXPECT_EQ(err.str(), "a.art: Ok...\nb.art: Ok...\nc.art: Ok...\nd.art: Ok...\n4 files, 4 converted, 0 errors\n");
}

}  // namespace
}  // namespace dravlin::test
