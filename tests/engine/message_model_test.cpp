/*
 * Writes small message files, opens each through the engine and checks both the records that its
 * reader stores and the bodies that are then read from it. ModelRun does the opening and the first
 * read while it is constructed, so a test looks at Type() and Status() before it relies on the
 * records. ReadBodies then takes the bodies from the same open file, choosing the engine call by
 * the alternative that the records hold.
 */
#include "engine/message_model.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/file_types.h"
#include "tests/support/engine_run.h"
#include "tools/fixtures/cim_writer.h"
#include "tools/fixtures/email_fixture.h"
#include "tools/fixtures/forum_message_fixture.h"
#include "tools/fixtures/forum_thread_fixture.h"

namespace dravlin::test {
namespace {

// An engine and one file opened as the driver opens it, read into its model by the reader of the
// file-type table.
class ModelRun {
public:
    explicit ModelRun(const CimWriter& bytes, bool convert = false) {
        // Fatal assertions cannot be used in a constructor, so a failure here is only recorded and
        // the construction goes on. That is why type_ is tested for null below.
        EXPECT_EQ(engine::InitEngine(engine_), ENGINE_OK);
        bytes.WriteTo(path_);
        EXPECT_TRUE(in_.Open(path_));
        type_ = engine::FindFileType(engine::ProbeType(in_));
        // Must be set before the read, since the reader already converts the header texts.
        file_.source.convert = convert;
        if (type_ != nullptr) status_ = type_->read(file_);
    }
    // Runs before the members are destroyed, so the engine is closed while the input and the
    // directory still exist.
    ~ModelRun() { engine::ExitEngine(engine_); }

    const engine::FileTypeInfo* Type() const { return type_; }
    uint16_t Status() const { return status_; }
    engine::MessageFile& File() { return file_; }

private:
    // The order of the members matters: path_ is made from dir_, and file_ from engine_ and in_.
    // Destruction goes the other way, so the input goes before its directory.
    TempDir dir_;
    std::string path_ = dir_.File("F");
    engine::Engine engine_;
    platform::InputFile in_;
    const engine::FileTypeInfo* type_ = nullptr;
    // Keeps this value when no file type was found and so no reader ran.
    uint16_t status_ = 0xFFFF;
    // The empty braces leave the records at alternative 0 until a reader fills them.
    engine::MessageFile file_{{engine_, in_, false}, {}};
};

// Status and text of each body, in file order.
struct BodyRead {
    uint16_t status;
    std::string text;
    bool operator==(const BodyRead&) const = default;
};

std::vector<BodyRead> ReadBodies(engine::MessageFile& file) {
    std::vector<BodyRead> bodies;
    // Copies the text, so that a result stays valid when the next body is read.
    const auto take = [&](engine::Body body) { bodies.push_back({body.Status(), std::string(body.Text())}); };
    if (const auto* mail = std::get_if<engine::EMailModel>(&file.records)) {
        for (const engine::ContentsItem& item : mail->email.contents) take(engine::ReadItemBody(file, *mail, item));
    } else if (const auto* forum = std::get_if<engine::ForumMessageModel>(&file.records)) {
        take(engine::ReadMessageBody(file, *forum));
    } else if (const auto* single = std::get_if<engine::SingleTextModel>(&file.records)) {
        take(engine::ReadMessageBody(file, *single));
    } else {
        // Reached by each alternative not named above. An unreadable body does not end the loop,
        // only a false return does: in Thread() the third message still follows the failed second.
        engine::ThreadMessage message;
        while (engine::ReadThreadMessage(file, message)) take(message.body);
    }
    return bodies;
}

EMailItem Item(uint8_t type, const std::string& text, const std::string& pathName = "") {
    EMailItem item;
    item.itemType = type;
    item.text = text;
    item.pathName = pathName;
    return item;
}

CimWriter EMail() {
    EMailFixture mail;
    // A text message keeps its lines, a text object is joined; a file sent is named.
    mail.items = {Item(0, "Two\r\nlines\r\n"), Item(5, "one\r\nparagraph\r\n"), Item(2, "", "C:\\A.GIF")};
    return CimWriter().Bytes(mail.Bytes());
}

CimWriter Thread() {
    ForumThread thread;
    ThreadMessage first, tooLong, last;
    first.id = 1;
    first.body = "First\r\nmessage\r\n";
    tooLong.id = 2;
    tooLong.body = std::string(0xFFE0, 'x');  // stepped over: the next record is read from its start
    last.id = 3;
    // Comes out with a single @ at its start.
    last.body = "@@ at the end";
    thread.messages = {first, tooLong, last};
    return ThreadFile(thread);
}

CimWriter Article() {
    CommonHeaderFields header;
    header.fileType = FILE_TYPE_DISPLAY_ARTICLE;
    // The size of the body in bytes: 2 + 2 + 7 + 1 + 2 + 4 = 18, with \x1A as one byte. It has to
    // follow any change of the text.
    header.presentation = 18;
    return CimWriter().CommonHeader(header).Bytes("An\r\narticle\x1A\r\ntext");
}

CimWriter Story() {
    CommonHeaderFields header;
    header.fileType = FILE_TYPE_NEWS_STORY;
    return CimWriter()
        .CommonHeader(header)
        .U16(0)
        .U32(7)
        .DateTime(Date(2003, 7, 4))
        .String("AP")
        .String("Title")
        .U32(100)
        .Block("A\r\nstory");
}

TEST(MessageModel, EachTypeIsReadIntoItsRecordsAndItsBodiesCleanedInFileOrder) {
    ForumMessageFields forum;
    forum.body = "Forum\r\ntext \"quoted\"\r\n";
    const struct Case {
        const char* name;
        CimWriter file;
        uint8_t typeByte;
        size_t alternative;  // of MessageRecords
        std::vector<BodyRead> bodies;
    } cases[] = {
        {"e-mail",
         EMail(),
         FILE_TYPE_EMAIL,
         1,
         {{STATUS_OK, "Two\nlines\n"}, {STATUS_OK, "one paragraph "}, {STATUS_OK, "GIF file to send: C:\\A.GIF"}}},
        {"forum message", ForumMessageFile(forum), FILE_TYPE_FORUM_MESSAGE, 2, {{STATUS_OK, "Forum text \"quoted\" "}}},
        {"forum thread",
         Thread(),
         FILE_TYPE_FORUM_THREAD,
         3,
         {{STATUS_OK, "First message "}, {STATUS_BODY_ERROR, ""}, {STATUS_OK, "@ at the end"}}},
        {"display article", Article(), FILE_TYPE_DISPLAY_ARTICLE, 4, {{STATUS_OK, "An article text"}}},
        {"news story", Story(), FILE_TYPE_NEWS_STORY, 4, {{STATUS_OK, "A story"}}},
    };
    // The article and the story both expect alternative 4, so only the type byte tells their
    // readers apart.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ModelRun run(c.file);
        ASSERT_NE(run.Type(), nullptr);
        EXPECT_EQ(run.Type()->typeByte, c.typeByte);
        ASSERT_EQ(run.Status(), STATUS_OK);
        EXPECT_EQ(run.File().records.index(), c.alternative);
        EXPECT_EQ(ReadBodies(run.File()), c.bodies);
    }
}

TEST(MessageModel, RecordsCutShortAreAHeaderErrorOfTheirReader) {
    for (const CimWriter& whole : {EMail(), Thread(), Story()}) {
        // The elements of the list are const, so the cut is made on a copy.
        CimWriter cut(whole);
        cut.Truncate(40);  // inside the common header's strings
        ModelRun run(cut);
        // The 40 bytes left are still enough to recognise the type; it is the reader that fails.
        ASSERT_NE(run.Type(), nullptr);
        EXPECT_EQ(run.Status(), STATUS_HEADER_ERROR) << int{run.Type()->typeByte};
    }
}

// The map reads the headers only, stepping over each body by its size.
TEST(MessageModel, AThreadsHeadersCanBeReadWithoutItsBodies) {
    ModelRun run(Thread());
    ASSERT_EQ(run.Status(), STATUS_OK);
    std::vector<uint32_t> ids;
    engine::ForumThreadMessageHeader header;
    while (engine::ReadThreadMessageHeader(run.File(), header)) {
        ids.push_back(header.messageId);
        // Without this step the next header would be read from the bytes of the body. Message 2 is
        // listed too, although its body is too long to be read.
        if (!engine::SkipThreadBody(run.File(), header)) break;
    }
    EXPECT_EQ(ids, (std::vector<uint32_t>{1, 2, 3}));
}

TEST(MessageModel, TextsAreConvertedToOemAsTheyAreRead) {
    ForumMessageFields forum;
    forum.subject = "Caf\xE9";
    forum.body = "Cr\xE8me";
    ModelRun run(ForumMessageFile(forum), true);
    ASSERT_EQ(run.Status(), STATUS_OK);
    // The subject was converted by the reader, 0xE9 to 0x82; the body is converted only when
    // ReadBodies asks for it, 0xE8 to 0x8A.
    const auto& model = std::get<engine::ForumMessageModel>(run.File().records);
    EXPECT_STREQ(model.message.subject.text, "Caf\x82");
    EXPECT_EQ(ReadBodies(run.File()), (std::vector<BodyRead>{{STATUS_OK, "Cr\x8Ame"}}));
}

}  // namespace
}  // namespace dravlin::test
