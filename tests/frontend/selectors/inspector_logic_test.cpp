// The cabinet inspector's logic without a window system: the chains copied from the engine's
// lists on the sample cabinet and on fixtures, opening the cabinet with a scripted host, the
// type labels, the fields and viewer content for the messages picked, and the files handed over.
#include "frontend/selectors/inspector_logic.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/paths.h"
#include "platform/windows1252.h"
#include "tests/support/engine_run.h"

namespace dravlin::frontend {
namespace {

const std::string kSampleCabinet = DRAVLIN_SAMPLES_DIR "/cabinet/CABINET";

std::vector<std::string> Names(const FolderChain& folders) {
    std::vector<std::string> names;
    for (const WDVFolder* folder = folders.First(); folder != nullptr; folder = folder->next) {
        names.push_back(platform::Windows1252ToUtf8(folder->name));
    }
    return names;
}

std::vector<std::string> Subjects(const MessageChain& messages) {
    std::vector<std::string> subjects;
    for (const WDVMessage* message = messages.First(); message != nullptr; message = message->next) {
        subjects.push_back(platform::Windows1252ToUtf8(message->subject));
    }
    return subjects;
}

std::string FileName(const std::string& path) {
    return std::filesystem::path(path).filename().string();
}

TEST(InspectorLists, TheSampleCabinetShowsTheBasketsFirstThenTheKeyFileOrder) {
    FolderChain folders;
    ASSERT_EQ(ListFolders(DLL_GETFOLDERLISTEX, kSampleCabinet, folders), LIST_OK);
    EXPECT_EQ(Names(folders), (std::vector<std::string>{"  In  Basket", "  Out Basket", "Filed mail",
                                                        "Forum discussions", "News & caf\u00E9s"}));
    // The directories are compared in the same order as the names, which ties each displayed name
    // to its path: the fourth name, for instance, belongs to FORUMS.002.
    std::vector<std::string> directories;
    for (const WDVFolder* folder = folders.First(); folder != nullptr; folder = folder->next) {
        directories.push_back(FileName(folder->path));
    }
    EXPECT_EQ(directories, (std::vector<std::string>{"BASKET.IN", "BASKET.OUT", "MAIL.001", "FORUMS.002", "NEWS.003"}));
}

TEST(InspectorLists, AFolderShowsItsMessagesInTheEnginesOrderWithTheirFields) {
    FolderChain folders;
    ASSERT_EQ(ListFolders(DLL_GETFOLDERLISTEX, kSampleCabinet, folders), LIST_OK);
    // Three steps from the first node: past In Basket, Out Basket and Filed mail to the forum
    // folder.
    const WDVFolder* forums = folders.First()->next->next->next;
    MessageChain messages;
    ASSERT_EQ(ListMessages(DLL_GETMESSAGELISTEX, forums->path, messages), LIST_OK);
    EXPECT_EQ(Subjects(messages),
              (std::vector<std::string>{"Re: Fromages pour No\u00EBl", "14400 modem drops carrier",
                                        "Sourdough starter keeps failing", "Blossom end rot on early tomatoes"}));
    const WDVMessage& first = *messages.First();
    EXPECT_EQ(first.fileName, forums->path + platform::kPathSeparator + "FROMAGE.MSG");
    EXPECT_EQ(platform::Windows1252ToUtf8(first.owner), "H\u00E9l\u00E8ne Beaulieu");
    EXPECT_EQ(first.date, "12/19/97");  // 8 characters, the line feed of the engine's text gone
    EXPECT_EQ(first.fileType, FILE_TYPE_FORUM_MESSAGE);
    // The third message is a thread while the first is a single message, so the type comes from
    // each file and not from the folder.
    EXPECT_EQ(first.next->next->fileType, FILE_TYPE_FORUM_THREAD);
}

// A list that fails with a given result for every folder.
uint16_t failWith = LIST_BAD_MESSAGE;
// A plain function with the engine's signature has no place for a result of its own, so it returns
// the file-level variable, which the test sets before each call.
uint16_t FailingList(const char*, void*, uint32_t) {
    return failWith;
}

TEST(InspectorLists, AFailedListLeavesTheChainAsItWas) {
    FolderChain folders;
    ASSERT_EQ(ListFolders(DLL_GETFOLDERLISTEX, kSampleCabinet, folders), LIST_OK);
    MessageChain messages;
    ASSERT_EQ(ListMessages(DLL_GETMESSAGELISTEX, folders.First()->path, messages), LIST_OK);
    // Both kinds of failure have to come back to the caller unchanged and leave the chains filled
    // by the earlier successful calls alone.
    for (const uint16_t result : {uint16_t(LIST_BAD_MESSAGE), uint16_t(LIST_BUFFER_FULL)}) {
        failWith = result;
        EXPECT_EQ(ListMessages(FailingList, "/anywhere", messages), result);
        EXPECT_EQ(Subjects(messages), std::vector<std::string>{"Recette de la tarte aux pommes"});
        EXPECT_EQ(ListFolders(FailingList, "/anywhere", folders), result);
        EXPECT_EQ(folders.Size(), 5u);
    }
    // A listed folder replaces the messages of the one before, and an empty one empties the list.
    ASSERT_EQ(ListMessages(DLL_GETMESSAGELISTEX, folders.First()->next->path, messages), LIST_OK);
    EXPECT_EQ(Subjects(messages), std::vector<std::string>{"Budget review, third quarter"});
    test::TempDir empty;
    // A directory without messages is a success with nothing in it, so the chain is emptied,
    // whereas a failed list keeps the old messages.
    ASSERT_EQ(ListMessages(DLL_GETMESSAGELISTEX, empty.Path(), messages), LIST_OK);
    EXPECT_TRUE(messages.Empty());
    EXPECT_EQ(messages.Size(), 0u);
}

TEST(NodeChain, KeepsItsLinksWholeWhenNodesGoOrChangeHands) {
    const FolderListRecord records[] = {{"/a", "A"}, {"/b", "B"}, {"/c", "C"}};
    FolderChain chain;
    for (const FolderListRecord& record : records) chain.Append(record);
    FolderChain other;
    other.Append(FolderListRecord{"/z", "Z"});
    // The nodes of chain move to other and the node Z that other held is dropped. Both chains are
    // used again below, because each must have correct links at its two ends after the exchange.
    other.ReplaceWith(chain);
    EXPECT_TRUE(chain.Empty());
    EXPECT_EQ(Names(other), (std::vector<std::string>{"A", "B", "C"}));
    // The first node, destroyed, advances the head it now belongs to; appending goes on at the end.
    delete other.First();
    // Appending after the first node was deleted shows that the end of the chain is still known: D
    // has to follow C.
    other.Append(FolderListRecord{"/d", "D"});
    EXPECT_EQ(Names(other), (std::vector<std::string>{"B", "C", "D"}));
    // The chain given up takes new nodes as a fresh one.
    chain.Append(FolderListRecord{"/e", "E"});
    EXPECT_EQ(Names(chain), std::vector<std::string>{"E"});
}

// Answers the list results in turn and records what the opening asked.
class ScriptedOpening : public CabinetOpeningHost {
public:
    std::vector<uint16_t> results;
    std::vector<std::string> chooserAnswers;  // "" cancels
    std::vector<std::string> listed;          // the paths listed, in turn
    std::vector<std::string> events;

    // The path is recorded first, so the number of paths so far, less one, is the index of the
    // result. A listing beyond the script makes at() throw, which fails the test instead of
    // letting the opening go round for ever.
    uint16_t ListCabinet(const std::string& cabinetPath) override {
        listed.push_back(cabinetPath);
        const uint16_t result = results.at(listed.size() - 1);
        return result;
    }
    void ShowMissingKeyFile() override { events.push_back("1021"); }
    bool ChooseCabinetDirectory(std::string& directory) override {
        events.push_back("chooser");
        // An empty answer is also written to directory before false is returned. The cancelled
        // case still expects "/old" afterwards, so OpenCabinet must not let a cancelled answer
        // replace the path.
        directory = chooserAnswers.at(chosen++);
        return !directory.empty();
    }
    void ShowDamagedKeyFile() override { events.push_back("1022"); }

private:
    size_t chosen = 0;
};

TEST(OpenCabinet, AsksForTheDirectoryUntilAKeyFileIsFoundOrTheUserGivesUp) {
    // One run of the opening: the path and Ctrl state it starts with, the scripted results and
    // answers, then the expected outcome, the paths listed, the questions in order and the path
    // left behind.
    struct Case {
        const char* what;
        std::string path;
        bool forget;
        std::vector<uint16_t> results;
        std::vector<std::string> chooserAnswers;
        bool opened;
        std::vector<std::string> listed;
        std::vector<std::string> events;
        std::string pathAfter;
    };
    // In the case "chosen twice", "/old" and "/tmp" both lack a key file, so the message and the
    // chooser come twice before "/cim" opens and is kept. A damaged key file or a full block
    // instead ends the opening at once and clears the path, even one that was just chosen.
    const Case cases[] = {
        {"found at once", "/cim", false, {LIST_OK}, {}, true, {"/cim"}, {}, "/cim"},
        {"Ctrl held forgets the path", "/cim", true, {LIST_OK}, {}, true, {""}, {}, ""},
        {"chosen, then found",
         "",
         false,
         {LIST_NO_KEYFILE, LIST_OK},
         {"/dos/cim"},
         true,
         {"", "/dos/cim"},
         {"1021", "chooser"},
         "/dos/cim"},
        {"chosen twice",
         "/old",
         false,
         {LIST_NO_KEYFILE, LIST_NO_KEYFILE, LIST_OK},
         {"/tmp", "/cim"},
         true,
         {"/old", "/tmp", "/cim"},
         {"1021", "chooser", "1021", "chooser"},
         "/cim"},
        {"chooser cancelled", "/old", false, {LIST_NO_KEYFILE}, {""}, false, {"/old"}, {"1021", "chooser"}, "/old"},
        {"damaged key file", "/cim", false, {LIST_BAD_KEYFILE}, {}, false, {"/cim"}, {"1022"}, ""},
        {"folders beyond the largest block", "/cim", false, {LIST_BUFFER_FULL}, {}, false, {"/cim"}, {"1022"}, ""},
        {"damaged after a choice",
         "",
         false,
         {LIST_NO_KEYFILE, LIST_BAD_KEYFILE},
         {"/cim"},
         false,
         {"", "/cim"},
         {"1021", "chooser", "1022"},
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedOpening host;
        host.results = c.results;
        host.chooserAnswers = c.chooserAnswers;
        // OpenCabinet changes the path in place, so it works on a copy while the case stays
        // constant.
        std::string path = c.path;
        EXPECT_EQ(OpenCabinet(path, c.forget, host), c.opened);
        EXPECT_EQ(host.listed, c.listed);
        EXPECT_EQ(host.events, c.events);
        EXPECT_EQ(path, c.pathAfter);
    }
}

TEST(TypeNames, TheShortLabelsOfTheStringTableNameEachType) {
    const TypeNames names;
    // Entries are numbered by their place in the table, not by type: entry 3 holds type 5, because
    // type 4 has no label.
    const char* const entries[] = {"E-Mail|1", "Forum msg|2", "Forum thrd|3", "Display art.|5", "News story|6"};
    for (size_t i = 0; i < TypeNames::kCount; ++i) EXPECT_EQ(names.Entry(i), entries[i]);
    // Types without an entry give an empty label. 257 is 256 + 1, so it would come out as "E-Mail"
    // if the type were cut to its low byte before the comparison.
    const std::pair<uint16_t, const char*> labels[] = {
        {1, "E-Mail"},     {2, "Forum msg"}, {3, "Forum thrd"}, {4, ""},   {5, "Display art."},
        {6, "News story"}, {0, ""},          {255, ""},         {257, ""},
    };
    for (const auto& [type, label] : labels) EXPECT_EQ(names.TypeName(type), label) << type;
}

TEST(TypeNames, ATableEntryIsTakenAsA50ByteBufferHoldsIt) {
    // Static, so the lambda below can use the table without capturing it.
    static const char* strings[TypeNames::kCount] = {
        "Shown|*.a|First|7",
        nullptr,                                                // a missing string
        "Shown text|pattern|no number here",                    // no bar after the label
        "A shown text long enough to reach the cut|*.x|Cut|8",  // cut at 49 characters: no number
        "Shown|*.b|Second|7",                                   // the first entry of a number wins
    };
    const TypeNames names([](int id) { return strings[id - TypeNames::kFirstString]; });
    // The first two parts, up to the second bar, are dropped and the rest is the entry.
    EXPECT_EQ(names.Entry(0), "First|7");
    EXPECT_EQ(names.Entry(1), "");
    EXPECT_EQ(names.Entry(2), "no number here");
    // The text before the first bar has 41 characters, so "|*.x|Cut" ends exactly at character 49.
    // The cut takes the bar and the 8, and with no number left, type 8 finds no label below.
    EXPECT_EQ(names.Entry(3), "Cut");
    EXPECT_EQ(names.TypeName(7), "First");
    EXPECT_EQ(names.TypeName(8), "");
}

class PickedMessages : public testing::Test {
protected:
    // Builds five messages that differ just in their path, 0001.MSG to 0005.MSG. The record points
    // into the newest string in paths, which a later push_back may move, so it is made and used up
    // within one turn of the loop.
    PickedMessages() {
        for (int i = 1; i <= 5; ++i) {
            paths.push_back("/cim/CABINET/FORUMS.001/000" + std::to_string(i) + ".MSG");
            MessageListRecord record{paths.back().c_str(), FILE_TYPE_FORUM_MESSAGE, "", "Subject", "Owner",
                                     "03/15/95\n"};
            chain.Append(record);
        }
        for (const WDVMessage* message = chain.First(); message != nullptr; message = message->next) {
            // These point to the nodes owned by chain and stay valid as long as it keeps them.
            // all[1] is the second message, the one made from 0002.MSG.
            all.push_back(message);
        }
    }
    std::vector<std::string> paths;
    MessageChain chain;
    std::vector<const WDVMessage*> all;
    TypeNames typeNames;
};

TEST_F(PickedMessages, OneMessageFillsTheFieldsAndTheViewerNoneOrSeveralEmptyThem) {
    const MessageDetails one = DetailsOf({all[1]}, typeNames);
    EXPECT_EQ(one.owner, "Owner");
    EXPECT_EQ(one.date, "03/15/95");
    EXPECT_EQ(one.type, "Forum msg");
    for (const std::vector<const WDVMessage*>& picked :
         {std::vector<const WDVMessage*>{}, std::vector<const WDVMessage*>{all[0], all[3]}}) {
        const MessageDetails none = DetailsOf(picked, typeNames);
        // The three fields are joined before the comparison, so a single check proves that all of
        // them are empty.
        EXPECT_EQ(none.owner + none.date + none.type, "");
    }
    // The fields look the same for no message and for several, but the viewer tells them apart
    // with two different texts.
    EXPECT_EQ(ViewOfPicked({}).textId, kViewerNoFileText);
    EXPECT_EQ(ViewOfPicked({all[0], all[3]}).textId, kViewerOneFileText);
    const ViewerContent view = ViewOfPicked({all[2]});
    EXPECT_EQ(view.kind, ViewerContent::Kind::kSource);
    EXPECT_EQ(view.source, paths[2]);
}

TEST_F(PickedMessages, OkHandsOverThePickedFilesInListOrderByTheirFullPaths) {
    WDVFile stale("stale", nullptr);
    WDVFile* head = &stale;  // whatever the head held is overwritten, not freed
    HandOverSelection({all[1], all[4]}, &head);
    ASSERT_NE(head, nullptr);
    std::vector<std::string> names;
    // As each node is deleted it advances head, the pointer whose address was handed over, so the
    // loop ends at null without a step of its own.
    while (head != nullptr) {
        names.push_back(head->name);
        delete head;
    }
    EXPECT_EQ(names, (std::vector<std::string>{SelectorName(paths[1]), SelectorName(paths[4])}));
    // The head is set to a node again, so the null after an empty selection must have been written
    // by the call and is not left over from the loop.
    head = &stale;
    HandOverSelection({}, &head);
    EXPECT_EQ(head, nullptr);
}

}  // namespace
}  // namespace dravlin::frontend
