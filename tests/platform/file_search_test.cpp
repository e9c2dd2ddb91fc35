/*
 * Tests how a file pattern becomes a list of paths. WildcardMatch compares one name with one
 * pattern, and FindFiles applies such matching to the last component, leaves out hidden names and
 * whatever is not a regular file, and sorts the rest. A name that exists exactly as written is
 * taken as that file alone, before any wildcard counts. The fixture makes the files in a scratch
 * directory and compares results by name.
 */
#include "platform/file_search.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "tests/support/engine_run.h"
#include "tools/fixtures/cim_writer.h"

namespace dravlin::platform {
namespace {

using test::TempDir;
using Names = std::vector<std::string>;

TEST(WildcardMatch, StarQuestionMarkCaseAndTheDotStarRule) {
    struct Case {
        const char* pattern;
        const char* name;
        bool matches;
    };
    // A ".*" at the pattern's end may match nothing at all, dot included, so "NAME.*" takes "name"
    // and "*.*" takes "README". The rule stops there: "name.?" and "x.*y" still need their dot.
    // Brackets are ordinary characters, so "[ab]" does not match "a".
    const Case cases[] = {
        {"*.ART", "garden.art", true},
        {"GaRdEn.ArT", "gARDEN.aRT", true},
        {"*.art", "garden.art.bak", false},
        {"*.art", "art", false},
        {"*", "a.b.c", true},
        {"a*", "a", true},
        {"*a*b*", "xaybz", true},
        {"*a*b", "xaybz", false},
        {"a?c", "abc", true},
        {"a?c", "ac", false},
        {"a?c", "abbc", false},
        {"???", "a.b", true},
        {"?", "", false},
        {"*.*", "README", true},
        {"*.*", "a.b", true},
        {"*.*", "a.", true},
        {"NAME.*", "name", true},
        {"NAME.*", "name.txt", true},
        {"NAME.*", "name.t.z", true},
        {"NAME.*", "names", false},
        {"NAME.*", "nam", false},
        {"n?me.*", "NOME", true},
        {"name.?", "name", false},
        {"x.*y", "x", false},
        {"[ab]", "a", false},
        {"\xE9*", "\xC9t\xE9", false},  // only ASCII letters ignore case
        {"\xE9*", "\xE9t\xE9", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WildcardMatch(c.pattern, c.name), c.matches) << c.pattern << " / " << c.name;
    }
}

// The text has no "b", so the match must fail, and a matcher that tried every way to share 5000
// characters among 2000 stars would practically not end. The test passes in reasonable time only
// if the work stays bounded.
TEST(WildcardMatch, ALongHostilePatternEndsQuickly) {
    const std::string pattern = std::string(2000, '*') + "b";
    EXPECT_FALSE(WildcardMatch(pattern, std::string(5000, 'a')));
}

class FindFilesTest : public ::testing::Test {
protected:
    void Touch(const std::string& name) { test::CimWriter().Bytes("x").WriteTo(dir_.File(name)); }
    std::string Pattern(const std::string& last) const { return dir_.File(last); }
    // Checks that each path starts with the scratch directory and a separator, then cuts both off;
    // the + 1 stands for the separator.
    Names Found(const std::string& last) const {
        Names names;
        for (const std::string& path : FindFiles(Pattern(last))) {
            EXPECT_EQ(path.rfind(dir_.Path() + kPathSeparator, 0), 0u) << path;
            names.push_back(path.substr(dir_.Path().size() + 1));
        }
        return names;
    }
    TempDir dir_;
};

#ifndef _WIN32  // "B.art" beside "b.art"; Windows has its own table of cases
TEST_F(FindFilesTest, MatchesSortedByNameInByteOrder) {
    // In byte order capitals come before "_", and "_" before small letters, which gives B, Z, _,
    // a, b. A name that is the start of another, such as "a" and "a.art", comes first.
    for (const char* name : {"b.art", "a.art", "Z1.ART", "_x.art", "B.art", "a.nws", "a"}) Touch(name);
    EXPECT_EQ(Found("*.art"), (Names{"B.art", "Z1.ART", "_x.art", "a.art", "b.art"}));
    EXPECT_EQ(Found("*.*"), (Names{"B.art", "Z1.ART", "_x.art", "a", "a.art", "a.nws", "b.art"}));
    EXPECT_EQ(Found("A.*"), (Names{"a", "a.art", "a.nws"}));
    EXPECT_EQ(Found("?.art"), (Names{"B.art", "a.art", "b.art"}));
    EXPECT_EQ(Found("*.plx"), Names{});
}
#endif

TEST_F(FindFilesTest, HiddenNamesNeverMatch) {
    for (const char* name : {".hidden", ".h.art", "seen.art"}) Touch(name);
    EXPECT_EQ(Found("*"), Names{"seen.art"});
    EXPECT_EQ(Found("*.*"), Names{"seen.art"});
    // Writing the dot out, or even the full name as below, does not bring a hidden file back.
    EXPECT_EQ(Found(".*"), Names{});
    EXPECT_EQ(Found(".hidden"), Names{});
    EXPECT_EQ(Found("?h.art"), Names{});
}

// FIFOs and symbolic links are POSIX; names that differ only in case, or hold '*', cannot be
// made where the file system ignores case.
#ifndef _WIN32
TEST_F(FindFilesTest, OnlyRegularFilesAndLinksToThemMatch) {
    Touch("file.art");
    ASSERT_EQ(::mkdir(dir_.File("dir.art").c_str(), 0700), 0);
    ASSERT_EQ(::mkfifo(dir_.File("fifo.art").c_str(), 0600), 0);
    // A relative link target is resolved from the link's own directory, so these links work
    // wherever the test runs.
    ASSERT_EQ(::symlink("file.art", dir_.File("link.art").c_str()), 0);
    ASSERT_EQ(::symlink("missing.art", dir_.File("dangling.art").c_str()), 0);
    ASSERT_EQ(::symlink("dir.art", dir_.File("dirlink.art").c_str()), 0);
    // A link is judged by its target: the one to a file is found, while those to a directory or to
    // nothing are not.
    EXPECT_EQ(Found("*.art"), (Names{"file.art", "link.art"}));
    EXPECT_EQ(Found("dir.art"), Names{});
    EXPECT_EQ(Found("fifo.art"), Names{});
}
#endif

TEST_F(FindFilesTest, AnEntryWithoutWildcardsFindsItsFile) {
    Touch("garden.art");
    EXPECT_EQ(Found("garden.art"), Names{"garden.art"});
#ifndef _WIN32  // on Windows the name as written opens the file (see the Windows rules)
    // The path returned has the spelling on disk and not that of the pattern.
    EXPECT_EQ(Found("GARDEN.ART"), Names{"garden.art"}) << "the name found on disk";
#endif
    EXPECT_EQ(Found("garden.ar"), Names{});
    EXPECT_EQ(FindFiles(dir_.File("missing/garden.art")), Names{});
    EXPECT_EQ(FindFiles(dir_.Path() + kPathSeparator), Names{}) << "an empty last component";
}

#ifndef _WIN32
TEST_F(FindFilesTest, AnExistingNameIsThatFileAlone) {
    // One of these names really contains a star. Were "a*b.art" expanded as a pattern, "axb.art"
    // would be found as well, so the exact name has to be tried first. "a?b.art" names no file and
    // therefore expands to both.
    for (const char* name : {"A.ART", "a.art", "a*b.art", "axb.art"}) Touch(name);
    EXPECT_EQ(Found("A.ART"), Names{"A.ART"});
    EXPECT_EQ(Found("a.art"), Names{"a.art"});
    EXPECT_EQ(Found("A.art"), (Names{"A.ART", "a.art"})) << "no exact spelling: every name equal but for case";
    EXPECT_EQ(Found("a*b.art"), Names{"a*b.art"}) << "a resolved path handed back does not expand again";
    EXPECT_EQ(Found("a?b.art"), (Names{"a*b.art", "axb.art"}));
}
#endif

// Keeps the directory part of each pattern as written, relative or absolute.
TEST_F(FindFilesTest, TheResolvedPathKeepsTheDirectoryPartAsWritten) {
    ASSERT_TRUE(std::filesystem::create_directory(dir_.File("sub")));
    test::CimWriter().Bytes("x").WriteTo(dir_.File("sub/one.art"));
    Touch("top.art");

    // Relative patterns start from the process's directory, so the searches run inside the scratch
    // directory. The old directory is put back before the results are compared.
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(dir_.Path());
    const Names relative = FindFiles("sub/*.ART");
    const Names dotted = FindFiles("./sub//O*");
    const Names bare = FindFiles("*.art");
    const Names parent = FindFiles("sub/../top.art");
    std::filesystem::current_path(previous);

    EXPECT_EQ(relative, Names{"sub/one.art"});
    // Only the last component is replaced by the name found; "./" and the doubled slash come back
    // unchanged.
    EXPECT_EQ(dotted, Names{"./sub//one.art"});
    EXPECT_EQ(bare, Names{"top.art"});
    EXPECT_EQ(parent, Names{"sub/../top.art"});
    EXPECT_EQ(FindFiles(dir_.File("sub/one.*")), Names{dir_.File("sub/one.art")});
}

TEST(IsRegularFile, FilesAndLinksToThemOnly) {
    TempDir dir;
    // Nothing is written into this file, so an empty file must count as a regular one too.
    test::CimWriter().WriteTo(dir.File("empty"));
    EXPECT_TRUE(IsRegularFile(dir.File("empty")));
    EXPECT_FALSE(IsRegularFile(dir.Path()));
#ifndef _WIN32  // FIFOs are POSIX
    ASSERT_EQ(::mkfifo(dir.File("fifo").c_str(), 0600), 0);
    EXPECT_FALSE(IsRegularFile(dir.File("fifo")));
#endif
    EXPECT_FALSE(IsRegularFile(dir.File("missing")));
}

}  // namespace
}  // namespace dravlin::platform
