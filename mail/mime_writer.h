// Mail messages as RFC 5322 bytes, built and serialised with GMime: header encoding, folding,
// transfer encodings and the multipart structure are its work. The same message always gives
// the same bytes: Message-IDs and boundaries are made from the content, never at random.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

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

struct SerializedMessage {
    std::string bytes;        // the whole message, lines ended by LF
    std::string fingerprint;  // 32 hexadecimal digits that only this content gives
    bool seen = false;
    std::string envelopeSender;       // the sender's address, for the "From " line of an mbox
    std::optional<int64_t> unixTime;  // of the Date header, when there is one
};

// The message's bytes; a message without a Message-ID gets one made from its content.
SerializedMessage SerializeMessage(const MailMessage& message, const TimeZone& zone);

}  // namespace dravlin::mail
