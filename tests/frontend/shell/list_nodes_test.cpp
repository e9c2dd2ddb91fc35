#include "frontend/shell/list_nodes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/shell/directory_tree.h"

namespace dravlin::frontend {
namespace {

template <class Node>
std::vector<Node*> Chain(Node* head) {
    std::vector<Node*> nodes;
    for (Node* node = head; node != nullptr; node = node->next) nodes.push_back(node);
    return nodes;
}

// Every node's link points at the pointer that points to it.
template <class Node>
void ExpectLinksWhole(Node*& head) {
    // The head comes in by reference because its own address is compared. A copy would have
    // another address and fail at the first node.
    Node** expected = &head;
    for (Node* node = head; node != nullptr; node = node->next) {
        EXPECT_EQ(node->link, expected);
        EXPECT_EQ(*node->link, node);
        expected = &node->next;
    }
}

// Three files, each appended through the previous node's next.
struct ThreeFiles {
    // The initialisers run in declaration order, and each node needs the pointer before it to
    // exist already, so these members cannot be reordered.
    WDVFile* head = nullptr;
    WDVFile* first = new WDVFile("/cim/a.plx", &head);
    WDVFile* second = new WDVFile("/cim/b.plx", &first->next);
    WDVFile* third = new WDVFile("/cim/c.plx", &second->next);
    // Deleting the head node moves head to the next one, which is what ends the loop. This also
    // works after a test has deleted some of the nodes itself.
    ~ThreeFiles() {
        while (head != nullptr) delete head;
    }
};

TEST(ListNodeTest, NodesBuiltThroughTheLastNextFormAChainInOrder) {
    ThreeFiles files;
    EXPECT_EQ(Chain(files.head), (std::vector<WDVFile*>{files.first, files.second, files.third}));
    EXPECT_EQ(files.third->next, nullptr);
    ExpectLinksWhole(files.head);
    EXPECT_EQ(files.second->name, "/cim/b.plx");
}

TEST(ListNodeTest, DestroyingANodeKeepsTheChainWhole) {
    struct Case {
        const char* what;
        int destroyed;  // 0, 1, 2: first, second, third
        std::vector<int> left;
    };
    const Case cases[] = {
        {"the first advances the head", 0, {1, 2}},
        {"the middle one joins its neighbours", 1, {0, 2}},
        {"the last ends the chain at the one before", 2, {0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ThreeFiles files;
        WDVFile* nodes[] = {files.first, files.second, files.third};
        // The deleted pointer stays in the array but is not used again; c.left names only the
        // survivors.
        delete nodes[c.destroyed];
        std::vector<WDVFile*> expected;
        for (int i : c.left) expected.push_back(nodes[i]);
        EXPECT_EQ(Chain(files.head), expected);
        ExpectLinksWhole(files.head);
    }
}

TEST(ListNodeTest, DestroyingTheMiddleNodeLinksTheThirdToTheFirstsNext) {
    ThreeFiles files;
    delete files.second;
    EXPECT_EQ(files.first->next, files.third);
    // Without this update the third node would keep the address of a field inside the deleted
    // second one, and its own destruction would write there.
    EXPECT_EQ(files.third->link, &files.first->next);
}

TEST(ListNodeTest, BuildingThroughTheHeadStartsAListAndANullLinkStandsAlone) {
    WDVFile* head = nullptr;
    // Kept in a variable because the next construction overwrites head, the only other way to
    // reach this node.
    WDVFile* old = new WDVFile("/old", &head);
    WDVFile* fresh = new WDVFile("/new", &head);  // overwrites the head, frees nothing
    EXPECT_EQ(head, fresh);
    EXPECT_EQ(Chain(head), std::vector<WDVFile*>{fresh});
    EXPECT_EQ(old->link, &head);  // still believes it is first
    old->link = nullptr;          // so that its destruction leaves the new list alone
    delete old;
    EXPECT_EQ(head, fresh);
    // The node has no successor, so its destruction stores null in head.
    delete fresh;
    EXPECT_EQ(head, nullptr);

    // With a null link there is nothing to store through, neither when the node is built nor when
    // it goes out of scope.
    WDVFile alone("/alone", nullptr);
    EXPECT_EQ(alone.link, nullptr);
    EXPECT_EQ(alone.next, nullptr);
}

TEST(ListNodeTest, TheMainDialogConsumesAFileChain) {
    ThreeFiles files;
    std::vector<std::string> sources;
    for (WDVFile* node = files.head; node != nullptr;) {
        sources.push_back(node->name);
        // Has to be read before the delete, as the node's fields are gone afterwards. The deletes
        // advance files.head on their own, so it ends up null without being assigned here.
        WDVFile* following = node->next;
        delete node;
        node = following;
    }
    EXPECT_EQ(sources, (std::vector<std::string>{"/cim/a.plx", "/cim/b.plx", "/cim/c.plx"}));
    EXPECT_EQ(files.head, nullptr);
}

TEST(ListNodeTest, FileNamesKeepTheirCaseWhereTheFileSystemHeedsIt) {
    WDVFile file("/Home/CIM/Mail.PLX", nullptr);
#ifdef _WIN32
    EXPECT_EQ(file.name, "/home/cim/mail.plx");
    EXPECT_EQ(WDVFile("C:\\CIM\\Mail.PLX", nullptr).name, "c:\\cim\\mail.plx");  // drive letter too
#else
    EXPECT_EQ(file.name, "/Home/CIM/Mail.PLX");
#endif
}

TEST(ListNodeTest, MessageTextsAreCutAndTerminatedFolderTextsAreWhole) {
    // This makes 5 + 300 + 9 = 314 characters, to show that the file name is kept whole while
    // subject and owner are cut to 47.
    const std::string path = "/cim/" + std::string(300, 'p') + "/0001.msg";
    const std::string subject(60, 's');
    const std::string owner(50, 'o');
    const MessageListRecord record{path.c_str(), 2, "Forum msg", subject.c_str(), owner.c_str(), "03/15/00 extra"};
    WDVMessage* messages = nullptr;
    WDVMessage* message = new WDVMessage(record, &messages);
    EXPECT_EQ(message->fileType, 2);
    EXPECT_EQ(message->fileName, path);
    EXPECT_EQ(message->subject, std::string(47, 's'));
    EXPECT_EQ(message->owner, std::string(47, 'o'));
    // The date keeps its first eight characters, and the rest of the field is dropped.
    EXPECT_EQ(message->date, "03/15/00");
    delete message;
    EXPECT_EQ(messages, nullptr);

    // A null owner must be accepted and become an empty text.
    const MessageListRecord shortRecord{"/m", 1, "E-Mail", "Hi", nullptr, ""};
    WDVMessage small(shortRecord, nullptr);
    EXPECT_EQ(small.subject, "Hi");
    EXPECT_EQ(small.owner, "");

    const std::string folderName(255, 'f');
    WDVFolder folder(FolderListRecord{"/cim/FORUMS.002", folderName.c_str()}, nullptr);
    EXPECT_EQ(folder.path, "/cim/FORUMS.002");
    EXPECT_EQ(folder.name, folderName);
}

// The drive chain: a null link first, each later drive linked through the previous one's next.
struct Drives {
    // Unlike the other chains this one has no head pointer: the first drive is built with a null
    // link, and first is the only handle on the chain.
    WDVDrive* first = new WDVDrive(kDriveFixed, 0, "/", "system", nullptr);
    WDVDrive* second = new WDVDrive(kDriveFixed, 1, "/home/", "", &first->next);
    WDVDrive* third = new WDVDrive(kDriveRemovable, 4, "/media/usb/", "STICK", &second->next);
    // The later drives go first, each delete pulling the next one up into first->next. The first
    // drive must be last, because the loop reads its next field.
    ~Drives() {
        while (first->next != nullptr) delete first->next;
        delete first;
    }
};

TEST(DriveIndexTest, CountsFromTheFirstDriveWhicheverNodeItStartsAt) {
    Drives drives;
    struct Case {
        const WDVDrive* start;
        uint16_t number;
        int index;
    };
    // The index is the position in the chain and not the drive number: number 4 sits third, so it
    // gives 2 from any starting node. A number that is not listed gives -1.
    const Case cases[] = {
        {drives.first, 0, 0},  {drives.first, 4, 2}, {drives.third, 0, 0},   {drives.third, 1, 1},
        {drives.second, 4, 2}, {drives.third, 4, 2}, {drives.second, 7, -1},  // not listed
    };
    for (const Case& c : cases) EXPECT_EQ(DriveIndex(c.start, c.number), c.index) << c.number;
    EXPECT_EQ(drives.third->label, "STICK");
    EXPECT_EQ(drives.third->rootName, "/media/usb/");
}

TEST(DriveIndexTest, AfterADriveIsRemovedTheChainStillWalksBack) {
    Drives drives;
    delete drives.second;
    EXPECT_EQ(DriveIndex(drives.third, 0), 0);
    // Drive 4 moves up from index 2 to 1. Starting at the third node also proves that the way back
    // no longer leads through the deleted one.
    EXPECT_EQ(DriveIndex(drives.third, 4), 1);
}

// A tree: the roots "/" and "/media/usb/"; under "/": cim (mail, forums (old)), home; under the
// stick: docs.
struct Tree {
    // A first child is linked through its parent's firstChild and a later one through its
    // sibling's next, while the parent is passed separately. Roots have no parent and are siblings
    // of each other, so deleting roots until the chain is empty frees the whole tree.
    WDVDirectory* roots = nullptr;
    WDVDirectory* root = new WDVDirectory("/", nullptr, &roots);
    WDVDirectory* stick = new WDVDirectory("/media/usb/", nullptr, &root->next);
    WDVDirectory* cim = new WDVDirectory("cim", root, &root->firstChild);
    WDVDirectory* home = new WDVDirectory("home", root, &cim->next);
    WDVDirectory* mail = new WDVDirectory("mail", cim, &cim->firstChild);
    WDVDirectory* forums = new WDVDirectory("forums", cim, &mail->next);
    WDVDirectory* old = new WDVDirectory("old", forums, &forums->firstChild);
    WDVDirectory* docs = new WDVDirectory("docs", stick, &stick->firstChild);
    ~Tree() {
        while (roots != nullptr) delete roots;
    }
};

#ifdef _WIN32
// The same shape on Windows: the roots of drives C: and D:, built from the names that the
// drives give ("C:\"); under C: CIM (Mail, Forums (Old)), Home; under D: Docs.
struct WindowsTree {
    WDVDirectory* roots = nullptr;
    WDVDirectory* c = new WDVDirectory("C:\\", nullptr, &roots);
    WDVDirectory* d = new WDVDirectory("D:\\", nullptr, &c->next);
    WDVDirectory* cim = new WDVDirectory("CIM", c, &c->firstChild);
    WDVDirectory* home = new WDVDirectory("Home", c, &cim->next);
    WDVDirectory* mail = new WDVDirectory("Mail", cim, &cim->firstChild);
    WDVDirectory* forums = new WDVDirectory("Forums", cim, &mail->next);
    WDVDirectory* old = new WDVDirectory("Old", forums, &forums->firstChild);
    WDVDirectory* docs = new WDVDirectory("Docs", d, &d->firstChild);
    ~WindowsTree() {
        while (roots != nullptr) delete roots;
    }
};

TEST(WindowsDirectoryTreeTest, NamesInLowerCasePathsWithBackslashes) {
    WindowsTree tree;
    EXPECT_EQ(tree.c->name, "c:\\");
    EXPECT_EQ(tree.forums->name, "forums");
    struct Case {
        const WDVDirectory* node;
        const char* path;
    };
    const Case cases[] = {
        {tree.c, "c:"},  // the drive letter and colon, as a chosen root is given
        {tree.mail, "c:\\cim\\mail"},
        {tree.old, "c:\\cim\\forums\\old"},
        {tree.d, "d:"},
        {tree.docs, "d:\\docs"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DirectoryPath(*c.node), c.path);
        EXPECT_EQ(DirectoryPattern(*c.node, false), c.path);
        EXPECT_EQ(DirectoryPattern(*c.node, true), std::string(c.path) + "\\*.*");
    }
}

TEST(WindowsDirectoryTreeTest, PathsFindNodesWithoutRegardToCaseOrSeparator) {
    WindowsTree tree;
    struct Case {
        const char* path;
        const WDVDirectory* found;
    };
    const Case cases[] = {
        {"c:\\cim\\mail", tree.mail},
        {"C:\\CIM\\Mail", tree.mail},  // as the system reports it
        {"c:/cim/forums/old", tree.old},
        {"C:/Cim\\FORUMS/old", tree.old},
        {"c:\\cim\\", tree.cim},
        {"C:\\", tree.c},
        {"c:/", tree.c},
        {"C:", tree.c},  // the root's own path
        {"D:\\DOCS", tree.docs},
        {"d:/docs", tree.docs},
        {"c:cim", nullptr},  // below the drive's current directory, not its root
        {"E:\\cim", nullptr},
        {"\\cim\\mail", nullptr},
        {"c:\\nothing", nullptr},
        {"c:\\cim\\mail\\deeper", nullptr},
        {"c:\\cim\\\\mail", nullptr},
    };
    for (const Case& c : cases) EXPECT_EQ(FindDirectory(tree.roots, c.path, true), c.found) << c.path;
    EXPECT_EQ(FindDirectory(tree.c->firstChild, "CIM/Forums", false), tree.forums);
    EXPECT_EQ(FindSibling(tree.cim->firstChild, "FORUMS"), tree.forums);
    EXPECT_EQ(FindSibling(tree.cim->firstChild, "forum"), nullptr);

    SwapDirectoryContents(*tree.mail, *tree.forums);
    EXPECT_EQ(DirectoryPath(*tree.old), "c:\\cim\\forums\\old");
    EXPECT_EQ(FindDirectory(tree.roots, "C:\\CIM\\FORUMS\\OLD", true), tree.old);
}
#else
TEST(DirectoryTreeTest, PathsAndPatterns) {
    Tree tree;
    struct Case {
        const WDVDirectory* node;
        const char* path;
    };
    const Case cases[] = {
        {tree.root, ""},
        {tree.mail, "/cim/mail"},
        {tree.old, "/cim/forums/old"},
        {tree.stick, "/media/usb"},
        {tree.docs, "/media/usb/docs"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DirectoryPath(*c.node), c.path);
        EXPECT_EQ(DirectoryPattern(*c.node, false), c.path);
        EXPECT_EQ(DirectoryPattern(*c.node, true), std::string(c.path) + "/*.*");
    }
    EXPECT_EQ(DirectoryDepth(*tree.root), 0);
    EXPECT_EQ(DirectoryDepth(*tree.cim), 1);
    EXPECT_EQ(DirectoryDepth(*tree.old), 3);
    EXPECT_FALSE(tree.cim->hasSubdirectories);
}

TEST(DirectoryTreeTest, FindDirectoryFollowsThePathFromTheRoots) {
    Tree tree;
    struct Case {
        const char* path;
        const WDVDirectory* found;
    };
    const Case cases[] = {
        {"/cim/mail", tree.mail},
        {"/cim/forums/old", tree.old},
        {"/cim/", tree.cim},
        {"/", tree.root},
        {"", tree.root},  // the root's own path
        {"/media/usb/docs", tree.docs},
        {"/media/usb", tree.stick},
        {"/nothing", nullptr},
        {"/cim/mail/deeper", nullptr},
        {"/CIM/mail", nullptr},  // names compare exactly
        {"/cim//mail", nullptr},
    };
    for (const Case& c : cases) EXPECT_EQ(FindDirectory(tree.roots, c.path, true), c.found) << c.path;
    // Without the root flag the path starts among the chain's own names.
    EXPECT_EQ(FindDirectory(tree.root->firstChild, "cim/forums", false), tree.forums);
    EXPECT_EQ(FindDirectory(tree.root->firstChild, "home", false), tree.home);
    EXPECT_EQ(FindSibling(tree.cim->firstChild, "forums"), tree.forums);
    EXPECT_EQ(FindSibling(tree.cim->firstChild, "Forums"), nullptr);
}

#endif

TEST(DirectoryTreeTest, DestroyingASubtreeRepairsItsParent) {
    Tree tree;
    delete tree.cim;  // with children and a grandchild
    EXPECT_EQ(tree.root->firstChild, tree.home);
    // home was linked through cim's next, which is gone now, so its link must move to the parent's
    // firstChild.
    EXPECT_EQ(tree.home->link, &tree.root->firstChild);
    EXPECT_EQ(FindDirectory(tree.roots, "/cim/mail", true), nullptr);
    EXPECT_EQ(FindDirectory(tree.roots, "/home", true), tree.home);

    delete tree.home;
    EXPECT_EQ(tree.root->firstChild, nullptr);
}

TEST(DirectoryTreeTest, AFirstChildLinkedElsewhereIsStillHandedOn) {
    WDVDirectory root("/", nullptr, nullptr);
    WDVDirectory* child = new WDVDirectory("a", &root, nullptr);
    root.firstChild = child;
    WDVDirectory* second = new WDVDirectory("b", &root, &child->next);
    delete child;
    EXPECT_EQ(root.firstChild, second);
}

#ifndef _WIN32
TEST(DirectoryTreeTest, SwappingContentsKeepsTheTreeWhole) {
    Tree tree;
    SwapDirectoryContents(*tree.mail, *tree.forums);  // sort cim's children: forums, mail
    EXPECT_EQ(tree.mail->name, "forums");
    EXPECT_EQ(tree.forums->name, "mail");
    EXPECT_EQ(Chain(tree.cim->firstChild), (std::vector<WDVDirectory*>{tree.mail, tree.forums}));
    // The subtree moved with the name, and knows where it hangs.
    EXPECT_EQ(tree.mail->firstChild, tree.old);
    EXPECT_EQ(tree.old->parent, tree.mail);
    EXPECT_EQ(tree.old->link, &tree.mail->firstChild);
    EXPECT_EQ(tree.forums->firstChild, nullptr);
    EXPECT_EQ(DirectoryPath(*tree.old), "/cim/forums/old");
    EXPECT_EQ(FindDirectory(tree.roots, "/cim/forums/old", true), tree.old);

    delete tree.mail;  // the moved subtree goes with it
    EXPECT_EQ(tree.cim->firstChild, tree.forums);
}
#endif

}  // namespace
}  // namespace dravlin::frontend
