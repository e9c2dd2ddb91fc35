// Writes a filing cabinet whose texts try to run code in a page, for the HTML archive's
// browser test: a folder name, subjects, names and bodies holding <script>, an attribute that
// breaks out with an onerror handler, javascript: URLs and a closing </script>, with a thread
// whose answers go round in a loop. Each would set document.title to "pwned" if it ran. Every
// body holds the word "zanzibar", which the test searches for.
//
// make_script_cabinet DIR
#include <exception>
#include <iostream>
#include <string>

#include "tools/fixtures/cabinet_fixture.h"
#include "tools/fixtures/forum_message_fixture.h"
#include "tools/fixtures/forum_thread_fixture.h"

namespace {

using namespace dravlin::test;

const std::string kScript = "<script>document.title='pwned'</script>";
const std::string kBreakOut = "\"><img src=x onerror=\"document.title='pwned'\">";
const std::string kUrl = "javascript:document.title='pwned'";

CabinetFixture ScriptCabinet() {
    CabinetFixture cabinet;
    cabinet.keyFile = {{"SCRIPTS", "001", "<b>x</b>\"'&<script>"}};
    const std::string folder = "CABINET/" + FolderDirectoryName(cabinet.keyFile.front()) + "/";

    ForumMessageFields message;
    message.subject = kScript;
    message.authorName = kBreakOut;
    message.recipientName = kUrl;
    message.sectionName = "</script><script>document.title='pwned'</script>";
    message.body = "zanzibar " + kScript + "\r\n" + kBreakOut + "\r\n" + kUrl + "\r\n<a href=\"" + kUrl +
                   "\">click</a>\r\nSee http://example.com/a?b=1&c=2 and javascript:void(0).\r\n";
    cabinet.files.push_back({folder + "SCRIPT.MSG", ForumMessageFile(message).Bytes()});

    ForumThread thread;
    thread.subject = "<img src=x onerror=\"document.title='pwned'\">";
    thread.forumName = kScript;
    const auto add = [&](uint32_t id, uint32_t parent, const std::string& author, const std::string& body) {
        ThreadMessage entry;
        entry.id = id;
        entry.parent = parent;
        entry.author = author;
        entry.body = "zanzibar " + body + "\r\n";
        thread.messages.push_back(entry);
    };
    add(101, 0, kScript, kBreakOut);
    add(102, 101, kBreakOut, kUrl);
    add(103, 104, "Loop one", kScript);  // 103 and 104 answer each other
    add(104, 103, "Loop two", "</script>");
    cabinet.files.push_back({folder + "SCRIPT.THD", ThreadFile(thread).Bytes()});
    return cabinet;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: make_script_cabinet DIR\n";
        return 2;
    }
    try {
        ScriptCabinet().WriteTo(argv[1]);
    } catch (const std::exception& error) {
        std::cerr << "make_script_cabinet: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
