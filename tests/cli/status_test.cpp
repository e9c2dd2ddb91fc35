#include <gtest/gtest.h>

#include <sstream>

#include "cli/shown_text.h"
#include "cli/status_log.h"
#include "cli/status_texts.h"
#include "dravlinw.h"
#include "engine/status_window.h"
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
    EXPECT_EQ(engine::SendMessage(window.Window(), WM_USER, STATUS_OK, "a-long-file-"), 1);
    EXPECT_EQ(engine::SendMessage(window.Window(), WM_USER, STATUS_HEADER_ERROR, "C.NWS       "), 1);
    EXPECT_EQ(engine::SendMessage(window.Window(), WM_USER, 999, "D.ART       "), 1);
    EXPECT_EQ(engine::SendMessage(window.Window(), WM_USER, STATUS_OK, nullptr), 1);
    log.WriteSummary();
    EXPECT_EQ(err.str(),
              "in/a-long-file-name.art: Ok...\n"
              "C.NWS: Error reading message header...\n"
              "D.ART: Invalid code... Resource file corrupted???\n"
              "3 files, 1 converted, 2 errors\n");
}

// A cabinet folder's other files are no messages: their reports are passed over, and the
// next message still gets its whole path. A file that the search found and that is gone by its
// turn is no such file: it is an error.
TEST(StatusWindow, MessagesOnlyPassesOverFilesThatAreNoMessages) {
    StatusTextTable table;
    LoadStatusTexts(table);
    std::ostringstream err;
    cli::StatusLog log(table, err);
    const std::vector<std::string> expected{"f/notes.txt", "f/gone.msg", "f/broken.art", "f/a-long-name.nws"};
    cli::StatusWindow window(log, expected, true);
    engine::SendMessage(window.Window(), WM_USER, STATUS_BAD_FORMAT, "notes.txt   ");
    engine::SendMessage(window.Window(), WM_USER, STATUS_NOT_FOUND, "gone.msg    ");
    engine::SendMessage(window.Window(), WM_USER, STATUS_HEADER_ERROR, "broken.art  ");
    engine::SendMessage(window.Window(), WM_USER, STATUS_OK, "a-long-name.");
    log.WriteSummary();
    EXPECT_EQ(err.str(),
              "f/gone.msg: Error: File not found...\n"
              "f/broken.art: Error reading message header...\n"
              "f/a-long-name.nws: Ok...\n"
              "3 files, 1 converted, 2 errors\n");
}

// Where no terminal watches, the lines go out in blocks: when one is full, when the run waits
// (WriteHeld), before a note and before the summary; always in the order of the reports.
TEST(StatusLog, LinesGoOutInBlocksAndBeforeTheSummary) {
    StatusTextTable table;
    LoadStatusTexts(table);
    std::ostringstream err;
    cli::StatusLog log(table, err);
    log.Report("a.art", STATUS_OK);
    log.Report("b.art", STATUS_OK);
    EXPECT_EQ(err.str(), "");
    log.WriteHeld();
    EXPECT_EQ(err.str(), "a.art: Ok...\nb.art: Ok...\n");
    log.Report("c.art", STATUS_OK);
    log.WriteNote("a note");
    EXPECT_EQ(err.str(), "a.art: Ok...\nb.art: Ok...\nc.art: Ok...\na note\n");
    log.Report("d.art", STATUS_OK);
    log.WriteSummary();
    EXPECT_EQ(err.str(),
              "a.art: Ok...\nb.art: Ok...\nc.art: Ok...\na note\nd.art: Ok...\n4 files, 4 converted, 0 errors\n");

    // Many lines: full blocks go out as the run goes, whole lines each, and nothing is lost.
    std::ostringstream many;
    cli::StatusLog big(table, many);
    std::string expected;
    const std::string longName(20000, 'n');
    for (int i = 0; i < 100; ++i) {
        const std::string name = std::to_string(i) + (i % 10 == 9 ? longName + ".art" : ".art");
        big.Report(name, STATUS_OK);
        expected += name + ": Ok...\n";
    }
    EXPECT_FALSE(many.str().empty());
    EXPECT_LT(many.str().size(), expected.size());
    EXPECT_EQ(expected.compare(0, many.str().size(), many.str()), 0);
    EXPECT_EQ(many.str().back(), '\n');
    big.WriteSummary();
    EXPECT_EQ(many.str(), expected + "100 files, 100 converted, 0 errors\n");
}

// On a terminal the lines held while workers run go out together.
TEST(StatusLog, HeldLinesOnATerminalGoOutTogether) {
    StatusTextTable table;
    LoadStatusTexts(table);
    std::ostringstream err;
    cli::StatusLog log(table, err, {cli::Verbosity::kQuiet, true});
    log.Report("a.art", STATUS_BAD_FORMAT);
    const std::string first = err.str();
    EXPECT_NE(first.find("a.art: "), std::string::npos);
    log.HoldLines();
    log.Report("b.art", STATUS_BAD_FORMAT);
    EXPECT_EQ(err.str(), first);
    log.WriteHeld();
    EXPECT_NE(err.str().find("b.art: "), std::string::npos);
}

// Names from the host are UTF-8: every control character (C0, DEL, C1), every bidirectional
// control and every byte that begins no valid character shows as \ooo, one per byte.
TEST(ShownText, NamesShowEveryUnsafeByteEscaped) {
    const struct {
        std::string name;
        std::string shown;
    } cases[] = {
        {"plain.art", "plain.art"},
        {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80"},
        {"tab\there\x1b[31m\x7F", "tab\\011here\\033[31m\\177"},
        {"c1 \xC2\x80 \xC2\x9B \xC2\x9F", "c1 \\302\\200 \\302\\233 \\302\\237"},
        {"nbsp\xC2\xA0ok", "nbsp\xC2\xA0ok"},
        {"\xE2\x80\xAA\xE2\x80\xAE\xE2\x81\xA6\xE2\x81\xA9",
         "\\342\\200\\252\\342\\200\\256\\342\\201\\246\\342\\201\\251"},
        // Next to the bidirectional controls, and no control: U+2029 and U+206A.
        {"\xE2\x80\xA9\xE2\x81\xAA", "\xE2\x80\xA9\xE2\x81\xAA"},
        {"latin1 \xE9t\xE9", "latin1 \\351t\\351"},
        {"stray \x80 \xFF", "stray \\200 \\377"},
        {"overlong \xC0\xAF", "overlong \\300\\257"},
        {"surrogate \xED\xA0\x80", "surrogate \\355\\240\\200"},
        {"beyond \xF4\x90\x80\x80", "beyond \\364\\220\\200\\200"},
        {"cut \xE2\x82", "cut \\342\\202"},
        {"cut then ASCII \xE2\x82x", "cut then ASCII \\342\\202x"},
    };
    for (const auto& c : cases) EXPECT_EQ(cli::ShownName(c.name), c.shown) << ::testing::PrintToString(c.name);
}

// Texts of CIM files are Windows-1252: shown in UTF-8, a control character as the file's byte.
TEST(ShownText, CimTextsShowTheirControlBytesEscaped) {
    const struct {
        std::string text;
        std::string shown;
    } cases[] = {
        {"Caf\xE9 \x80 \x9B", "Caf\xC3\xA9 \xE2\x82\xAC \xE2\x80\xBA"},
        {"\x81\x8D\x8F\x90\x9D", "\\201\\215\\217\\220\\235"},
        {"Markets\ttoday\x1b\x7F", "Markets\\011today\\033\\177"},
    };
    for (const auto& c : cases) EXPECT_EQ(cli::ShownCimText(c.text), c.shown) << ::testing::PrintToString(c.text);
    EXPECT_EQ(cli::ShownWidth(cli::ShownCimText("Caf\xE9 \x9D")), 9u);
}

}  // namespace
}  // namespace dravlin::test
