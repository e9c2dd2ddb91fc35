/*
 * Writes the part of a message's page that needs no other message, and gathers its search words.
 * PrepareMessage puts the heading and fields first, then the texts, and records where the first
 * part ends. It takes the message over and hands it back without its texts, which by then stand in
 * the body.
 */
#include "web/message_body.h"

#include <string_view>

#include "web/dates.h"
#include "web/escaping.h"
#include "web/page_frame.h"
#include "web/search_words.h"

namespace dravlin::web {
namespace {

// The label goes out unescaped, so it must be a literal of this code; labels that come with the
// message are escaped in PrepareMessage's own loop.
void AppendField(std::string& out, std::string_view label, std::string_view value) {
    out += "<dt>";
    out += label;
    out += "</dt><dd>";
    AppendHtmlText(out, value);
    out += "</dd>\n";
}

void AppendAddressField(std::string& out, std::string_view label, const std::vector<std::string>& addresses) {
    if (addresses.empty()) return;
    std::string joined;
    for (const std::string& address : addresses) {
        if (!joined.empty()) joined += ", ";
        // The placeholder also keeps joined from staying empty after an empty first entry, so the
        // comma before the second is written.
        joined += address.empty() ? kNoName : address;
    }
    AppendField(out, label, joined);
}

}  // namespace

std::string ListDate(const ArchiveMessage& message) {
    return message.time ? IsoMinute(*message.time, message.utcOffset) : std::string();
}

PreparedMessage PrepareMessage(ArchiveMessage message) {
    PreparedMessage prepared;
    std::string& out = prepared.body;
    out += "<h1>";
    AppendHtmlText(out, message.subject.empty() ? kNoSubject : message.subject);
    out += "</h1>\n<dl class=\"fields\">\n";
    AppendField(out, "From", message.author.empty() ? kNoName : message.author);
    AppendAddressField(out, "To", message.to);
    AppendAddressField(out, "Cc", message.cc);
    AppendAddressField(out, "Bcc", message.bcc);
    if (message.time) {
        out += "<dt>Date</dt><dd><time datetime=\"";
        out += IsoMachineDate(*message.time, message.utcOffset);
        out += "\">";
        out += IsoSecondWithZone(*message.time, message.utcOffset);
        out += "</time></dd>\n";
    }
    for (const auto& [label, value] : message.fields) {
        out += "<dt>";
        AppendHtmlText(out, label);
        out += "</dt><dd>";
        AppendHtmlText(out, value);
        out += "</dd>\n";
    }
    // Must be taken before the first text is added: it marks the place where the field list is
    // still open.
    prepared.fieldsLength = out.size();
    for (const std::string& text : message.texts) {
        out += "<pre class=\"text\">";
        // A line feed just after <pre> is dropped by the parser: an empty first line stays.
        if (text.starts_with('\n')) out += '\n';
        AppendLinkedText(out, text);
        out += "</pre>\n";
    }
    // These views point into message, so the words must be made before the texts are cleared and
    // message is moved. The placeholders shown for an empty subject or author are not among them.
    std::vector<std::string_view> searched{message.subject, message.author};
    for (const std::string& text : message.texts) searched.push_back(text);
    prepared.words = DistinctWords(searched);
    message.texts.clear();
    prepared.message = std::move(message);
    return prepared;
}

}  // namespace dravlin::web
