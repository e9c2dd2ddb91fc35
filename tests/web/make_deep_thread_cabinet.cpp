// Writes a filing cabinet of one thread 300 levels deep, for the HTML archive's tests of how a
// deep thread is drawn: messages 1001 to 1300 each answer the one before, and the messages
// 2040, 2100 and 2299 answer the messages at levels 40, 100 and 299, so that the entries below
// the nested levels do not all follow their parent directly.
//
// make_deep_thread_cabinet DIR
#include <exception>
#include <iostream>
#include <string>

#include "tools/fixtures/cabinet_fixture.h"
#include "tools/fixtures/forum_thread_fixture.h"

namespace {

using namespace dravlin::test;

constexpr uint32_t kChainLength = 300;
constexpr uint32_t kFirstId = 1001;
constexpr uint32_t kSideAnswersAt[] = {40, 100, 299};

CabinetFixture DeepThreadCabinet() {
    CabinetFixture cabinet;
    cabinet.keyFile = {{"DEEP", "001", "Deep threads"}};
    const std::string folder = "CABINET/" + FolderDirectoryName(cabinet.keyFile.front()) + "/";

    ForumThread thread;
    thread.subject = "A thread 300 levels deep";
    const auto add = [&](uint32_t id, uint32_t parent) {
        ThreadMessage entry;
        entry.id = id;
        entry.parent = parent;
        entry.author = "Member " + std::to_string(id);
        entry.body = "Message " + std::to_string(id) + "\r\n";
        thread.messages.push_back(entry);
    };
    for (uint32_t level = 1; level <= kChainLength; ++level)
        add(kFirstId + level - 1, level == 1 ? 0 : kFirstId + level - 2);
    for (const uint32_t level : kSideAnswersAt) add(2000 + level, kFirstId + level - 1);
    cabinet.files.push_back({folder + "DEEP.THD", ThreadFile(thread).Bytes()});
    return cabinet;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: make_deep_thread_cabinet DIR\n";
        return 2;
    }
    try {
        DeepThreadCabinet().WriteTo(argv[1]);
    } catch (const std::exception& error) {
        std::cerr << "make_deep_thread_cabinet: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
