// Fixtures of the cabinet commands' tests: message files of every type as bytes, a small
// filing cabinet with everything the lists and the conversion meet, and directory listings.
#pragma once

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/cli/cli_fixtures.h"
#include "tools/fixtures/cabinet_fixture.h"
#include "tools/fixtures/cim_writer.h"
#include "tools/fixtures/email_fixture.h"
#include "tools/fixtures/forum_message_fixture.h"
#include "tools/fixtures/forum_thread_fixture.h"

namespace dravlin::test {

// A file of nothing but a common header: enough for the lists, not for a conversion.
inline std::string HeaderOnlyBytes(uint8_t fileType, const std::string& subject, const std::string& creator,
                                   const std::string& service, CimDate created = Date(1995, 3, 15)) {
    CommonHeaderFields header;
    header.fileType = fileType;
    header.subject = subject;
    header.creatorName = creator;
    header.creatorAddress = "70000,1";
    header.serviceName = service;
    header.created = created;
    return CimWriter().CommonHeader(header).Bytes();
}

inline std::string EMailBytes(const std::string& subject, const std::string& text) {
    EMailFixture mail;
    mail.common.created = Date(1996, 5, 1, 9, 30, 0);
    mail.common.subject = subject;
    mail.common.creatorName = "Ann Smith";
    mail.common.creatorAddress = "70000,101";
    mail.created = mail.common.created;
    mail.subject = subject;
    mail.authorName = "Ann Smith";
    mail.authorAddress = "70000,101";
    mail.primary = {{"Bob Jones", "70000,102", 0}};
    mail.messageId = "MSG-" + subject;
    EMailItem item;
    item.subject = subject;
    item.text = text;
    mail.items = {item};
    return mail.Bytes();
}

inline std::string ForumMessageBytes(const std::string& subject, const std::string& body) {
    ForumMessageFields fields;
    fields.subject = subject;
    fields.header.subject = subject;
    fields.body = body;
    return ForumMessageFile(fields).Bytes();
}

// A thread of `count` messages, each an answer to the one before.
inline std::string ThreadBytes(const std::string& subject, size_t count, const std::string& body) {
    ForumThread thread;
    thread.subject = subject;
    thread.header.subject = subject;
    for (size_t i = 0; i < count; ++i) {
        ThreadMessage message;
        message.id = static_cast<uint32_t>(1000 + i);
        message.parent = i == 0 ? 0 : message.id - 1;
        message.firstChild = i + 1 < count ? message.id + 1 : 0;
        message.replies = i + 1 < count ? 1 : 0;
        message.author = "Author " + std::to_string(i);
        message.body = body;
        thread.messages.push_back(message);
    }
    thread.messageCount = static_cast<uint16_t>(count);
    return ThreadFile(thread).Bytes();
}

// Baskets, two folders of the key file on disk (one without extension) and one that is not,
// an empty slot; messages of all five types, a file that is no CIM file, a CIM file of type 4
// and an article whose header cannot be read.
inline CabinetFixture SmallCabinet() {
    CabinetFixture cabinet;
    cabinet.directory = "CABINET";
    cabinet.keyFile = {
        {"FORUMS", "001", "Forums"},
        {"", "", "Deleted"},
        {"NEWS", "", "News \xE9t\xE9"},
        {"GONE", "002", "Not on disk"},
    };
    cabinet.files = {
        {"BASKET.IN/NEW.PLX", EMailBytes("Lunch", "Noon at the usual place?\r\n")},
        {"BASKET.OUT/SENT.PLX", EMailBytes("Re: Lunch", "Noon it is.\r\n")},
        {"CABINET/FORUMS.001/Q.MSG", ForumMessageBytes("Lens for night skies?", "Which lens?\r\n")},
        {"CABINET/FORUMS.001/T.THD", ThreadBytes("Tripods", 3, "A sturdy one.\r\n")},
        {"CABINET/FORUMS.001/NOTES.TXT", "plain text\r\n"},
        {"CABINET/FORUMS.001/OTHER.CIM", HeaderOnlyBytes(4, "Type four", "Ann", "LIB")},
        {"CABINET/NEWS/BROKEN.ART", BrokenArticleBytes()},
        {"CABINET/NEWS/S.NWS", StoryBytes()},
        {"CABINET/NEWS/W.ART", ArticleBytes()},
    };
    return cabinet;
}

// A cabinet of one folder under root: a message, the message B.MSG, which only its owner may
// read, and a file that is no message. The directories are open to every user, so that a run
// as another user (nobody, where the tests run as root) reads the cabinet and writes beside it.
inline void WriteCabinetWithALockedMessage(const std::string& root) {
    namespace fs = std::filesystem;
    CabinetFixture cabinet;
    cabinet.keyFile = {{"FORUMS", "001", "Forums"}};
    cabinet.files = {
        {"CABINET/FORUMS.001/A.MSG", ForumMessageBytes("Open", "Anyone may read it.\r\n")},
        {"CABINET/FORUMS.001/B.MSG", ForumMessageBytes("Locked", "Only its owner may.\r\n")},
        {"CABINET/FORUMS.001/NOTES.TXT", "plain text\r\n"},
    };
    cabinet.WriteTo(root);
    fs::permissions(root, fs::perms::all);
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (entry.is_directory()) fs::permissions(entry.path(), fs::perms::all);
    }
    fs::permissions(root + "/CABINET/FORUMS.001/B.MSG", fs::perms::owner_write);
}

// The files below a directory, relative to it with '/' between components, sorted.
inline std::vector<std::string> TreeListing(const std::string& directory) {
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(directory)) {
        if (entry.is_regular_file()) {
            files.push_back(entry.path().lexically_relative(directory).generic_string());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace dravlin::test
