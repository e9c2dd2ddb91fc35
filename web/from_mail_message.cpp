/*
 * Turns a mail message into the archive's own form. KeyOfMessage settles the Message-ID, identity
 * and date; the rest is taken from the message, with addresses made into display text and parts
 * sorted into texts and attachments. A missing sender stays empty here, and PrepareMessage puts
 * the placeholder on the page.
 */
#include "web/from_mail_message.h"

#include <string_view>

namespace dravlin::web {
namespace {

// An address that stands in for one mail could not carry says nothing to a reader.
bool IsStandIn(std::string_view address) {
    return address.ends_with(".invalid");
}

std::string Shown(const mail::MailAddress& address) {
    if (address.address.empty() || IsStandIn(address.address)) return address.name;
    if (address.name.empty()) return address.address;
    return address.name + " <" + address.address + ">";
}

std::vector<std::string> Shown(const std::vector<mail::MailAddress>& addresses) {
    std::vector<std::string> shown;
    for (const mail::MailAddress& address : addresses) shown.push_back(Shown(address));
    return shown;
}

// "X-CIM-Forum" is the page's "Forum".
std::string FieldLabel(std::string_view header) {
    if (header.starts_with("X-CIM-")) header.remove_prefix(6);
    return std::string(header);
}

}  // namespace

ArchiveMessage FromMailMessage(const mail::MailMessage& message, const mail::TimeZone& zone) {
    const mail::MessageKey key = mail::KeyOfMessage(message, zone);
    ArchiveMessage archived;
    archived.subject = message.subject;
    if (message.from) {
        archived.author = Shown(*message.from);
        archived.authorName = message.from->name.empty() && !IsStandIn(message.from->address) ? message.from->address
                                                                                              : message.from->name;
    }
    archived.to = Shown(message.to);
    archived.cc = Shown(message.cc);
    archived.bcc = Shown(message.bcc);
    archived.time = key.unixTime;
    archived.utcOffset = key.utcOffset;
    archived.messageId = key.messageId;
    archived.inReplyTo = message.inReplyTo;
    archived.identity = key.identity;
    for (const auto& [name, value] : message.extraHeaders) archived.fields.emplace_back(FieldLabel(name), value);
    for (const mail::MailPart& part : message.parts) {
        if (part.kind == mail::MailPart::Kind::kText) {
            archived.texts.push_back(part.content);
        } else {
            // Only the file's path goes along, not part.content. Texts and attachments each keep
            // their order, but how they were interleaved is lost.
            archived.attachments.push_back(ArchiveAttachment{part.fileName, part.contentType, part.filePath});
        }
    }
    return archived;
}

}  // namespace dravlin::web
