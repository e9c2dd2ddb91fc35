/*
 * Walks the bytes of a whole sample file to find where its headers end and each body begins, then
 * foretells from those places the status expected when only the first cut bytes remain. WalkLayout
 * reads the common fields and picks a walker by the type byte at offset 9. The walkers move one
 * shared Cursor through the fields in file order, so each read depends on those before it, and a
 * file that ends inside a field throws. ExpectedStatus works from the finished layout alone.
 */
#include "tests/robustness/sample_layout.h"

#include <stdexcept>

#include "dravlinw.h"

namespace dravlin::test {
namespace {

constexpr uint32_t kLongestBody = 65503;

// Reads the fields of a file without keeping them: only their ends matter here.
class Cursor {
public:
    explicit Cursor(const std::string& bytes) : bytes_(bytes) {}

    size_t At() const { return at_; }
    bool AtEnd() const { return at_ == bytes_.size(); }
    // Compares with the bytes left rather than adding to at_, so a huge n cannot wrap round; at_
    // never passes the end, which keeps the subtraction valid.
    void Skip(size_t n) {
        if (n > bytes_.size() - at_) throw std::runtime_error("the file ends inside a field");
        at_ += n;
    }
    // Little-endian: the bytes 34 12 give 0x1234. Skip comes first so that the bounds are checked
    // before a byte is read.
    uint32_t Number(size_t n) {
        Skip(n);
        uint32_t value = 0;
        for (size_t i = 0; i < n; ++i)
            value |= static_cast<uint32_t>(static_cast<uint8_t>(bytes_[at_ - n + i])) << 8 * i;
        return value;
    }
    uint8_t U8() { return static_cast<uint8_t>(Number(1)); }
    uint16_t U16() { return static_cast<uint16_t>(Number(2)); }
    uint32_t U32() { return Number(4); }
    void Date() { Skip(6); }
    // A CimString; true when it is not empty.
    bool String() {
        const uint8_t length = U8();
        Skip(length);
        return length != 0;
    }
    void Recipients(size_t count) {
        for (size_t i = 0; i < count; ++i) {
            String();
            String();
            U32();
        }
    }

private:
    // Only a reference: the string must outlive the cursor.
    const std::string& bytes_;
    size_t at_ = 0;
};

// A record that begins with the count of its bytes after the count.
struct Sized {
    Cursor& file;
    // Must stay declared before start: members are initialised in this order, and start has to be
    // taken after the two count bytes are read.
    uint16_t size;
    size_t start;
    explicit Sized(Cursor& cursor) : file(cursor), size(cursor.U16()), start(cursor.At()) {}
    bool HasMore() const { return file.At() - start < size; }
    // Never behind the cursor, so End() - At() cannot wrap. With start 100 and size 30 it is 130
    // while the cursor is at 120, but 134 once the fields have run on to 134.
    size_t End() const { return start + size > file.At() ? start + size : file.At(); }
};

bool UsableSize(uint32_t size) {
    return size >= 1 && size <= kLongestBody;
}

// Two sized records, then the item bodies one after another in the order of their descriptions.
void WalkEMail(Cursor& file, FileLayout& layout) {
    Sized message(file);
    file.Date();
    file.Date();
    file.String();
    file.String();
    file.String();
    file.Recipients(file.U8());
    if (message.HasMore()) file.U16();
    if (message.HasMore()) file.Recipients(file.U16());
    file.Skip(message.End() - file.At());

    Sized email(file);
    file.U8();
    file.Recipients(file.U8());
    file.Recipients(file.U8());
    file.String();
    file.U32();
    file.U8();
    file.Date();
    file.Date();
    file.String();
    struct Item {
        uint32_t size;
        bool named;
        uint8_t type;
    };
    std::vector<Item> items(file.U8());
    for (Item& item : items) {
        file.U8();
        item.size = file.U32();
        file.String();
        item.named = file.String();
        item.type = file.U8();
        file.U32();
        file.String();
    }
    if (email.HasMore()) file.U8();
    if (email.HasMore()) {
        file.Recipients(file.U16());
        file.Recipients(file.U16());
    }
    // May lie before email.End(): a cut between the two is past the header but leaves a first body
    // read from the file empty.
    layout.headerEnd = file.At();

    // The only text of an e-mail, and a text kept under a file name, are read up to the
    // longest body, so to the end of the file.
    size_t at = email.End();
    for (const Item& item : items) {
        // Such an item takes no bytes from the file, so at stays put for the next one.
        if (item.type != 0 && item.type != 5) {
            layout.bodies.push_back(BodyPlace{false, at, true});
            continue;
        }
        const bool readAll = item.named || items.size() == 1;
        const uint32_t size = readAll ? kLongestBody : item.size;
        layout.bodies.push_back(BodyPlace{true, at, UsableSize(size)});
        const size_t rest = layout.fileSize - at;
        // Stops at the end of the file: in a file of 1000 bytes, a text at 400 read up to the
        // longest body moves at to 1000, and a later text has nothing left to read.
        at += size < rest ? size : rest;
    }
}

void WalkForumMessage(Cursor& file, FileLayout& layout) {
    Sized message(file);
    file.Date();
    file.Date();
    file.String();
    file.String();
    file.String();
    if (file.U8() != 1) throw std::runtime_error("a forum message has one recipient");
    file.String();
    file.String();
    file.U32();
    if (message.HasMore()) file.U16();
    file.Skip(message.End() - file.At());

    Sized forum(file);
    file.Skip(4 * 4 + 2);
    file.String();
    file.String();
    file.U8();
    file.U32();
    // The size comes before the optional last string, while the body starts only after the whole
    // record.
    const uint32_t messageSize = file.U32();
    if (forum.HasMore()) file.String();
    layout.headerEnd = file.At();
    layout.bodies.push_back(BodyPlace{true, forum.End(), UsableSize(messageSize)});
}

void WalkForumThread(Cursor& file, FileLayout& layout) {
    file.U16();
    file.U8();
    file.String();
    file.U32();
    file.String();
    file.String();
    file.U16();
    file.String();
    file.U32();
    // Set before the first message, so a cut inside a message's own header is not a header error.
    layout.headerEnd = file.At();
    while (!file.AtEnd()) {
        file.Skip(2 + 4 * 4 + 1);
        file.Date();
        file.Date();
        for (int i = 0; i < 4; ++i) file.String();
        file.U8();
        const uint16_t size = file.U16();
        // A 16-bit size can be 0 or exceed the longest body; the walk still steps over it to reach
        // the next message.
        layout.bodies.push_back(BodyPlace{true, file.At(), UsableSize(size)});
        file.Skip(size);
    }
}

}  // namespace

FileLayout WalkLayout(const std::string& bytes) {
    FileLayout layout;
    layout.fileSize = bytes.size();
    if (bytes.size() < 10 || bytes.compare(0, 6, "VIS000") != 0) return layout;
    Cursor file(bytes);
    file.Skip(22);
    const uint32_t presentation = file.U32();
    for (int i = 0; i < 4; ++i) file.String();
    // A display article has no further header, so for it both ends stay the same.
    layout.commonEnd = layout.headerEnd = file.At();
    switch (static_cast<uint8_t>(bytes[9])) {
        case FILE_TYPE_EMAIL: WalkEMail(file, layout); break;
        case FILE_TYPE_FORUM_MESSAGE: WalkForumMessage(file, layout); break;
        case FILE_TYPE_FORUM_THREAD: WalkForumThread(file, layout); break;
        case FILE_TYPE_DISPLAY_ARTICLE:
            // The top bit is not part of the size: 0x80000010 gives 16.
            layout.bodies.push_back(BodyPlace{true, layout.commonEnd, UsableSize(presentation & 0x7FFFFFFFu)});
            break;
        case FILE_TYPE_NEWS_STORY: {
            file.Skip(2 + 4 + 6);
            file.String();
            file.String();
            const uint32_t storySize = file.U32();
            layout.headerEnd = file.At();
            // Read after headerEnd is set, so a cut inside these four bytes counts as a body
            // error.
            const uint32_t length = file.U32();
            const bool usable = storySize <= kLongestBody && length >= 1 && length <= storySize;
            layout.bodies.push_back(BodyPlace{true, file.At(), usable});
            break;
        }
        default: return layout;
    }
    // Set only after a walk succeeds; an unknown type has already returned without it.
    layout.fileType = static_cast<uint8_t>(bytes[9]);
    return layout;
}

uint16_t ExpectedStatus(const FileLayout& layout, size_t cut, SweepMode mode) {
    if (layout.fileType == 0 || cut < 10) return STATUS_BAD_FORMAT;
    if (cut < layout.headerEnd) return STATUS_HEADER_ERROR;
    // A body gets at least one byte, or fails; a cut inside the skipped rest of a record
    // leaves the seek past the end harmless and the body empty.
    const auto readable = [cut](const BodyPlace& body) {
        // Strictly greater: a body at 120 needs a cut of at least 121.
        return !body.fromFile || (body.sizeUsable && cut > body.start);
    };
    const auto status = [](bool ok) { return ok ? STATUS_OK : STATUS_BODY_ERROR; };

    switch (layout.fileType) {
        case FILE_TYPE_FORUM_THREAD: {
            if (mode == SweepMode::kMap) return STATUS_OK;  // the map reads no body
            // A message counts once its header is whole: its body starts within the cut.
            size_t whole = 0;
            while (whole < layout.bodies.size() && layout.bodies[whole].start <= cut) ++whole;
            if (mode == SweepMode::kDatabase) {
                // Every counted body must be readable here, while text mode looks at the last
                // alone. With bodies at 100 and 300, a cut at 300 counts both and fails on the
                // second, which has no byte.
                for (size_t i = 0; i < whole; ++i) {
                    if (!readable(layout.bodies[i])) return STATUS_BODY_ERROR;
                }
                return STATUS_OK;
            }
            // Text: the loop ends quietly at the cut header, with the last message's status.
            return whole == 0 ? STATUS_OK : status(readable(layout.bodies[whole - 1]));
        }
        case FILE_TYPE_EMAIL:
            // Only the first item decides in this mode; in the others one unreadable item fails
            // the whole e-mail.
            if (mode == SweepMode::kDatabase)
                return layout.bodies.empty() ? STATUS_OK : status(readable(layout.bodies[0]));
            for (const BodyPlace& body : layout.bodies) {
                if (!readable(body)) return STATUS_BODY_ERROR;
            }
            return STATUS_OK;
        // The remaining types each record exactly one body, so front() is valid.
        default: return status(readable(layout.bodies.front()));
    }
}

}  // namespace dravlin::test
