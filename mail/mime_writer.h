// Mail messages as RFC 5322 bytes, built and serialised with GMime: header encoding, folding,
// transfer encodings and the multipart structure are its work, or, for the common message, are
// written directly as GMime writes them. The same message always gives
// the same bytes: Message-IDs and boundaries are made from the content, never at random.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "mail/mail_message.h"

typedef struct _GTimeZone GTimeZone;

namespace dravlin::mail {

// The zone in which the cabinet's local times are read.
class TimeZone {
public:
    // The converting system's own zone.
    static TimeZone Local();
    // A zone by its identifier ("Europe/Berlin", "UTC", "+02:00"); none when it is unknown.
    static std::optional<TimeZone> Named(const std::string& identifier);

    GTimeZone* Get() const { return zone_.get(); }

private:
    struct Release {
        void operator()(GTimeZone* zone) const;
    };
    explicit TimeZone(GTimeZone* zone) : zone_(zone, Release{}) {}
    std::shared_ptr<GTimeZone> zone_;
};

// The bytes of a message too large to be held in memory: a private file that no name leads to,
// closed with the last copy of the message.
class HeldFile {
public:
    HeldFile() = default;
    // Takes the descriptor over.
    HeldFile(int fd, uint64_t size);

    bool IsHeld() const { return file_ != nullptr; }
    int Descriptor() const { return file_ ? *file_ : -1; }
    uint64_t Size() const { return size_; }

private:
    std::shared_ptr<const int> file_;
    uint64_t size_ = 0;
};

// Where a message is written: in memory, or, when it may be larger than the limit, into a held
// file in the directory (the mailbox's own, so the file system that takes the mailbox takes it).
struct Holding {
    std::string directory;  // empty: the system's directory for temporary files
    uint64_t memoryLimit = uint64_t{8} << 20;
};

struct SerializedMessage {
    std::string bytes;        // the whole message, lines ended by LF, unless it is held
    HeldFile held;            // the whole message when it is too large for memory
    std::string fingerprint;  // 32 hexadecimal digits that only this content gives
    bool seen = false;
    std::string envelopeSender;       // the sender's address, for the "From " line of an mbox
    std::optional<int64_t> unixTime;  // of the Date header, when there is one
    std::string messageId;            // of the Message-ID header, without the angle brackets
    // 16 hexadecimal digits of a hash of what makes two messages of one Message-ID the same
    // message: subject, author, date and the filtered text (of attachments their type and name,
    // which find their file).
    std::string identity;
};

// What an export needs to know of a message before, or instead of, writing it.
struct MessageKey {
    std::string messageId;            // the message's own, or the one made from its content
    std::string identity;             // as SerializedMessage::identity
    std::optional<int64_t> unixTime;  // of the date shown, when there is one
    int32_t utcOffset = 0;            // seconds east of UTC in the zone at that time
};

// The message's key, as SerializeMessage gives its Message-ID, identity and date. Throws
// std::runtime_error when an attachment's file cannot be read (a message without a Message-ID
// is named after its whole content).
MessageKey KeyOfMessage(const MailMessage& message, const TimeZone& zone);

// How a message's bytes are made: a message of the common kind (one text, addresses that need
// no quoting) directly, the others by GMime's objects; both ways give the same bytes, and the
// objects alone are what the direct way is held to.
enum class MessageWriting { kDirectWhereItCan, kObjectsAlone };

// The message's bytes; a message without a Message-ID gets one made from its content. Throws
// std::runtime_error when a held file cannot be written or an attachment's file read.
SerializedMessage SerializeMessage(const MailMessage& message, const TimeZone& zone, const Holding& holding = {},
                                   MessageWriting writing = MessageWriting::kDirectWhereItCan);

// Whether SerializeMessage writes the message directly (kDirectWhereItCan), not by GMime's
// objects.
bool WrittenDirectly(const MailMessage& message, const TimeZone& zone);

// Gives the serialised message another Message-ID; its fingerprint changes with it, so that a
// mailbox never takes it for the message with the ID it had.
void ReplaceMessageId(SerializedMessage& message, const std::string& messageId);

}  // namespace dravlin::mail
