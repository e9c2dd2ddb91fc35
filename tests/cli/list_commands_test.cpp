/*
 * Runs the folders and messages commands on temporary directories filled with made-up key files
 * and message headers, and checks exit status, table and error text. The tests share no state:
 * each one that runs a command builds its own directories first. One test runs no command and
 * instead holds the engine's list of file types against the table loaded from the resources.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "cli/cabinet_listing.h"
#include "engine/file_types.h"
#include "resources/file_type_table.h"
#include "tests/cli/cabinet_cli_fixtures.h"
#include "tests/support/engine_run.h"

namespace dravlin::test {
namespace {

// A column is as wide as its longest cell plus two spaces: the indented basket names take 12
// characters, so the paths begin at the 15th. The basket paths climb out of the cabinet with ".."
// and are printed unresolved.
TEST(FoldersCommand, ListsBasketsThenKeyFileFoldersAsATable) {
    TempDir root;
    SmallCabinet().WriteTo(root.Path());
    const std::string cabinet = root.File("CABINET");
    // With a trailing separator the cabinet is the same and so are its paths.
    for (const std::string& given : {cabinet, cabinet + kSeparator}) {
        const CliRun run = RunDravlin({"folders", given});
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "");
        // The names are padded by characters: the UTF-8 'é' takes two bytes but one column.
        EXPECT_EQ(run.out,
                  "Name          Directory\n"
                  "  In  Basket  " +
                      cabinet +
                      kSeparator + ".." + kSeparator + "BASKET.IN\n"
                      "  Out Basket  " +
                      cabinet +
                      kSeparator + ".." + kSeparator + "BASKET.OUT\n"
                      "Forums        " +
                      cabinet +
                      kSeparator + "FORUMS.001\n"
                      "News \xC3\xA9t\xC3\xA9      " +
                      cabinet +
                      kSeparator + "NEWS\n"
                      "Not on disk   " +
                      cabinet + kSeparator + "GONE.002\n");
    }
}

// Eight files give six rows: the plain text file and the header of type 4 are left out without an
// error. The escaped form of the tab sets the width of the subject column: 16 characters, plus two
// spaces.
TEST(MessagesCommand, ListsTheMessagesWithTheirTypeLabels) {
    TempDir folder;
    // The single bytes E9 and F6 in the headers are é and ö, which the table shows as two-byte
    // UTF-8.
    const std::pair<const char*, std::string> files[] = {
        {"A.PLX", HeaderOnlyBytes(1, "Lunch", "Ann", "CompuServe Mail", Date(1995, 3, 15))},
        {"B.MSG", HeaderOnlyBytes(2, "Caf\xE9 au lait", "Bj\xF6rn", "COOKING", Date(2000, 3, 15))},
        {"C.THD", HeaderOnlyBytes(3, "Tripods", "Cy", "PHOTOFORUM", Date(1999, 12, 31))},
        {"D.ART", HeaderOnlyBytes(5, "Forecast", "Dee", "WEATHER", Date(1996, 7, 4))},
        {"E.ART", HeaderOnlyBytes(5, "No service", "Eve", "", Date(1996, 7, 5))},
        {"F.NWS", HeaderOnlyBytes(6, "Markets\ttoday", "AP", "ENS", Date(2001, 1, 2))},
        {"G.TXT", "plain text\r\n"},
        {"H.CIM", HeaderOnlyBytes(4, "Type four", "Ann", "LIB")},
    };
    for (const auto& [name, bytes] : files) WriteTextFile(folder.File(name), bytes);

    const CliRun run = RunDravlin({"messages", folder.Path()});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    // A display article names its service as owner when it has one; a tab shows escaped.
    EXPECT_EQ(run.out,
              "File   Type          Subject           Owner    Date\n"
              "A.PLX  E-Mail        Lunch             Ann      03/15/95\n"
              "B.MSG  Forum msg     Caf\xC3\xA9 au lait      Bj\xC3\xB6rn    03/15/00\n"
              "C.THD  Forum thrd    Tripods           Cy       12/31/99\n"
              "D.ART  Display art.  Forecast          WEATHER  07/04/96\n"
              "E.ART  Display art.  No service        Eve      07/05/96\n"
              "F.NWS  News story    Markets\\011today  AP       01/02/01\n");
}

// The front end names the types by the strings 4000 to 4004, the command line and the engine by
// the file-type table: the two say the same, row by row.
TEST(TypeLabels, TheFileTypeTableAgreesWithTheStringTable) {
    const resources::FileTypeTable rows = resources::LoadFileTypeTable();
    // Rows are paired by position, so a type added to or moved in one table needs the same change
    // in the other.
    for (size_t i = 0; i < engine::kFileTypes.size(); ++i) {
        const engine::FileTypeInfo& type = engine::kFileTypes[i];
        SCOPED_TRACE(type.longLabel);
        EXPECT_EQ(rows[i].fileType, type.typeByte);
        EXPECT_EQ(rows[i].label, type.shortLabel);
        EXPECT_EQ(rows[i].pattern, std::string("*.") + type.extension);
        // Compares addresses: the lookup must return the entry of kFileTypes itself, not a copy.
        // Two entries with the same type byte would fail here too, as one result cannot equal
        // both.
        EXPECT_EQ(engine::FindFileType(type.typeByte), &type);
    }
    // 0x101 cut down to a byte would be 1, a valid type, so the lookup has to compare the whole
    // number.
    for (const unsigned none : {0u, 4u, 7u, 0xFEu, 0xFFu, 0x101u}) EXPECT_EQ(engine::FindFileType(none), nullptr);
}

// Lists far beyond the 65535 bytes of the first block: the block grows until they fit.
TEST(ListCommands, LongListsAreListedWhole) {
    TempDir root;
    const std::string crowded = root.File("CROWDED");
    const std::string full = root.File("FULL");
    std::filesystem::create_directories(crowded);
    std::filesystem::create_directories(full);
    // Only the key file is written; the 2000 folders do not exist on disk and must be listed all
    // the same.
    std::vector<KeyFileEntry> many;
    for (int i = 0; i < 2000; ++i) many.push_back({"F" + std::to_string(i), "001", "Folder " + std::to_string(i)});
    WriteTextFile(crowded + kSeparator + "CABINET.DAT", KeyFileBytes(many));
    const std::string longText(255, 'x');
    // Two texts of 255 bytes in each of 600 messages make 306,000 bytes, more than four times the
    // first block.
    for (int i = 0; i < 600; ++i) {
        // Counting from 1000 keeps the numbers at four digits, so that name order is also number
        // order and M1599.MSG comes last.
        WriteTextFile(full + kSeparator + "M" + std::to_string(1000 + i) + ".MSG", HeaderOnlyBytes(2, longText, longText, "F"));
    }
    const struct {
        std::vector<std::string> args;
        // The 2 in the folders case stands for the baskets, which are listed although the key file
        // written here does not name them.
        size_t lines;  // the heading, then one per entry
        std::string last;
    } cases[] = {
        {{"folders", crowded}, 1 + 2 + 2000, crowded + kSeparator + "F1999.001\n"},
        {{"messages", full}, 1 + 600, "M1599.MSG"},
    };
    for (const auto& c : cases) {
        const CliRun run = RunDravlin(c.args);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(static_cast<size_t>(std::count(run.out.begin(), run.out.end(), '\n')), c.lines);
        // The search starts before the final newline and so finds the one that ends the line
        // before. For "a\nb\n" it starts at 2, finds 1 and leaves "b\n". With no earlier newline,
        // npos + 1 is 0 and the whole output is taken.
        const std::string lastLine = run.out.substr(run.out.rfind('\n', run.out.size() - 2) + 1);
        EXPECT_NE(lastLine.find(c.last), std::string::npos) << lastLine;
    }
}

// Every list failure: a message naming what failed, no table, exit status 1.
TEST(ListCommands, EveryFailureIsExplained) {
    TempDir root;
    const std::string empty = root.File("EMPTY");
    const std::string shortKey = root.File("SHORT");
    const std::string broken = root.File("BROKEN");
    const std::string brokenFirst = root.File("BROKEN1");
    for (const std::string& directory : {empty, shortKey, broken, brokenFirst}) {
        std::filesystem::create_directories(directory);
    }
    // Nine bytes, so the file opens but ends inside the 20-byte header.
    WriteTextFile(shortKey + kSeparator + "CABINET.DAT", "CIM KEYFI");
    WriteArticle(broken + kSeparator + "A.ART");
    // The unreadable file lies between two good ones: a row already read for A.ART must not reach
    // the output when B.ART fails.
    WriteBrokenArticle(broken + kSeparator + "B.ART");
    WriteArticle(broken + kSeparator + "C.ART");
    // Here the very first message fails, before there is a row to hold back.
    WriteBrokenArticle(brokenFirst + kSeparator + "A.ART");

    const struct {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"folders", empty},
         "dravlin folders: no filing cabinet in " + empty + ": " + empty + kSeparator + "CABINET.DAT cannot be opened: No such file or directory"},
        {{"folders", shortKey},
         "dravlin folders: " + shortKey +
             kSeparator + "CABINET.DAT is no CIM key file: its 20-byte header is missing or does not begin with \"CIM KEYFILE\""},
        {{"messages", broken},
         "dravlin messages: the message file " + broken + kSeparator + "B.ART cannot be opened or its header cannot be read"},
        {{"messages", brokenFirst},
         "dravlin messages: the message file " + brokenFirst + kSeparator + "A.ART cannot be opened or its header cannot be read"},
        {{"messages", root.File("NOWHERE")}, "dravlin messages: " + root.File("NOWHERE") + " is no directory"},
    };
    for (const auto& c : cases) {
        const CliRun run = RunDravlin(c.args);
        EXPECT_EQ(run.status, 1) << c.args[1];
        EXPECT_EQ(run.out, "") << c.args[1];
        // The whole error stream is compared, so the message must be its only line.
        EXPECT_EQ(run.err, c.message + "\n");
    }
}

}  // namespace
}  // namespace dravlin::test
