// A CIM message as a mail message, before it is serialised: every text in UTF-8, the
// addresses already in their mail form.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/cim_records.h"

namespace dravlin::mail {

// A sender or recipient. An empty address leaves only the name: a recipient is written as a
// group of that name without members, so that no address is made up; the sender, whom From
// must name as a mailbox, gets an address under the reserved .invalid domain.
struct MailAddress {
    std::string name;
    std::string address;
    bool operator==(const MailAddress&) const = default;
};

struct MailPart {
    enum class Kind { kText, kAttachment };
    Kind kind = Kind::kText;
    std::string contentType;  // of an attachment: "image/gif", ...
    std::string fileName;     // of an attachment, UTF-8
    std::string content;      // text in UTF-8, or the attachment's bytes
    // Of an attachment: the file that holds its bytes, read as the message is written, so that
    // a file of any size takes no more memory than a small one; content is then empty.
    std::string filePath = {};
};

struct MailMessage {
    std::string subject;
    std::optional<MailAddress> from;
    std::vector<MailAddress> to;
    std::vector<MailAddress> cc;
    std::vector<MailAddress> bcc;
    // The date of the message, and the one that stands in when it cannot be shown.
    engine::CimDateTime date;
    engine::CimDateTime fallbackDate;
    std::string messageId;  // without the angle brackets; empty: made from the content
    std::string inReplyTo;  // the same form; empty when the message answers none
    std::vector<std::pair<std::string, std::string>> extraHeaders;  // name, UTF-8 value
    std::vector<MailPart> parts;
    bool seen = false;  // the cabinet's 'not read' bit was clear
};

}  // namespace dravlin::mail
