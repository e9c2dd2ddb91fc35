/*
 * Tests FindEntries and HasSubdirectory on real directories. The fixture builds the same small
 * tree anew for each of its tests, which then search it with a pattern and a mask of attributes.
 * Names reduces the results to strings, so that one list states which entries are found, of which
 * kind and in which order.
 */
#include "platform/directory_search.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "tests/support/engine_run.h"

namespace dravlin::platform {
namespace {

using test::TempDir;

// A directory gets a "/" at its end, so a wrong kind fails the comparison just as a wrong name
// does.
std::vector<std::string> Names(const std::vector<FoundEntry>& entries) {
    std::vector<std::string> names;
    for (const FoundEntry& entry : entries) names.push_back(entry.name + (entry.directory ? "/" : ""));
    return names;
}

class DirectorySearchTest : public ::testing::Test {
protected:
    // The tree has an entry for each distinction the search makes: files, directories, hidden
    // names, links to a file and to a directory. The dangling link and the FIFO also match
    // "*.plx", but no expected list holds them.
    DirectorySearchTest() {
        for (const char* name : {"b.plx", "A.PLX", "notes.txt", ".hidden.plx"}) std::ofstream(dir_.File(name)) << "x";
        for (const char* name : {"sub", "Cim.plx", ".git"}) std::filesystem::create_directory(dir_.File(name));
        std::filesystem::create_symlink(dir_.File("sub"), dir_.File("link"));
        std::filesystem::create_symlink(dir_.File("b.plx"), dir_.File("c.plx"));
        std::filesystem::create_symlink(dir_.File("nowhere"), dir_.File("dangling.plx"));
        ::mkfifo(dir_.File("pipe.plx").c_str(), 0600);
    }
    std::string Pattern(const char* name) const { return dir_.File(name); }
    TempDir dir_;
};

TEST_F(DirectorySearchTest, TheMaskChoosesFilesDirectoriesAndHiddenEntries) {
    struct Case {
        const char* pattern;
        unsigned attributes;
        std::vector<std::string> names;
    };
    // Names come in byte order, so "Cim.plx" stands before "b.plx". A link counts as what it leads
    // to: "c.plx" is a file and "link" a directory. kSearchHidden adds hidden entries of the kinds
    // asked for and leaves the visible ones in. "*.*" also matches "sub", which has no dot.
    const Case cases[] = {
        {"*.plx", kSearchFiles, {"A.PLX", "b.plx", "c.plx"}},
        {"*.plx", kSearchDirectories, {"Cim.plx/"}},
        {"*.plx", kSearchFiles | kSearchDirectories, {"A.PLX", "Cim.plx/", "b.plx", "c.plx"}},
        {"*.*", kSearchDirectories, {"Cim.plx/", "link/", "sub/"}},
        {"*.*", kSearchDirectories | kSearchHidden, {".git/", "Cim.plx/", "link/", "sub/"}},
        {"*.plx", kSearchFiles | kSearchHidden, {".hidden.plx", "A.PLX", "b.plx", "c.plx"}},
        {"*.nws", kSearchFiles | kSearchDirectories, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Names(FindEntries(Pattern(c.pattern), c.attributes)), c.names) << c.pattern << " " << c.attributes;
    }
}

TEST_F(DirectorySearchTest, ReadOnlyFilesAreMarked) {
    ::chmod(dir_.File("b.plx").c_str(), 0444);
    const std::vector<FoundEntry> found = FindEntries(Pattern("b.plx"), kSearchFiles);
    // This must end the test on failure, since the lines below read the first element.
    ASSERT_EQ(found.size(), 1u);
    // A process that may write everything (root) sees no read-only file.
    EXPECT_EQ(found[0].readOnly, ::geteuid() != 0);
    EXPECT_FALSE(found[0].hidden);
}

TEST_F(DirectorySearchTest, AMissingDirectoryGivesNothing) {
    EXPECT_TRUE(FindEntries(dir_.File("missing/*.*"), kSearchFiles | kSearchDirectories).empty());
    EXPECT_FALSE(HasSubdirectory(dir_.File("missing")));
}

// Only direct children count. "files" holds just a regular file and "hidden" just ".git", so both
// give false, while a link to a directory is enough for true.
TEST(HasSubdirectory, OnlyVisibleDirectoriesCount) {
    TempDir dir;
    std::filesystem::create_directories(dir.File("files"));
    std::ofstream(dir.File("files/a.plx")) << "x";
    std::filesystem::create_directories(dir.File("hidden/.git"));
    std::filesystem::create_directories(dir.File("tree/leaf"));
    std::filesystem::create_directories(dir.File("linked"));
    std::filesystem::create_symlink(dir.File("tree"), dir.File("linked/to-tree"));
    EXPECT_FALSE(HasSubdirectory(dir.File("files")));
    EXPECT_FALSE(HasSubdirectory(dir.File("hidden")));
    EXPECT_TRUE(HasSubdirectory(dir.File("tree")));
    EXPECT_TRUE(HasSubdirectory(dir.File("linked")));
    // A path that already ends in a slash must work as well.
    EXPECT_TRUE(HasSubdirectory(dir.Path() + "/"));
}

}  // namespace
}  // namespace dravlin::platform
