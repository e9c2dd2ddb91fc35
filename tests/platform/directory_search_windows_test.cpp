// The file selector's directory search on Windows: the DOS attributes tell hidden and system
// entries, a drive letter and either separator name the directory, and names come in byte order.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/directory_search.h"
#include "platform/file_search.h"
#include "platform/windows/host_files.h"
#include "tests/support/engine_run.h"
#include "tools/fixtures/cim_writer.h"

namespace dravlin::platform {
namespace {

using Names = std::vector<std::string>;

// Keeps the order of the entries and marks directories with a slash, so one comparison checks
// names, kinds and order together.
Names Listed(const std::vector<FoundEntry>& entries) {
    Names names;
    for (const FoundEntry& entry : entries) names.push_back(entry.name + (entry.directory ? "/" : ""));
    return names;
}

// The call replaces the whole attribute set instead of adding to it. A failed ASSERT_TRUE returns
// from this helper only, and the calling test goes on.
void SetAttributes(const std::string& path, DWORD attributes) {
    ASSERT_TRUE(SetFileAttributesW(WidePath(path).c_str(), attributes)) << path;
}

// Files b.plx, A.PLX, notes.txt, .dot.plx, h.plx (hidden), s.plx (system), r.plx (read-only);
// directories sub, Cim.plx, .git, hid (hidden), sys (system).
class WindowsDirectorySearch : public ::testing::Test {
protected:
    void SetUp() override {
        // The files are written before any attribute is set, since a read-only file can't be
        // opened for writing.
        for (const char* name : {"b.plx", "A.PLX", "notes.txt", ".dot.plx", "h.plx", "s.plx", "r.plx"}) {
            test::CimWriter().Bytes("x").WriteTo(dir_.File(name));
        }
        for (const char* name : {"sub", "Cim.plx", ".git", "hid", "sys"})
            std::filesystem::create_directory(dir_.File(name));
        SetAttributes(dir_.File("h.plx"), FILE_ATTRIBUTE_HIDDEN);
        SetAttributes(dir_.File("s.plx"), FILE_ATTRIBUTE_SYSTEM);
        SetAttributes(dir_.File("r.plx"), FILE_ATTRIBUTE_READONLY);
        SetAttributes(dir_.File("hid"), FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN);
        SetAttributes(dir_.File("sys"), FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_SYSTEM);
    }
    // Runs before dir_ is destroyed. Windows' DeleteFile refuses a read-only file, so r.plx has to
    // be made normal first.
    void TearDown() override {
        for (const char* name : {"h.plx", "s.plx", "r.plx"}) SetAttributes(dir_.File(name), FILE_ATTRIBUTE_NORMAL);
    }
    // googletest builds a new fixture object for each test, so entries that one test adds are not
    // seen by another.
    test::TempDir dir_;
};

// Without kSearchHidden three kinds of entry stay out: dot names, hidden ones and system ones.
// That is why "?.plx" gives neither h.plx nor s.plx, though both fit the pattern. Letter case
// doesn't matter in matching: "*.PLX" finds Cim.plx.
TEST_F(WindowsDirectorySearch, TheMaskChoosesFilesDirectoriesAndHiddenEntries) {
    const struct {
        const char* pattern;
        unsigned attributes;
        // Expected in byte order, where "." comes before capitals and capitals before small
        // letters: .dot.plx, A.PLX, b.plx.
        Names names;
    } cases[] = {
        {"*.plx", kSearchFiles, {"A.PLX", "b.plx", "r.plx"}},
        {"*.PLX", kSearchDirectories, {"Cim.plx/"}},
        {"*.plx", kSearchFiles | kSearchDirectories, {"A.PLX", "Cim.plx/", "b.plx", "r.plx"}},
        {"*.*", kSearchDirectories, {"Cim.plx/", "sub/"}},
        {"*.*", kSearchDirectories | kSearchHidden, {".git/", "Cim.plx/", "hid/", "sub/", "sys/"}},
        {"*.plx", kSearchFiles | kSearchHidden, {".dot.plx", "A.PLX", "b.plx", "h.plx", "r.plx", "s.plx"}},
        {"?.plx", kSearchFiles, {"A.PLX", "b.plx", "r.plx"}},
        {"*.nws", kSearchFiles | kSearchDirectories, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Listed(FindEntries(dir_.File(c.pattern), c.attributes)), c.names) << c.pattern << " " << c.attributes;
    }
}

TEST_F(WindowsDirectorySearch, ReadOnlyAndHiddenAreMarked) {
    // kSearchHidden is needed here, or the entries whose hidden mark is checked below would not be
    // listed at all.
    const std::vector<FoundEntry> found = FindEntries(dir_.File("*.plx"), kSearchFiles | kSearchHidden);
    Names readOnly, hidden;
    for (const FoundEntry& entry : found) {
        if (entry.readOnly) readOnly.push_back(entry.name);
        if (entry.hidden) hidden.push_back(entry.name);
    }
    EXPECT_EQ(readOnly, Names{"r.plx"});
    // The parentheses keep the preprocessor from splitting the braced list at its commas into
    // extra macro arguments.
    EXPECT_EQ(hidden, (Names{".dot.plx", "h.plx", "s.plx"}));
}

TEST_F(WindowsDirectorySearch, TheDirectoryIsNamedWithEitherSeparatorAndTheLetterInEitherCase) {
    std::string lowered = dir_.Path();
    // This relies on the path starting with its drive letter. The cast is there because
    // std::tolower is undefined for a negative char.
    lowered[0] = char(std::tolower(static_cast<unsigned char>(lowered[0])));
    std::string forward = dir_.Path();
    std::replace(forward.begin(), forward.end(), '\\', '/');
    for (const std::string& directory : {dir_.Path(), lowered, forward}) {
        // Adding a backslash to the forward-slash form also tests a path that mixes both
        // separators.
        EXPECT_EQ(Listed(FindEntries(directory + "\\*.*", kSearchDirectories)), (Names{"Cim.plx/", "sub/"}))
            << directory;
        // A pattern without wildcards finds the one file, and the entry carries the name as stored
        // on disk, b.plx, not the spelling that was asked for.
        EXPECT_EQ(Listed(FindEntries(directory + "/b.PLX", kSearchFiles)), Names{"b.plx"}) << directory;
        EXPECT_TRUE(HasSubdirectory(directory)) << directory;
        EXPECT_TRUE(IsDirectory(directory + "/") && IsDirectory(directory + "\\")) << directory;
    }
    EXPECT_FALSE(IsDirectory(dir_.File("b.plx")));
    // The current directory, and a drive's current directory ("C:" alone), as the pattern names them.
    const std::filesystem::path previous = std::filesystem::current_path();
    // The current directory belongs to the whole process, and Windows won't remove a directory
    // that is in use as one. The results are therefore collected first and compared only after the
    // old directory is restored.
    std::filesystem::current_path(dir_.File("sub"));
    std::filesystem::create_directory(dir_.File("sub/inner"));
    const Names here = Listed(FindEntries("*.*", kSearchDirectories));
    // The first two characters are the letter and the colon, giving a pattern like "C:*.*". With
    // no separator after the colon it means the drive's current directory, not its root, and that
    // is the "sub" set above.
    const Names onDrive = Listed(FindEntries(dir_.Path().substr(0, 2) + "*.*", kSearchDirectories));
    // An empty name stands for the current directory, where "inner" is the one subdirectory to
    // find.
    const bool hasHere = HasSubdirectory("");
    std::filesystem::current_path(previous);
    EXPECT_EQ(here, Names{"inner/"});
    EXPECT_EQ(onDrive, Names{"inner/"});
    EXPECT_TRUE(hasHere);
}

TEST(WindowsHasSubdirectory, OnlyVisibleDirectoriesCount) {
    test::TempDir dir;
    // create_directories makes the parents as well, so "hidden/inner" gives a visible parent with
    // a single child.
    for (const char* name : {"files", "dotted/.git", "hidden/inner", "system/inner", "tree/leaf"}) {
        std::filesystem::create_directories(dir.File(name));
    }
    test::CimWriter().Bytes("x").WriteTo(dir.File("files/a.plx"));
    // Only the inner directories are marked. The parents passed to HasSubdirectory stay visible,
    // so the answer depends on the child alone.
    SetAttributes(dir.File("hidden/inner"), FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN);
    SetAttributes(dir.File("system/inner"), FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_SYSTEM);
    const struct {
        std::string directory;
        bool found;
    } cases[] = {
        {dir.File("files"), false},   {dir.File("dotted"), false}, {dir.File("hidden"), false},
        {dir.File("system"), false},  {dir.File("tree"), true},    {dir.Path() + "\\", true},
        {dir.File("missing"), false},
    };
    // A directory that holds just a file gives false, and so does a missing one. The temporary
    // directory itself, named with a trailing backslash, gives true through its visible children.
    for (const auto& c : cases) EXPECT_EQ(HasSubdirectory(c.directory), c.found) << c.directory;
    // Searching in a directory that doesn't exist gives an empty list.
    EXPECT_TRUE(FindEntries(dir.File("missing/*.*"), kSearchFiles | kSearchDirectories).empty());
}

// The root of a drive is searched as "C:\": its entries come, "." and ".." (which a root lacks
// anyway) never do.
TEST(WindowsDirectorySearchRoots, ADrivesRootIsSearched) {
    // What a real root holds differs between machines, so the checks below name no expected entry.
    // Asking for hidden directories too gives the widest listing in which "." or ".." could turn
    // up.
    const std::vector<FoundEntry> found = FindEntries("C:\\*.*", kSearchDirectories | kSearchHidden);
    EXPECT_FALSE(found.empty());
    for (const FoundEntry& entry : found) {
        EXPECT_NE(entry.name, ".");
        EXPECT_NE(entry.name, "..");
        EXPECT_TRUE(entry.directory) << entry.name;
    }
    // std::string compares its characters as unsigned bytes, so this is the same byte order that
    // the fixture's tests expect.
    EXPECT_TRUE(std::is_sorted(found.begin(), found.end(),
                               [](const FoundEntry& a, const FoundEntry& b) { return a.name < b.name; }));
    EXPECT_TRUE(HasSubdirectory("C:\\"));
}

}  // namespace
}  // namespace dravlin::platform
