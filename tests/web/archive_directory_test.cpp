// The archive's directory and its replacement: the manifest, what a user keeps in an earlier
// archive, the hidden directories that a killed run left, and the signals that end a run.
#include "web/archive_directory.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "cli/interruption.h"
#include "platform/temporary_files.h"
#include "tools/fixtures/temp_dir.h"
#include "web/archive_manifest.h"

namespace dravlin::test {
namespace {

namespace fs = std::filesystem;
using web::ArchiveDirectory;
using web::ManifestEntry;
using web::ManifestFound;

constexpr char kFirstLine[] = "dravlin export --html archive, format 1\n";

void Write(const std::string& path, const std::string& bytes) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every path below root, relative, directories ending in '/', in order.
std::vector<std::string> Tree(const std::string& root) {
    std::vector<std::string> paths;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        std::string path = fs::relative(entry.path(), root).string();
        if (entry.is_directory() && !entry.is_symlink()) path += '/';
        paths.push_back(path);
    }
    std::sort(paths.begin(), paths.end());
    return paths;
}

// The hidden names beside path.
std::vector<std::string> Hidden(const std::string& parent) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(parent)) {
        const std::string name = entry.path().filename().string();
        if (name.front() == '.') names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// An archive of the pages given (and their directories), built and put in place at destination.
std::string Build(const std::string& destination, const std::vector<std::string>& pages) {
    std::string error;
    std::unique_ptr<ArchiveDirectory> archive = ArchiveDirectory::Create(destination, error);
    if (!archive) return error;
    for (const std::string& page : pages) {
        for (size_t slash = page.find('/'); slash != std::string::npos; slash = page.find('/', slash + 1)) {
            if (std::string made = archive->MakeDirectory(page.substr(0, slash)); !made.empty()) return made;
        }
        if (std::string written = archive->WriteFile(page, "page " + page); !written.empty()) return written;
    }
    return archive->PutInPlace();
}

TEST(ArchiveManifest, IsReadOnlyWhenItIsARegularFileOfThisFormatNamingPathsInsideTheArchive) {
    const struct {
        const char* name;
        std::string text;  // empty: no manifest; "fifo", "link": an entry of that kind
        ManifestFound found;
        std::vector<ManifestEntry> entries;
    } cases[] = {
        {"none", "", ManifestFound::kNone, {}},
        {"files and directories",
         std::string(kFirstLine) + "a/\na/1/\na/1/1.gif\nindex.html\n",
         ManifestFound::kRead,
         {{"a", true}, {"a/1", true}, {"a/1/1.gif", false}, {"index.html", false}}},
        {"a FIFO", "fifo", ManifestFound::kRefused, {}},
        {"a link", "link", ManifestFound::kRefused, {}},
        {"another maker", "generator 2\nindex.html\n", ManifestFound::kRefused, {}},
        {"a later format", "dravlin export --html archive, format 2\nindex.html\n", ManifestFound::kRefused, {}},
        {"cut short", std::string(kFirstLine) + "index.html", ManifestFound::kRefused, {}},
        {"a parent", std::string(kFirstLine) + "m/../../notes\n", ManifestFound::kRefused, {}},
        {"an absolute path", std::string(kFirstLine) + "/etc/passwd\n", ManifestFound::kRefused, {}},
        {"an empty part", std::string(kFirstLine) + "m//1.html\n", ManifestFound::kRefused, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string manifest = dir.File(".dravlin-archive");
        if (c.text == "fifo") {
            ASSERT_EQ(::mkfifo(manifest.c_str(), 0600), 0);
        } else if (c.text == "link") {
            Write(dir.File("elsewhere"), std::string(kFirstLine) + "index.html\n");
            fs::create_symlink("elsewhere", manifest);
        } else if (!c.text.empty()) {
            Write(manifest, c.text);
        }
        std::vector<ManifestEntry> entries;
        std::string error;
        EXPECT_EQ(web::ReadManifest(dir.Path(), entries, error), c.found) << error;
        EXPECT_EQ(entries, c.entries);
        EXPECT_EQ(error.empty(), c.found != ManifestFound::kRefused);
    }
}

TEST(ArchiveDirectory, ReplacesOnlyWhatTheManifestNamesAndCarriesTheUsersFilesAcross) {
    TempDir dir;
    const std::string site = dir.File("site");
    ASSERT_EQ(Build(site, {"index.html", "m/1.html", "m/2.html", "a/2/1.gif"}), "");
    EXPECT_EQ(Read(site + "/.dravlin-archive"),
              std::string(kFirstLine) + "a/\na/2/\na/2/1.gif\nindex.html\nm/\nm/1.html\nm/2.html\n");
    // What a user adds: a repository, a file at the top, one among the pages, one in a
    // directory of the archive that the next archive has not, a cabinet.
    Write(site + "/.git/HEAD", "ref: main\n");
    Write(site + "/CNAME", "cim.example\n");
    Write(site + "/m/notes.txt", "mine\n");
    Write(site + "/a/2/read-me", "mine too\n");
    Write(site + "/cim/CABINET/CABINET.DAT", "CIM KEYFILE");
    ASSERT_EQ(Build(site, {"index.html", "m/1.html"}), "");
    EXPECT_EQ(Tree(site), (std::vector<std::string>{".dravlin-archive", ".git/", ".git/HEAD", "CNAME", "a/", "a/2/",
                                                    "a/2/read-me", "cim/", "cim/CABINET/", "cim/CABINET/CABINET.DAT",
                                                    "index.html", "m/", "m/1.html", "m/notes.txt"}));
    EXPECT_EQ(Read(site + "/cim/CABINET/CABINET.DAT"), "CIM KEYFILE");
    EXPECT_EQ(Hidden(dir.Path()), std::vector<std::string>{});
    // The directories carried across are the user's now: the next archive keeps them too.
    ASSERT_EQ(Build(site, {"index.html"}), "");
    EXPECT_EQ(Read(site + "/a/2/read-me"), "mine too\n");
    EXPECT_EQ(Read(site + "/m/notes.txt"), "mine\n");
}

TEST(ArchiveDirectory, RefusesWhatIsNoArchiveAndAUsersFileWhereTheArchiveWrites) {
    const struct {
        const char* name;
        std::vector<std::string> userFiles;  // "fifo:" before a name makes it a FIFO
        std::string refusal;                 // a part of the error; empty: taken
    } cases[] = {
        {"an empty directory", {}, ""},
        {"a user's files", {"notes.txt"}, "holds files and is no archive of dravlin export --html"},
        {"an index page of another", {"index.html"}, "holds files and is no archive"},
        {"an archive that kept no manifest",
         {"index.html:<meta name=\"generator\" content=\"dravlin export --html\">"},
         "an archive of an earlier dravlin that kept no record of its files"},
        {"a FIFO for the index page", {"fifo:index.html"}, "holds files and is no archive"},
        {"a FIFO for the manifest", {"fifo:.dravlin-archive"}, ".dravlin-archive is no regular file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string site = dir.File("site");
        fs::create_directory(site);
        for (const std::string& file : c.userFiles) {
            if (file.starts_with("fifo:")) {
                ASSERT_EQ(::mkfifo((site + "/" + file.substr(5)).c_str(), 0600), 0);
                continue;
            }
            const size_t colon = file.find(':');
            Write(site + "/" + file.substr(0, colon), colon == std::string::npos ? "" : file.substr(colon + 1));
        }
        const std::vector<std::string> before = Tree(site);
        // A FIFO opened for reading would wait for ever.
        ::alarm(10);
        const std::string result = Build(site, {"index.html"});
        ::alarm(0);
        if (c.refusal.empty()) {
            EXPECT_EQ(result, "");
        } else {
            EXPECT_NE(result.find(c.refusal), std::string::npos) << result;
            EXPECT_EQ(Tree(site), before);
        }
        EXPECT_EQ(Hidden(dir.Path()), std::vector<std::string>{});
    }
    // A user's file where the new archive writes one: refused, before anything is written for
    // a name that every archive has, and at the end for a page that this one adds.
    TempDir dir;
    const std::string site = dir.File("site");
    ASSERT_EQ(Build(site, {"m/1.html"}), "");
    Write(site + "/m/2.html", "mine\n");
    EXPECT_EQ(Build(site, {"m/1.html", "m/2.html"}),
              site +
                  " holds files of its own where the archive writes: m/2.html; move them away or give a new "
                  "directory");
    EXPECT_EQ(Read(site + "/m/2.html"), "mine\n");
    EXPECT_EQ(Read(site + "/m/1.html"), "page m/1.html");
    Write(site + "/style.css", "mine\n");
    std::string error;
    EXPECT_EQ(ArchiveDirectory::Create(site, error, {{"style.css", false}}), nullptr);
    EXPECT_NE(error.find("where the archive writes: style.css"), std::string::npos) << error;
    EXPECT_EQ(Hidden(dir.Path()), std::vector<std::string>{});
}

TEST(ArchiveDirectory, TakesTheDirectoryThatATrailingSeparatorOrALinkNames) {
    TempDir dir;
    const std::string site = dir.File("site");
    ASSERT_EQ(Build(site + "/", {"index.html"}), "");
    ASSERT_EQ(Build(site + "//", {"index.html", "m/1.html"}), "");
    EXPECT_EQ(Tree(site), (std::vector<std::string>{".dravlin-archive", "index.html", "m/", "m/1.html"}));
    fs::create_symlink("site", dir.File("link"));
    ASSERT_EQ(Build(dir.File("link") + "/", {"index.html"}), "");
    EXPECT_TRUE(fs::is_symlink(dir.File("link")));
    EXPECT_EQ(Tree(site), (std::vector<std::string>{".dravlin-archive", "index.html"}));
    EXPECT_EQ(Hidden(dir.Path()), std::vector<std::string>{});
}

TEST(ArchiveDirectory, KeepsTheOwnerGroupAndPermissionsOfTheArchiveItReplaces) {
    TempDir dir;
    const std::string site = dir.File("site");
    ASSERT_EQ(Build(site, {"index.html"}), "");
    ASSERT_EQ(::chmod(site.c_str(), 0750), 0);
    // Another owner where the process may give one (root may), else the same.
    const uid_t owner = ::geteuid() == 0 ? 65534 : ::geteuid();
    ASSERT_EQ(::chown(site.c_str(), owner, ::getegid()), 0);
    ASSERT_EQ(Build(site, {"index.html"}), "");
    struct stat info {};
    ASSERT_EQ(::stat(site.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0750u);
    EXPECT_EQ(info.st_uid, owner);
    EXPECT_EQ(info.st_gid, ::getegid());
}

TEST(ArchiveDirectory, RemovesTheHiddenDirectoriesThatAKilledRunLeftAndNothingElse) {
    TempDir dir;
    const std::string site = dir.File("site");
    // Left while being built, with the mark of a directory being built.
    Write(dir.File(".site.Ab12Cd/.dravlin-building"), "dravlin export --html: an archive being built\n");
    Write(dir.File(".site.Ab12Cd/m/1.html"), "page");
    // Left after the swap: the old archive, with its manifest, and a file of a user's that came in.
    Write(dir.File(".site.Ef34Gh/.dravlin-archive"), std::string(kFirstLine) + "index.html\nm/\nm/1.html\n");
    Write(dir.File(".site.Ef34Gh/index.html"), "page");
    Write(dir.File(".site.Ef34Gh/m/1.html"), "page");
    Write(dir.File(".site.Ij56Kl/.dravlin-archive"), std::string(kFirstLine) + "index.html\n");
    Write(dir.File(".site.Ij56Kl/index.html"), "page");
    Write(dir.File(".site.Ij56Kl/mine"), "mine");
    // A live run's: locked.
    Write(dir.File(".site.Mn78Op/.dravlin-building"), "dravlin export --html: an archive being built\n");
    const int live = ::open(dir.File(".site.Mn78Op").c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_EQ(::flock(live, LOCK_EX), 0);
    // The user's own: no mark, another shape, a mark of another text, a link.
    Write(dir.File(".site.Qr90St/m/1.html"), "mine");
    Write(dir.File(".site.my-backup/.dravlin-building"), "dravlin export --html: an archive being built\n");
    Write(dir.File(".site.Uv12Wx/.dravlin-building"), "mine\n");
    Write(dir.File("kept/.dravlin-building"), "dravlin export --html: an archive being built\n");
    fs::create_symlink("kept", dir.File(".site.Yz34Ab"));
    ASSERT_EQ(Build(site, {"index.html"}), "");
    ::close(live);
    EXPECT_EQ(Hidden(dir.Path()), (std::vector<std::string>{".site.Ij56Kl", ".site.Mn78Op", ".site.Qr90St",
                                                            ".site.Uv12Wx", ".site.Yz34Ab", ".site.my-backup"}));
    EXPECT_EQ(Tree(dir.File(".site.Ij56Kl")), std::vector<std::string>{"mine"});
    EXPECT_EQ(Tree(dir.File("kept")), std::vector<std::string>{".dravlin-building"});
}

// The hidden directory of a run, and the old archive moved aside, are gone with the signal that
// ends the program, the first or a second; while a user's files are on their way across, the
// signal waits for them to arrive.
TEST(ArchiveDirectory, NoSignalThatEndsTheProgramLeavesAHiddenDirectory) {
    const struct {
        const char* name;
        std::vector<int> signals;
        bool whileCarrying;  // raised while an ending is held back
    } cases[] = {
        {"a second interruption", {SIGINT, SIGINT}, false},
        {"SIGTERM twice", {SIGTERM, SIGTERM}, false},
        {"SIGHUP, then SIGINT", {SIGHUP, SIGINT}, false},
        {"a signal that ends any program", {SIGUSR1}, false},
        {"two interruptions while the files move", {SIGINT, SIGINT}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string site = dir.File("site");
        ASSERT_EQ(Build(site, {"index.html", "m/1.html"}), "");
        Write(site + "/CNAME", "cim.example\n");
        const pid_t pid = ::fork();
        if (pid == 0) {
            const cli::InterruptionGuard guard;
            std::string error;
            std::unique_ptr<ArchiveDirectory> archive = ArchiveDirectory::Create(site, error);
            if (!archive || !archive->MakeDirectory("m").empty() || !archive->WriteFile("m/1.html", "new").empty()) {
                _exit(3);
            }
            if (c.whileCarrying) {
                {
                    const platform::HeldEnding held;
                    for (const int signal : c.signals) ::raise(signal);
                    if (!archive->PutInPlace().empty()) _exit(4);
                }
                _exit(5);  // the signal waits no longer than the hold
            }
            for (const int signal : c.signals) ::raise(signal);
            _exit(7);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status)) << status;
        EXPECT_EQ(WTERMSIG(status), c.signals.back());
        EXPECT_EQ(Hidden(dir.Path()), std::vector<std::string>{});
        EXPECT_EQ(Read(site + "/CNAME"), "cim.example\n");
        EXPECT_EQ(Read(site + "/m/1.html"), c.whileCarrying ? "new" : "page m/1.html");
    }
}

}  // namespace
}  // namespace dravlin::test
