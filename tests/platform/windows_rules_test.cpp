// The rules in which Windows differs from POSIX: '\' and '/' as separators, drive colons, the
// DOS attributes of the file search, names that the file system itself matches without
// regard to case, long paths, and the destination written under a hidden temporary file.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <io.h>
#include <windows.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/file_search.h"
#include "platform/input_file.h"
#include "platform/name_lookup.h"
#include "platform/output_file.h"
#include "platform/paths.h"
#include "platform/terminal.h"
#include "platform/windows/host_files.h"
#include "tests/support/engine_run.h"
#include "tools/fixtures/cim_writer.h"

namespace dravlin::platform {
namespace {

using Names = std::vector<std::string>;

// The two functions are checked as halves of one split, so the name and the directory part
// together must give back the whole path. For "C:MAIL.PLX" the name has 8 of 10 characters, which
// leaves a directory part of 2, the drive and its colon.
TEST(WindowsPaths, SeparatorsAndDriveColons) {
    const struct {
        std::string path;
        std::string name;
    } cases[] = {
        {"C:\\CIM\\MAIL.PLX", "MAIL.PLX"},
        {"C:/CIM/MAIL.PLX", "MAIL.PLX"},
        {"CIM/SUB\\MAIL.PLX", "MAIL.PLX"},
        {"C:MAIL.PLX", "MAIL.PLX"},
        {"C:", ""},
        {"C:\\", ""},
        {"\\\\server\\share\\MAIL.PLX", "MAIL.PLX"},
        {"MAIL.PLX", "MAIL.PLX"},
        {"CIM\\", ""},
        {"A:B:C", "B:C"},  // only the drive colon of the first two characters
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NamePart(c.path), c.name) << c.path;
        EXPECT_EQ(DirectoryPartLength(c.path), c.path.size() - c.name.size()) << c.path;
    }
    EXPECT_EQ(JoinPath("C:\\CIM", "MAIL.PLX"), "C:\\CIM\\MAIL.PLX");
    EXPECT_EQ(kPathSeparator, '\\');
    // A key makes two spellings of one path comparable: '/' becomes '\' and A to Z become lower
    // case, while the byte 0xC9 stays as it is.
    EXPECT_EQ(PathKey("C:/CIM/Mail.PLX"), "c:\\cim\\mail.plx");
    EXPECT_EQ(PathKey("CAF\xC9.TXT"), "caf\xC9.txt") << "only ASCII letters fold";
}

// A directory with a file of each kind that the DOS attributes tell apart.
class WindowsFileSearch : public ::testing::Test {
protected:
    // The files must exist before their attributes can be set. The directory d.art carries a name
    // that "*.art" matches, so its absence from the results can come only from its being a
    // directory.
    void SetUp() override {
        for (const char* name : {"b.art", "A.ART", "_x.art", "a.nws", "c", "h.art", "s.art", "r.art", ".t.art"}) {
            test::CimWriter().Bytes("x").WriteTo(dir_.File(name));
        }
        std::filesystem::create_directory(dir_.File("d.art"));
        SetAttributes("h.art", FILE_ATTRIBUTE_HIDDEN);
        SetAttributes("s.art", FILE_ATTRIBUTE_SYSTEM);
        SetAttributes("r.art", FILE_ATTRIBUTE_READONLY);
    }
    // This runs before dir_ is destroyed. Windows by default refuses to delete a read-only file,
    // so the attributes are reset while the files are still there to be removed.
    void TearDown() override {
        for (const char* name : {"h.art", "s.art", "r.art"}) SetAttributes(name, FILE_ATTRIBUTE_NORMAL);
    }
    // A failed ASSERT returns from this helper alone; the caller goes on with the failure
    // recorded.
    void SetAttributes(const char* name, DWORD attributes) {
        ASSERT_TRUE(SetFileAttributesW(WidePath(dir_.File(name)).c_str(), attributes)) << name;
    }
    // Gives the names in the order FindFiles returned them, so that comparing the vectors checks
    // the order as well as the set.
    Names Found(const std::string& pattern) const {
        Names names;
        // The directory and the one separator after it are cut off, hence the + 1.
        for (const std::string& path : FindFiles(dir_.File(pattern)))
            names.push_back(path.substr(dir_.Path().size() + 1));
        return names;
    }
    test::TempDir dir_;
};

// With a wildcard the result has the spelling on disk, while a plain name comes back as it was
// asked for: "B.ART" is found as "B.ART" although the file is b.art. "*.*" also matches "c", which
// has no dot, and "?.ART" leaves out _x.art because its stem has two characters.
TEST_F(WindowsFileSearch, AttributesCaseAndOrder) {
    const struct {
        const char* pattern;
        Names found;
    } cases[] = {
        {"*.art", {"A.ART", "_x.art", "b.art", "r.art"}},  // byte order; hidden, system, directory left out
        {"*.*", {"A.ART", "_x.art", "a.nws", "b.art", "c", "r.art"}},
        {"?.ART", {"A.ART", "b.art", "r.art"}},
        {"a.art", {"a.art"}},  // the name as written opens the file
        {"B.ART", {"B.ART"}},
        {"r.art", {"r.art"}},  // read-only files are normal files
        {"h.art", {}},
        {"s.art", {}},
        {"d.art", {}},
        {".t.art", {}},
        {"*.plx", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(Found(c.pattern), c.found) << c.pattern;
}

// A name that the ANSI code page cannot spell is passed over: a look-alike spelling would name another file.
TEST(WindowsFileSearchNames, ANameTheCodePageCannotSpellIsPassedOver) {
    // Under a UTF-8 code page the Greek name could be spelled, and the expectations below would
    // not hold.
    ASSERT_NE(GetACP(), static_cast<UINT>(CP_UTF8)) << "the test programs keep the system's code page";
    test::TempDir dir;
    test::CimWriter().Bytes("plain").WriteTo(dir.File("Omega.art"));
    // The wide call is needed because a narrow path could not carry this name. Omega.art already
    // exists, so a conversion to the nearest letter would list that name twice.
    const HANDLE greek = CreateFileW((WidePath(dir.Path()) + L"\\\u03A9mega.art").c_str(), GENERIC_WRITE, 0, nullptr,
                                     CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(greek, INVALID_HANDLE_VALUE);
    // The handle was opened without sharing and would keep the file from being deleted with the
    // directory.
    CloseHandle(greek);
    EXPECT_EQ(FindFiles(dir.File("*.art")), Names{dir.File("Omega.art")});
    EXPECT_EQ(NarrowName(L"\u03A9mega.art"), std::nullopt);
}

TEST_F(WindowsFileSearch, TheDirectoryPartKeepsItsSeparatorsAndDrive) {
    std::filesystem::create_directory(dir_.File("sub"));
    test::CimWriter().Bytes("x").WriteTo(dir_.File("sub/one.art"));
    // The current directory belongs to the whole process. It is put back before the results are
    // checked, since Windows does not remove a directory that is a process's current one.
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(dir_.Path());
    const std::string drive = dir_.Path().substr(0, 2);  // "C:": the drive's current directory is dir_
    const Names driveRelative = FindFiles(drive + "*.nws");
    const Names backslashes = FindFiles("sub\\*.ART");
    const Names mixed = FindFiles(".\\sub/O*");
    std::filesystem::current_path(previous);
    // The part before the name is returned as typed, with its drive or its mixed separators, and
    // only the name takes the spelling on disk: "O*" gives one.art.
    EXPECT_EQ(driveRelative, Names{drive + "a.nws"});
    EXPECT_EQ(backslashes, Names{"sub\\one.art"});
    EXPECT_EQ(mixed, Names{".\\sub/one.art"});
}

TEST(WindowsNameLookup, TheFileSystemMatchesAndTellsTheSpellingOnDisk) {
    const struct {
        const char* what;
        const char* entry;  // a trailing '/' makes a directory
        const char* name;
        const char* found;
    } cases[] = {
        {"copied in lower case", "cabinet.dat", "CABINET.DAT", "cabinet.dat"},
        {"the exact spelling", "CABINET.DAT", "CABINET.DAT", "CABINET.DAT"},
        {"a directory", "basket.in/", "BASKET.IN", "basket.in"},
        {"empty extension", "forums/", "FORUMS.", "forums"},
        {"nothing matches", "CABINET.BAK", "CABINET.DAT", "CABINET.DAT"},
        {"wildcards are no names", "CABINET.DAT", "CABINET.*", "CABINET.*"},
        {"a path is no name", "CABINET.DAT", "..\\CABINET.DAT", "..\\CABINET.DAT"},
    };
    // Each case gets its own directory, because cabinet.dat and CABINET.DAT would be the same file
    // in a shared one. Where nothing matches, or the name is a pattern or a path, the name asked
    // for comes back unchanged.
    for (const auto& c : cases) {
        test::TempDir dir;
        const std::string entry = c.entry;
        if (entry.back() == '/') {
            std::filesystem::create_directory(dir.File(entry.substr(0, entry.size() - 1)));
        } else {
            test::CimWriter().Bytes("x").WriteTo(dir.File(entry));
        }
        EXPECT_EQ(ResolveNameInDirectory(dir.Path(), c.name), c.found) << c.what;
    }
}

// Unlike FindFiles, this lists hidden files too, in whatever order the file system gives them.
Names Entries(const std::string& directory) {
    Names names;
    for (const auto& entry : std::filesystem::directory_iterator(directory))
        names.push_back(entry.path().filename().string());
    return names;
}

TEST(WindowsOutputFile, TheRunWritesAHiddenFileAndMovesItOverTheDestination) {
    test::TempDir dir;
    const std::string destination = dir.File("OUT.TXT");
    test::CimWriter().Bytes("old").WriteTo(destination);
    OutputFile out;
    ASSERT_TRUE(out.Open(destination, false));
    ASSERT_TRUE(out.Write("new", 3));
    const Names during = Entries(dir.Path());
    ASSERT_EQ(during.size(), 2u);
    // The order of the two entries is not fixed, so the temporary file is the one that is not the
    // destination.
    const std::string temporary = during[0] == "OUT.TXT" ? during[1] : during[0];
    EXPECT_EQ(temporary.rfind(".OUT.TXT.", 0), 0u) << temporary;
    EXPECT_NE(GetFileAttributesW(WidePath(dir.File(temporary)).c_str()) & FILE_ATTRIBUTE_HIDDEN, 0u);
    EXPECT_EQ(FindFiles(dir.File("*.*")), Names{destination}) << "no pattern finds the temporary file";
    // The temporary file counts as the destination too, so a path that names it is recognised as
    // the run's own output.
    EXPECT_TRUE(out.IsDestination(dir.File(temporary)));
    EXPECT_EQ(test::ReadFile(destination), "old");

    // Until this call the old content stays readable under the destination's name. The hidden
    // attribute must be gone afterwards, as a moved file would otherwise keep it.
    ASSERT_TRUE(out.Commit());
    EXPECT_EQ(test::ReadFile(destination), "new");
    EXPECT_EQ(GetFileAttributesW(WidePath(destination).c_str()) & FILE_ATTRIBUTE_HIDDEN, 0u);
    EXPECT_EQ(Entries(dir.Path()), Names{"OUT.TXT"});
}

TEST(WindowsOutputFile, AFailedOrEmptyRunKeepsTheDestination) {
    for (const bool append : {false, true}) {
        test::TempDir dir;
        const std::string destination = dir.File("OUT.TXT");
        test::CimWriter().Bytes("old").WriteTo(destination);
        OutputFile out;
        ASSERT_TRUE(out.Open(destination, append));
        ASSERT_TRUE(out.Write("more", 4));
        // Discard drops the four bytes in both modes and leaves the object ready for another Open.
        // The second run writes nothing, so its Commit succeeds without replacing "old" by an
        // empty file.
        out.Discard();
        EXPECT_EQ(test::ReadFile(destination), "old") << append;
        ASSERT_TRUE(out.Open(destination, append));
        EXPECT_TRUE(out.Commit());
        EXPECT_EQ(test::ReadFile(destination), "old") << append;
        EXPECT_EQ(Entries(dir.Path()), Names{"OUT.TXT"}) << append;
    }
}

TEST(WindowsOutputFile, AReadOnlyFileIsRefusedAndADeviceWrittenDirectly) {
    test::TempDir dir;
    const std::string locked = dir.File("LOCKED.TXT");
    test::CimWriter().Bytes("mine").WriteTo(locked);
    ASSERT_TRUE(SetFileAttributesW(WidePath(locked).c_str(), FILE_ATTRIBUTE_READONLY));
    for (const bool append : {false, true}) {
        OutputFile out;
        EXPECT_FALSE(out.Open(locked, append)) << append;
        // The refusal comes from Open itself, before anything is written, and is reported as an
        // errno value.
        EXPECT_EQ(out.Error(), EACCES);
    }
    EXPECT_EQ(test::ReadFile(locked), "mine");
    // Made writable again so that the temporary directory can be removed.
    SetFileAttributesW(WidePath(locked).c_str(), FILE_ATTRIBUTE_NORMAL);

    OutputFile device;
    ASSERT_TRUE(device.Open("NUL", false));
    EXPECT_FALSE(device.IsRegularFile());
    EXPECT_TRUE(device.Write("text", 4));
    EXPECT_TRUE(device.Commit());
    EXPECT_FALSE(IsRegularFile("NUL")) << "a device is never a source";
}

// The progress line is drawn only on a console: NUL is a character device, but none.
TEST(WindowsTerminal, OnlyAConsoleIsATerminal) {
    test::TempDir dir;
    test::CimWriter().Bytes("x").WriteTo(dir.File("file"));
    for (const std::string& path : {std::string("NUL"), dir.File("file")}) {
        const int fd = ::_open(path.c_str(), _O_RDONLY);
        ASSERT_GE(fd, 0) << path;
        // The C library's _isatty answers yes for any character device, NUL included, so that test
        // alone would not pass here.
        EXPECT_FALSE(IsTerminal(fd)) << path;
        ::_close(fd);
    }
}

// Past the classic limit of 260 characters the paths take the "\\?\" form inside the host layer.
TEST(WindowsLongPaths, SearchWriteAndReadBeyondTheClassicLimit) {
    test::TempDir dir;
    std::string directory = dir.Path();
    // Each turn adds a separator and 40 characters, and creates just that level because
    // CreateDirectoryW does not make missing parents. A start of 50 characters reaches 296 after
    // six turns and 337 after the seventh, which ends the loop.
    while (directory.size() < 300) {
        directory = JoinPath(directory, std::string(40, 'd'));
        ASSERT_TRUE(CreateDirectoryW(WidePath(directory).c_str(), nullptr)) << directory.size();
    }
    const std::string file = JoinPath(directory, "LONG.TXT");
    OutputFile out;
    ASSERT_TRUE(out.Open(file, false));
    ASSERT_TRUE(out.Write("deep", 4));
    ASSERT_TRUE(out.Commit());
    // The result equals the path as given, without the long-path prefix used inside.
    EXPECT_EQ(FindFiles(JoinPath(directory, "*.TXT")), Names{file});
    EXPECT_EQ(ResolveNameInDirectory(directory, "long.txt"), "LONG.TXT");
    InputFile in;
    ASSERT_TRUE(in.Open(file));
    char bytes[8] = {};
    // The buffer is zeroed and larger than the file, so the four bytes read are followed by a
    // terminator for the string built below.
    EXPECT_EQ(in.Read(bytes, sizeof bytes), 4u);
    EXPECT_EQ(std::string(bytes), "deep");
    // An open file would keep its directory from becoming empty, and the removal below would stop
    // there.
    in.Close();
    // TempDir's removal goes through the C library, which stops at the classic limit.
    for (std::string path = file; path.size() > dir.Path().size(); path.resize(DirectoryPartLength(path) - 1)) {
        // The first pass deletes the file. Each later one removes the directory that held the
        // previous entry, deepest first, because RemoveDirectoryW takes only empty directories.
        // Shortening the path by the name and its separator ends the loop at the temporary
        // directory itself.
        if (path == file) {
            DeleteFileW(WidePath(path).c_str());
        } else {
            RemoveDirectoryW(WidePath(path).c_str());
        }
    }
}

}  // namespace
}  // namespace dravlin::platform
