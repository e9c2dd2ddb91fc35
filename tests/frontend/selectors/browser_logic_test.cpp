// The classic file selector's logic on temporary directory trees, without a window system.
#include "frontend/selectors/browser_logic.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>

#include "frontend/shell/directory_tree.h"
#include "resources/file_type_table.h"
#include "tests/support/engine_run.h"

namespace dravlin::frontend {
namespace {

using Names = std::vector<std::string>;

// The content does not matter, only that the file exists. The stream is a temporary, so the file
// is written and closed by the end of the statement; its directory must already be there.
void MakeFile(const std::string& path) {
    std::ofstream(path) << "x";
}

// The directory list as the user sees it: each node's name indented by its depth.
Names Shown(WDVDirectory* root) {
    Names shown;
    for (const WDVDirectory* node : TreeOrder(root)) {
        // Two spaces per level: cim at depth 1 gets two and forum at depth 2 gets four. The root's
        // own name is the temporary path, which differs from run to run, so a fixed word stands
        // for it.
        shown.push_back(std::string(2 * size_t(DirectoryDepth(*node)), ' ') + (node->IsRoot() ? "<root>" : node->name));
    }
    return shown;
}

// Follows the chain of siblings from the first child and so looks at direct children only. A
// deeper node needs FindDirectory with its full path.
WDVDirectory* Child(WDVDirectory* node, const char* name) {
    return FindSibling(node->firstChild, name);
}

// Only the picture's number is read here, so the position and the sizes passed are arbitrary.
int Picture(const WDVDirectory& node) {
    return DrawDirectoryItem(node, 0, 0, 16, 16).picture;
}

// A drive whose root is a temporary directory:
//   cim/ (forum/, mail/ (a.plx b.plx c.plx old/)), empty/, files/ (n.txt), .hidden/ (inner/)
class BrowserTreeTest : public ::testing::Test {
protected:
    // "empty" and "files" both lack subdirectories, but only the second has a file in it, which
    // tells folders with files apart from folders with folders. The three .plx files are created
    // out of order, so a sorted list cannot come from the order of creation.
    BrowserTreeTest() {
        for (const char* directory : {"cim/forum", "cim/mail/old", "empty", "files", ".hidden/inner"}) {
            std::filesystem::create_directories(dir_.File(directory));
        }
        for (const char* file : {"cim/mail/c.plx", "cim/mail/a.plx", "cim/mail/b.plx", "files/n.txt", "top.plx"}) {
            MakeFile(dir_.File(file));
        }
    }
    // A drive's root name ends with a separator, as the names in a DriveChain do, while the
    // temporary directory's path has none.
    std::string RootName() const { return dir_.Path() + "/"; }
    test::TempDir dir_;
};

TEST_F(BrowserTreeTest, TheTreeReachesTheCurrentDirectoryWhichShowsCollapsed) {
    // Each directory on the way to the current one is opened, so the siblings forum and mail
    // appear, but the current directory itself is not.
    auto root = BuildDirectoryTree(RootName(), dir_.File("cim/mail"));
    EXPECT_EQ(Shown(root.get()), (Names{"<root>", "  cim", "    forum", "    mail", "  empty", "  files"}));
    WDVDirectory* mail = FindDirectory(root.get(), dir_.File("cim/mail"), true);
    ASSERT_NE(mail, nullptr);
    // No children in the tree, yet known to have some on the disk: this pair of values is what
    // makes a directory collapsed and gives it the plus picture.
    EXPECT_EQ(mail->firstChild, nullptr);
    EXPECT_TRUE(mail->hasSubdirectories);
    EXPECT_EQ(Picture(*mail), kFolderPlusPicture);
    // cim was opened on the way to mail, so it shows a minus.
    EXPECT_EQ(Picture(*Child(root.get(), "cim")), kFolderMinusPicture);
    EXPECT_EQ(Picture(*Child(root.get(), "files")), kFolderPicture);  // files only
    EXPECT_EQ(Picture(*Child(root.get(), "empty")), kFolderPicture);
    // Both sides are in the selector's own form of a path, which on Windows is lower case, so the
    // comparison holds on each platform.
    EXPECT_EQ(ChosenDirectory(*mail), SelectorName(dir_.File("cim/mail")));
}

TEST_F(BrowserTreeTest, AtTheRootOnlyTheRootsChildrenAreRead) {
    // The same directory as the root but without its closing separator, and it must still be
    // recognised as the root. cim stays closed although it has subdirectories.
    auto root = BuildDirectoryTree(RootName(), dir_.Path());
    EXPECT_EQ(Shown(root.get()), (Names{"<root>", "  cim", "  empty", "  files"}));
    EXPECT_TRUE(root->hasSubdirectories);
    EXPECT_EQ(ChosenDirectory(*root), SelectorName(dir_.Path()));
}

TEST_F(BrowserTreeTest, ADirectoryThatTheRootDoesNotHoldGivesTheRootAndItsChildren) {
    test::TempDir elsewhere;
    std::filesystem::create_directories(elsewhere.File("cim/mail"));
    // The first directory has the same last components under another root. The second begins with
    // the characters of the root's path but is a sibling of it, "...x/cim", so comparing
    // characters without the separator would wrongly accept it.
    for (const std::string& directory : {elsewhere.File("cim/mail"), dir_.Path() + "x" + "/cim"}) {
        auto root = BuildDirectoryTree(RootName(), directory);
        EXPECT_EQ(Shown(root.get()), (Names{"<root>", "  cim", "  empty", "  files"})) << directory;
    }
}

#ifdef _WIN32
// The root as a drive names it and the current directory as the system reports it, each in its
// own case and with either separator: the tree is the same, and the path finds its node.
TEST_F(BrowserTreeTest, TheRootAndTheCurrentDirectoryAreMatchedWithoutRegardToCase) {
    // Three spellings of one path meet here: the root in upper case, the current directory in
    // mixed case with forward slashes, and the names on the disk in lower case.
    std::string upper = dir_.Path();
    for (char& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
    std::string forward = dir_.File("CIM/Mail");
    std::replace(forward.begin(), forward.end(), '\\', '/');
    auto root = BuildDirectoryTree(upper + "\\", forward);
    EXPECT_EQ(root->name, SelectorName(upper + "\\"));
    EXPECT_EQ(Shown(root.get()), (Names{"<root>", "  cim", "    forum", "    mail", "  empty", "  files"}));
    for (const std::string& path : {forward, upper + "\\CIM\\MAIL", SelectorName(dir_.File("cim/mail"))}) {
        WDVDirectory* mail = FindDirectory(root.get(), path, true);
        ASSERT_NE(mail, nullptr) << path;
        EXPECT_EQ(ChosenDirectory(*mail), SelectorName(dir_.File("cim/mail")));
    }
    // The pattern ignores case as well: "*.PLX" finds the three lower-case names.
    EXPECT_EQ(DirectoryFiles(*FindDirectory(root.get(), forward, true), "*.PLX"), (Names{"a.plx", "b.plx", "c.plx"}));
}
#endif

TEST_F(BrowserTreeTest, AHiddenComponentOfTheCurrentDirectoryIsStillShown) {
    // .hidden is missing from the trees of the other tests. Here it lies on the way to the current
    // directory, and leaving it out would cut the path to inner. It sorts before cim because of
    // its dot.
    auto root = BuildDirectoryTree(RootName(), dir_.File(".hidden/inner"));
    EXPECT_EQ(Shown(root.get()), (Names{"<root>", "  .hidden", "    inner", "  cim", "  empty", "  files"}));
    WDVDirectory* inner = FindDirectory(root.get(), dir_.File(".hidden/inner"), true);
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(ChosenDirectory(*inner), SelectorName(dir_.File(".hidden/inner")));
}

TEST_F(BrowserTreeTest, AComponentThatCannotBeListedIsStillShown) {
    // A directory that the user may pass through but not list: its child still stands in the tree.
    std::filesystem::create_directories(dir_.File("locked/open"));
    // Execute without read permission on a directory allows entering it by name but not listing
    // it, so the tree cannot learn about "open" from a listing and has to take it from the path.
    std::filesystem::permissions(dir_.File("locked"), std::filesystem::perms::owner_exec);
    auto root = BuildDirectoryTree(RootName(), dir_.File("locked/open"));
    // Restored before the assertion, which would leave the test on failure, so that the temporary
    // tree can be removed in any case.
    std::filesystem::permissions(dir_.File("locked"), std::filesystem::perms::owner_all);
    ASSERT_NE(FindDirectory(root.get(), dir_.File("locked/open"), true), nullptr);
}

TEST_F(BrowserTreeTest, ToggleExpandsCollapsesAndCollapsingRemovesTheWholeSubtree) {
    auto root = BuildDirectoryTree(RootName(), dir_.File("cim/mail"));
    WDVDirectory* mail = FindDirectory(root.get(), dir_.File("cim/mail"), true);
    // KeyTogglesDirectory answers whether a key would change the directory's state, and
    // ToggleDirectory then flips that state whatever it is. Asking first is what keeps "-" from
    // opening a collapsed directory.
    EXPECT_FALSE(KeyTogglesDirectory('-', *mail));
    ASSERT_TRUE(KeyTogglesDirectory('+', *mail));
    const ToggleChange expanded = ToggleDirectory(*mail);
    // Only the nodes that became visible are reported, so a list can insert these rows without
    // being filled again.
    ASSERT_EQ(expanded.inserted.size(), 1u);
    EXPECT_EQ(expanded.inserted[0]->name, "old");
    EXPECT_EQ(Picture(*mail), kFolderMinusPicture);
    EXPECT_FALSE(KeyTogglesDirectory('+', *mail));  // "+" on an expanded directory changes nothing
    EXPECT_TRUE(KeyTogglesDirectory('-', *mail));

    WDVDirectory* cim = Child(root.get(), "cim");
    const ToggleChange collapsed = ToggleDirectory(*cim);
    // The number covers every node below cim, not just its two children: old counts because mail
    // was opened above. A list can remove that many rows after cim's own.
    EXPECT_EQ(collapsed.removed, 3);  // forum, mail and old under it
    EXPECT_TRUE(collapsed.inserted.empty());
    // The nodes are gone from the tree, so `mail` must not be used from here on. Opening cim again
    // would read the directory anew.
    EXPECT_EQ(cim->firstChild, nullptr);
    // Having no children in the tree does not make cim a plain folder: it is still known to have
    // subdirectories.
    EXPECT_EQ(Picture(*cim), kFolderPlusPicture);
    EXPECT_EQ(Shown(root.get()), (Names{"<root>", "  cim", "  empty", "  files"}));

    // A directory without subdirectories gains nothing.
    const ToggleChange nothing = ToggleDirectory(*Child(root.get(), "files"));
    EXPECT_EQ(nothing.removed, 0);
    EXPECT_TRUE(nothing.inserted.empty());
}

TEST_F(BrowserTreeTest, AFolderKnownToHoldADirectoryShowsThePlusPicture) {
    auto root = BuildDirectoryTree(RootName(), dir_.Path());
    WDVDirectory* files = Child(root.get(), "files");
    EXPECT_EQ(Picture(*files), kFolderPicture);
    std::filesystem::create_directory(dir_.File("files/new"));
    // Opening a directory reads it from the disk at that moment, so the subdirectory created after
    // the tree was built is found.
    ToggleDirectory(*files);  // reads it again
    EXPECT_EQ(Picture(*files), kFolderMinusPicture);
    ToggleDirectory(*files);
    // Closed again, the folder shows a plus where it was plain at the start: what the last reading
    // found is remembered.
    EXPECT_EQ(Picture(*files), kFolderPlusPicture);
}

TEST_F(BrowserTreeTest, TheFileListFollowsThePatternInDirectoryOrder) {
    auto root = BuildDirectoryTree(RootName(), dir_.File("cim/mail"));
    WDVDirectory* mail = FindDirectory(root.get(), dir_.File("cim/mail"), true);
    // Both files are created after the tree was built and one of them is still listed below,
    // because DirectoryFiles reads the disk when it is called.
    MakeFile(dir_.File("cim/mail/.secret.plx"));
    MakeFile(dir_.File("cim/mail/readme"));
    EXPECT_EQ(DirectoryFiles(*mail, "*.plx"), (Names{"a.plx", "b.plx", "c.plx"}));
    // "*.*" takes every visible name, even readme, which has no dot. That is the old DOS meaning
    // of the pattern and not a literal match.
    EXPECT_EQ(DirectoryFiles(*mail, "*.*"), (Names{"a.plx", "b.plx", "c.plx", "readme"}));  // not old/, not .secret
    EXPECT_EQ(DirectoryFiles(*mail, "*.msg"), Names{});
    EXPECT_EQ(DirectoryFiles(*root, "*.plx"), Names{"top.plx"});
}

#ifdef _WIN32
TEST(BrowserResult, SomeAllOrNoneOfThreeFilesOnADrive) {
    // Each node names its parent and the link it is hung on, here the parent's firstChild. The
    // root has neither.
    WDVDirectory root("C:\\", nullptr, nullptr);
    WDVDirectory* cim = new WDVDirectory("CIM", &root, &root.firstChild);
    WDVDirectory* mail = new WDVDirectory("Mail", cim, &cim->firstChild);
    // `count` is the number of files in the list and `selected` those picked from it; `path` and
    // `files` are the expected result. Comparing the two numbers decides between single files and
    // the pattern.
    struct Case {
        const WDVDirectory* directory;
        bool filePicking;
        Names selected;
        size_t count;
        std::string path;
        Names files;
    };
    const Case cases[] = {
        {mail, true, {"a.plx", "c.plx"}, 3, "c:\\cim\\mail", {"a.plx", "c.plx"}},
        {mail, true, {"a.plx", "b.plx", "c.plx"}, 3, "c:\\cim\\mail\\*.plx", {}},
        {mail, true, {}, 3, "c:\\cim\\mail\\*.plx", {}},
        {mail, true, {"a.plx"}, 1, "c:\\cim\\mail\\*.plx", {}},
        {&root, true, {"a.plx"}, 2, "c:", {"a.plx"}},
        {&root, true, {}, 2, "c:\\*.plx", {}},
        {mail, false, {}, 0, "c:\\cim\\mail", {}},
        {&root, false, {}, 0, "c:", {}},  // a root as its letter and colon; the destination adds "\\"
    };
    for (const Case& c : cases) {
        // Two of three files give the directory and the two names. One of one counts as all, so
        // the result is the pattern with no names. Names that were given in upper case come back
        // in lower case.
        const BrowserResult result = ResultOfOk(*c.directory, c.filePicking, c.selected, c.count, "*.plx");
        EXPECT_EQ(result.path, c.path);
        EXPECT_EQ(result.files, c.files) << c.path;
    }
}

TEST(BrowserDrives, DriveLettersTheirRootsAndTexts) {
    const std::vector<platform::HostDrive> host = {platform::HostDrive("A:\\", platform::DriveKind::kRemovable),
                                                   platform::HostDrive("C:\\", platform::DriveKind::kFixed, "SYSTEM"),
                                                   platform::HostDrive("Z:\\", platform::DriveKind::kRemote, "share")};
    DriveChain chain(host);
    Names texts, roots;
    std::vector<int> pictures;
    // The drives form a linked list in the order the host gave them, so the three results can be
    // compared by position.
    for (const WDVDrive* drive = chain.First(); drive != nullptr; drive = drive->next) {
        texts.push_back(DriveText(*drive));
        roots.push_back(drive->rootName);
        pictures.push_back(DrivePicture(drive->driveType));
    }
    EXPECT_EQ(texts, (Names{"A:\\", "C:\\ SYSTEM", "Z:\\ share"}));  // the mount path, then the label
    EXPECT_EQ(roots, (Names{"A:\\", "C:\\", "Z:\\"}));
    EXPECT_EQ(pictures, (std::vector<int>{10, 20, 30}));
    // A name that already ends with a separator is left as it is, forward slash included.
    EXPECT_EQ(DriveRootName("c:/"), "c:/");
    // The root node takes the drive's root in the selector's form, and is found as the system spells it.
    auto tree = std::make_unique<WDVDirectory>(chain.Find(1)->rootName, nullptr, nullptr);
    EXPECT_EQ(tree->name, "c:\\");
    // The node's name is now in lower case while the drive's root is not, and the search still
    // matches the two.
    EXPECT_EQ(FindDirectory(tree.get(), chain.Find(1)->rootName, true), tree.get());
}
TEST(BrowserViewer, TheSourceOnADrive) {
    WDVDirectory root("D:\\", nullptr, nullptr);
    WDVDirectory* mail = new WDVDirectory("MAIL", &root, &root.firstChild);
    // A directory's path gets a separator before the file name. The root's name already ends with
    // one, so the second case must not gain another.
    EXPECT_EQ(ViewerContentFor({"a.plx"}, mail).source, "d:\\mail\\a.plx");
    EXPECT_EQ(ViewerContentFor({"a.plx"}, &root).source, "d:\\a.plx");
}

#else
TEST(BrowserResult, SomeAllOrNoneOfThreeFiles) {
    WDVDirectory root("/", nullptr, nullptr);
    WDVDirectory* cim = new WDVDirectory("cim", &root, &root.firstChild);
    WDVDirectory* mail = new WDVDirectory("mail", cim, &cim->firstChild);
    // The row's first four fields are the input of ResultOfOk, with `count` as the number of files
    // in the list; the last two are what it must return.
    struct Case {
        const WDVDirectory* directory;
        bool filePicking;
        Names selected;
        size_t count;
        std::string path;
        Names files;
    };
    // File names are returned only when some, but not all, of the files are picked. Otherwise the
    // pattern is joined to the path and `files` stays empty. Without file picking the path is the
    // plain directory.
    const Case cases[] = {
        {mail, true, {"a.plx", "c.plx"}, 3, "/cim/mail", {"a.plx", "c.plx"}},
        {mail, true, {"a.plx", "b.plx", "c.plx"}, 3, "/cim/mail/*.plx", {}},
        {mail, true, {}, 3, "/cim/mail/*.plx", {}},
        {mail, true, {"a.plx"}, 1, "/cim/mail/*.plx", {}},  // the only file picked: S = N
        {mail, true, {}, 0, "/cim/mail/*.plx", {}},         // an empty directory
        {&root, true, {"a.plx"}, 2, "/", {"a.plx"}},
        {&root, true, {}, 2, "/*.plx", {}},
        {mail, false, {}, 0, "/cim/mail", {}},
        {&root, false, {}, 0, "/", {}},
    };
    for (const Case& c : cases) {
        const BrowserResult result = ResultOfOk(*c.directory, c.filePicking, c.selected, c.count, "*.plx");
        EXPECT_EQ(result.path, c.path);
        EXPECT_EQ(result.files, c.files) << c.path;
    }
    // A mounted drive's root is stored with a closing slash. As a chosen directory it loses the
    // slash, while "/" in the cases above keeps it, as nothing would be left; with a pattern there
    // is exactly one slash between the two.
    WDVDirectory usb("/media/usb/", nullptr, nullptr);
    EXPECT_EQ(ResultOfOk(usb, false, {}, 0, "*.*").path, "/media/usb");  // a root as its mount path
    EXPECT_EQ(ResultOfOk(usb, true, {}, 0, "*.*").path, "/media/usb/*.*");
}

TEST(BrowserDrives, ChainPicturesAndTexts) {
    const std::vector<platform::HostDrive> host = {
        platform::HostDrive("/"), platform::HostDrive("/media/usb", platform::DriveKind::kRemovable, "STICK"),
        platform::HostDrive("/net/share", platform::DriveKind::kRemote),
        platform::HostDrive("/media/cdrom", platform::DriveKind::kCd, "DISC 1")};
    DriveChain chain(host);
    Names texts;
    std::vector<int> pictures;
    for (const WDVDrive* drive = chain.First(); drive != nullptr; drive = drive->next) {
        // The text is the mount path, followed by a space and the label if there is one.
        // /net/share has no label and therefore no trailing space.
        texts.push_back(DriveText(*drive));
        pictures.push_back(DrivePicture(drive->driveType));
    }
    EXPECT_EQ(texts, (Names{"/", "/media/usb STICK", "/net/share", "/media/cdrom DISC 1"}));
    // The first drive was given without a kind and gets picture 20.
    EXPECT_EQ(pictures, (std::vector<int>{20, 10, 30, 35}));
    ASSERT_NE(chain.Find(3), nullptr);
    // Find counts from zero. The root name has a closing slash that the host's mount path and the
    // text in the list lack.
    EXPECT_EQ(chain.Find(1)->rootName, "/media/usb/");
    EXPECT_EQ(DriveIndex(chain.Find(3), 2), 2);
    // Four drives have the indices 0 to 3, so 4 is past the end and gives null rather than the
    // last drive.
    EXPECT_EQ(chain.Find(4), nullptr);
}

#endif

TEST(BrowserViewer, TheTwoTextsOneFileOrABeep) {
    WDVDirectory root("/", nullptr, nullptr);
    WDVDirectory* mail = new WDVDirectory("mail", &root, &root.firstChild);
    // With no file or with several, the answer is the number of a message to show and no file is
    // read. The two cases have different numbers, so the user learns which one it is.
    const ViewerContent none = ViewerContentFor({}, mail);
    EXPECT_EQ(none.kind, ViewerContent::Kind::kText);
    EXPECT_EQ(none.textId, 1019);
    const ViewerContent two = ViewerContentFor({"a.plx", "b.plx"}, mail);
    EXPECT_EQ(two.kind, ViewerContent::Kind::kText);
    EXPECT_EQ(two.textId, 1018);
    const ViewerContent one = ViewerContentFor({"a.plx"}, mail);
    EXPECT_EQ(one.kind, ViewerContent::Kind::kSource);
#ifndef _WIN32
    // The path is built from the node's place in the tree; neither the directory nor the file has
    // to exist for this test.
    EXPECT_EQ(one.source, "/mail/a.plx");
    EXPECT_EQ(ViewerContentFor({"a.plx"}, &root).source, "/a.plx");
#endif
    // A file name without a directory gives no path to open, so the answer is a beep instead of a
    // source.
    EXPECT_EQ(ViewerContentFor({"a.plx"}, nullptr).kind, ViewerContent::Kind::kBeep);
}

TEST(BrowserDrives, TheFallbackRootIsTheFirstDrivesOrTheSystemsOwn) {
    using platform::HostDrive;
#ifdef _WIN32
    // The first drive in the host's order is taken, in the host's spelling. Only an empty list
    // falls back to a fixed root.
    EXPECT_EQ(FallbackRoot(DriveChain({HostDrive("D:\\"), HostDrive("E:\\")})), "D:\\");
    EXPECT_EQ(FallbackRoot(DriveChain(std::vector<HostDrive>{})), "C:\\");
#else
    // The order decides even when "/" is in the list too, and the mount path gets its closing
    // slash.
    EXPECT_EQ(FallbackRoot(DriveChain({HostDrive("/media/usb"), HostDrive("/")})), "/media/usb/");
    EXPECT_EQ(FallbackRoot(DriveChain(std::vector<HostDrive>{})), "/");
#endif
}

TEST(BrowserDrawing, TreeLinesFollowSiblingsAndAncestors) {
    WDVDirectory root("/", nullptr, nullptr);
    WDVDirectory* a = new WDVDirectory("a", &root, &root.firstChild);
    // b is hung on a's next link but has the root as its parent, so a and b are siblings. a thus
    // has a sibling after it and b has none, which is the difference the lines below depend on.
    WDVDirectory* b = new WDVDirectory("b", &root, &a->next);
    WDVDirectory* a1 = new WDVDirectory("a1", a, &a->firstChild);
    WDVDirectory* b1 = new WDVDirectory("b1", b, &b->firstChild);
    // A row 16 pixels high: its middle is (100 + 116) / 2 = 108, where the horizontal stroke
    // towards the picture runs.
    const int top = 100, bottom = 116, middle = 108, picture = 16;

    EXPECT_TRUE(DrawDirectoryItem(root, 0, top, bottom, picture).lines.empty());
    EXPECT_EQ(DrawDirectoryItem(root, 0, top, bottom, picture).pictureX, 2);
    // a has a next sibling: its line runs to the bottom.
    EXPECT_EQ(DrawDirectoryItem(*a, 0, top, bottom, picture).lines,
              (std::vector<Line>{{10, top, 10, bottom}, {10, middle, 20, middle}}));
    // a1, the last child of a, whose parent a has a next sibling: half a line, and a's line.
    const DirectoryItemDrawing deep = DrawDirectoryItem(*a1, 5, top, bottom, picture);
    EXPECT_EQ(deep.lines, (std::vector<Line>{{35, top, 35, middle}, {35, middle, 45, middle}, {15, top, 15, bottom}}));
    // The picture begins 2 after the end of the stroke, 45 + 2 = 47; the text begins 5 after the
    // picture's width counted from that end, 45 + 16 + 5 = 66.
    EXPECT_EQ(deep.pictureX, 47);
    EXPECT_EQ(deep.textX, 45 + picture + 5);
    // b1 under the last child b: no line for b.
    EXPECT_EQ(DrawDirectoryItem(*b1, 0, top, bottom, picture).lines.size(), 2u);
}

TEST(FileTypeTable, SixRowsOfFourFieldsEachCutTo49Characters) {
    const resources::FileTypeTable table = resources::LoadFileTypeTable();
    EXPECT_EQ(table[0].shown, "E-Mail messages (*.plx)");
    EXPECT_EQ(table[0].pattern, "*.plx");
    EXPECT_EQ(table[2].label, "Forum thrd");
    // The type is a field of its own and not the row number: row 4 has type 6.
    EXPECT_EQ(table[4].fileType, 6);
    EXPECT_EQ(table[5].shown, "All files (*.*)");
    EXPECT_EQ(table[5].pattern, "*.*");
    EXPECT_EQ(table[5].label, "");
    EXPECT_EQ(table[5].fileType, 0);

    // The loader can take its texts from a function instead of the resources, which allows broken
    // rows. Row 0 asks for 4000 and row 1 for 4001; the function has nothing for the others.
    const resources::FileTypeTable odd = resources::LoadFileTypeTable([](int id) -> const char* {
        // Static, because the function returns a pointer into this string and it must stay valid
        // after the call. The fields are the shown text, pattern, label and type, separated by
        // bars.
        static const std::string longText = std::string(60, 'x') + "|*.a|A|x1";
        if (id == 4000) return longText.c_str();
        if (id == 4001) return "Only a text";
        return nullptr;
    });
    // The 60 characters are cut to 49, and the fields after them are still read from behind the
    // first bar.
    EXPECT_EQ(odd[0].shown, std::string(49, 'x'));
    EXPECT_EQ(odd[0].fileType, 0);  // not a number
    EXPECT_EQ(odd[1].shown, "Only a text");
    // A text without any bar fills the first field and leaves the rest empty.
    EXPECT_EQ(odd[1].pattern, "");
    // A null text gives an empty row instead of an error, so a missing resource does not stop the
    // loading.
    EXPECT_EQ(odd[3].shown, "");
}

}  // namespace
}  // namespace dravlin::frontend
