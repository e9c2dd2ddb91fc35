/*
 * Checks how a file name asked for in one case is matched to the spelling on disk.
 * ResolveNameInDirectory returns the entry's name, or the asked name unchanged when nothing fits,
 * and ResolvePathInDirectory joins that answer to the directory. The table gives each case its own
 * directory, since several depend on exactly which spellings lie side by side.
 */
#include "platform/name_lookup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/engine_run.h"
#include "tools/fixtures/cim_writer.h"

namespace dravlin::test {
namespace {

struct LookupCase {
    const char* what;
    std::vector<std::string> entries;  // a trailing '/' makes a directory
    std::string name;
    std::string found;
};

// Names that differ only in case need a file system that tells them apart; Windows has its own
// table of cases (windows_rules_test.cpp).
#ifndef _WIN32
TEST(ResolveNameInDirectory, FindsTheSpellingOnDisk) {
    // The order of preference shows where several entries fit. For a name ending in a dot, dotted
    // entries come first: "FORUMS." takes "forums." although "FORUMS" agrees in case. Among the
    // undotted ones the same case wins, so "forums." takes "forums" although "FORUMs" is earlier
    // in byte order. Otherwise byte order decides, and "Cabinet.Dat" comes before "cabinet.dat".
    const LookupCase cases[] = {
        {"exact spelling wins", {"CABINET.DAT", "Cabinet.dat", "cabinet.dat"}, "CABINET.DAT", "CABINET.DAT"},
        {"copied in lower case", {"cabinet.dat"}, "CABINET.DAT", "cabinet.dat"},
        {"first in byte order", {"cabinet.dat", "Cabinet.Dat"}, "CABINET.DAT", "Cabinet.Dat"},
        {"a directory", {"basket.in/"}, "BASKET.IN", "basket.in"},
        {"only ASCII letters fold", {"caf\xe9.dat"}, "CAF\xc9.DAT", "CAF\xc9.DAT"},
        {"nothing matches", {"CABINET.BAK", "CABINET"}, "CABINET.DAT", "CABINET.DAT"},
        {"empty extension, exact", {"FORUMS.", "FORUMS/"}, "FORUMS.", "FORUMS."},
        {"empty extension, without the dot", {"forums/"}, "FORUMS.", "forums"},
        {"empty extension, same case before other case", {"FORUMs/", "forums/"}, "forums.", "forums"},
        {"empty extension, the dotted name first", {"FORUMS/", "forums./"}, "FORUMS.", "forums."},
        {"a longer name is no match", {"FORUMS.0011", "FORUMS.00"}, "FORUMS.001", "FORUMS.001"},
    };
    for (const LookupCase& c : cases) {
        TempDir dir;
        for (const std::string& entry : c.entries) {
            // The slash is only a mark in the table and is cut off before the directory is made.
            // The look at the last character needs a non-empty entry.
            if (entry.back() == '/') {
                std::filesystem::create_directory(dir.File(entry.substr(0, entry.size() - 1)));
            } else {
                CimWriter().Bytes("x").WriteTo(dir.File(entry));
            }
        }
        EXPECT_EQ(platform::ResolveNameInDirectory(dir.Path(), c.name), c.found) << c.what;
    }
}
#endif

TEST(ResolveNameInDirectory, KeepsTheNameWhereNothingCanBeListed) {
    TempDir dir;
    // A directory that can't be listed is no error here; the caller gets its own name back.
    EXPECT_EQ(platform::ResolveNameInDirectory(dir.File("missing"), "CABINET.DAT"), "CABINET.DAT");
}

TEST(ResolvePathInDirectory, JoinsTheSpellingFound) {
    TempDir dir;
    CimWriter().Bytes("x").WriteTo(dir.File("cabinet.dat"));
    EXPECT_EQ(platform::ResolvePathInDirectory(dir.Path(), "CABINET.DAT"), dir.Path() + kSeparator + "cabinet.dat");
    // Without a match the path is still joined, with the name as it was asked for.
    EXPECT_EQ(platform::ResolvePathInDirectory(dir.Path(), "OTHER.DAT"), dir.Path() + kSeparator + "OTHER.DAT");
}

}  // namespace
}  // namespace dravlin::test
