#include "mail/cim_mail_reader.h"

#include <unordered_map>
#include <variant>

#include "dravlinw.h"
#include "engine/file_types.h"
#include "engine/message_model.h"
#include "mail/mail_addresses.h"
#include "platform/file_search.h"
#include "platform/file_system.h"
#include "platform/input_file.h"
#include "platform/name_lookup.h"
#include "platform/windows1252.h"

namespace dravlin::mail {
namespace {

using engine::CimString;
using engine::Engine;
using engine::InputFile;
using engine::MessageFile;

// Texts are read as the cabinet stores them (Windows-1252) and carried in UTF-8.
constexpr bool kConvertToOem = false;

std::string Utf8(std::string_view text) {
    return platform::Windows1252ToUtf8(text);
}
std::string Utf8(const CimString& text) {
    return Utf8(text.text);
}

MailAddress AddressOf(const CimString& name, const CimString& address) {
    return MailAddressOf(Utf8(name), Utf8(address));
}

void AppendAddresses(std::vector<MailAddress>& target, const engine::RecipientList& list) {
    for (const engine::Recipient& recipient : list) target.push_back(AddressOf(recipient.name, recipient.address));
}

MailPart TextPart(std::string text) {
    return MailPart{MailPart::Kind::kText, "", "", std::move(text)};
}

const char* AttachmentType(uint8_t itemType) {
    switch (itemType) {
        case engine::kGifFile: return "image/gif";
        case engine::kTextFile: return "text/plain";
        case engine::kJpegFile: return "image/jpeg";
        case engine::kBinaryFile:
        case engine::kMacBinaryFile: return "application/octet-stream";
        default: return nullptr;
    }
}

const char* ItemKindText(uint8_t itemType) {
    switch (itemType) {
        case engine::kGifFile: return "GIF file";
        case engine::kTextFile: return "Text file";
        case engine::kJpegFile: return "JPEG file";
        case engine::kBinaryFile: return "Binary file";
        default: return "Macintosh binary file";
    }
}

// The file an item names, looked up by its name part in the attachment directory: one that can
// be read. Its bytes are read only as the message is written.
std::optional<std::string> FindAttachment(const ReadSettings& settings, std::string_view itemPath) {
    const std::string_view name = DosNamePart(itemPath);
    if (!settings.attachmentDirectory || name.empty()) return std::nullopt;
    std::string path = platform::ResolvePathInDirectory(*settings.attachmentDirectory, name);
    if (!platform::IsRegularFile(path) || !platform::MayRead(path)) return std::nullopt;
    return path;
}

// A file sent with an e-mail: attached when it is found, else named in a note.
MailPart ItemPart(const ReadSettings& settings, const engine::ContentsItem& item) {
    const std::string path = Utf8(item.pathName);
    const char* type = AttachmentType(item.itemType);
    if (type == nullptr) {
        return TextPart("[Item of unknown type " + std::to_string(item.itemType) + ": " + path + "]\n");
    }
    if (std::optional<std::string> file = FindAttachment(settings, item.pathName.text)) {
        return MailPart{MailPart::Kind::kAttachment, type, std::string(DosNamePart(path)), "", std::move(*file)};
    }
    return TextPart(std::string("[") + ItemKindText(item.itemType) + " not found: " + path + "]\n");
}

// The messages of each model, appended to messages; the status of the file.

uint16_t MailOf(MessageFile& file, const engine::EMailModel& model, const ReadSettings& settings,
                std::vector<MailMessage>& messages) {
    const engine::MessageHeader& message = model.message;
    const engine::EMailHeader& email = model.email;
    MailMessage mail;
    mail.subject = Utf8(model.common.subject);
    mail.from = AddressOf(message.authorName, message.authorAddress);
    AppendAddresses(mail.to, message.primary);
    AppendAddresses(mail.to, message.furtherPrimary);
    AppendAddresses(mail.cc, email.copy);
    AppendAddresses(mail.cc, email.furtherCopy);
    // Only the sender's own copy knows whom it went to in secret.
    if (email.type == engine::kOutBasketMail || email.type == engine::kUnsentCabinetMail) {
        AppendAddresses(mail.bcc, email.blindCopy);
        AppendAddresses(mail.bcc, email.furtherBlindCopy);
    }
    mail.date = message.creationDate;
    mail.fallbackDate = message.receiptDate;
    mail.messageId = MessageIdOfMailId(Utf8(email.messageId));
    mail.inReplyTo = MessageIdOfMailId(Utf8(email.inReplyTo));
    mail.seen = model.common.NotReadBit() == 0;
    for (const engine::ContentsItem& item : email.contents) {
        if (!engine::IsTextItem(item)) {
            mail.parts.push_back(ItemPart(settings, item));
            continue;
        }
        engine::Body body = engine::ReadItemBody(file, model, item);
        if (body.Status() != STATUS_OK) return body.Status();
        mail.parts.push_back(TextPart(Utf8(body.Text())));
    }
    messages.push_back(std::move(mail));
    return STATUS_OK;
}

// The Message-ID of the message that a forum message answers; empty when it answers none.
std::string ParentMessageId(const CimString& serviceName, uint8_t sectionId, uint32_t messageId, uint32_t parentId) {
    if (parentId == 0 || parentId == messageId) return {};
    return ForumMessageId(Utf8(serviceName), sectionId, parentId);
}

void SetForumPlace(MailMessage& mail, const CimString& serviceName, uint8_t sectionId, uint32_t messageId,
                   uint32_t parentId, const char* forum, const CimString& section) {
    mail.messageId = ForumMessageId(Utf8(serviceName), sectionId, messageId);
    mail.inReplyTo = ParentMessageId(serviceName, sectionId, messageId, parentId);
    mail.extraHeaders = {{"X-CIM-Forum", Utf8(forum)}, {"X-CIM-Section", Utf8(section)}};
}

// A forum message, on its own or in a thread: who wrote it to whom, and its text.
MailMessage ForumMail(const CimString& subject, const CimString& authorName, const CimString& authorAddress,
                      const CimString& recipientName, const CimString& recipientAddress, engine::Body& body) {
    MailMessage mail;
    mail.subject = Utf8(subject);
    mail.from = AddressOf(authorName, authorAddress);
    mail.to.push_back(AddressOf(recipientName, recipientAddress));
    mail.parts.push_back(TextPart(Utf8(body.Text())));
    return mail;
}

uint16_t MailOf(MessageFile& file, const engine::ForumMessageModel& model, const ReadSettings&,
                std::vector<MailMessage>& messages) {
    const engine::CommonMessageHeader& message = model.message;
    const engine::ForumMessageHeader& forum = model.forum;
    engine::Body body = engine::ReadMessageBody(file, model);
    if (body.Status() != STATUS_OK) return STATUS_BODY_ERROR;
    MailMessage mail = ForumMail(message.subject, message.authorName, message.authorAddress, message.recipientName,
                                 message.recipientAddress, body);
    mail.date = model.common.creationDate;
    mail.fallbackDate = model.common.receiptDate;
    mail.seen = model.common.NotReadBit() == 0;
    SetForumPlace(mail, forum.serviceName, forum.sectionId, forum.messageId, forum.parentId, engine::ForumLabel(forum),
                  forum.sectionName);
    messages.push_back(std::move(mail));
    return STATUS_OK;
}

uint16_t MailOf(MessageFile& file, const engine::ForumThreadModel& model, const ReadSettings&,
                std::vector<MailMessage>& messages) {
    const engine::ForumThreadHeader& thread = model.thread;
    uint16_t status = STATUS_OK;
    // A message retrieved twice is one message, the first; as in the message map, a later copy
    // may still say which message it answers.
    std::unordered_map<uint32_t, size_t> exported;  // message ID to its place in messages
    engine::ThreadMessage read;
    // A record that cannot be read ends the thread, as in every other export of it. A body that
    // cannot be read leaves its message without text, as the text export shows it without one,
    // and the file's status is that of the last body read, as the text export reports it.
    while (engine::ReadThreadMessage(file, read)) {
        const engine::ForumThreadMessageHeader& message = read.header;
        status = read.body.Status();
        const auto [known, added] = exported.try_emplace(message.messageId, messages.size());
        if (!added) {
            MailMessage& first = messages[known->second];
            if (first.inReplyTo.empty()) {
                first.inReplyTo =
                    ParentMessageId(thread.serviceName, thread.sectionId, message.messageId, message.parentId);
            }
            continue;
        }
        MailMessage mail = ForumMail(thread.subject, message.authorName, message.authorAddress, message.recipientName,
                                     message.recipientAddress, read.body);
        mail.date = message.creationDate;
        mail.fallbackDate = message.receiptDate;
        mail.seen = model.common.NotReadBit() == 0;
        SetForumPlace(mail, thread.serviceName, thread.sectionId, message.messageId, message.parentId,
                      thread.forumName.text, thread.sectionName);
        messages.push_back(std::move(mail));
    }
    return status;
}

uint16_t MailOf(MessageFile& file, const engine::SingleTextModel& model, const ReadSettings&,
                std::vector<MailMessage>& messages) {
    const engine::CommonHeader& common = model.common;
    engine::Body body = engine::ReadMessageBody(file, model);
    if (body.Status() != STATUS_OK) return body.Status();
    MailMessage mail;
    mail.subject = Utf8(model.Subject());
    // The sender has a name but no address: the service that held the article, the story's creator.
    mail.from = MailAddressOf(Utf8(model.story ? common.creatorName : common.serviceName), "");
    mail.date = model.Created();
    mail.fallbackDate = common.receiptDate;
    mail.seen = common.NotReadBit() == 0;
    mail.parts.push_back(TextPart(Utf8(body.Text())));
    messages.push_back(std::move(mail));
    return STATUS_OK;
}

// Nothing is read before the reader of the file's type.
uint16_t MailOf(MessageFile&, std::monostate, const ReadSettings&, std::vector<MailMessage>&) {
    return STATUS_HEADER_ERROR;
}

}  // namespace

std::string_view DosNamePart(std::string_view path) {
    const size_t last = path.find_last_of("\\/:");
    return last == std::string_view::npos ? path : path.substr(last + 1);
}

uint16_t ReadMailMessages(Engine& engine, const std::string& path, const ReadSettings& settings,
                          std::vector<MailMessage>& messages) {
    // One open serves the type test and the reading.
    InputFile in;
    if (!in.Open(path)) return STATUS_NOT_FOUND;
    const engine::FileTypeInfo* type = engine::FindFileType(engine::ProbeType(in));
    if (type == nullptr) return STATUS_BAD_FORMAT;
    MessageFile file{{engine, in, kConvertToOem}, {}};
    if (const uint16_t status = type->read(file); status != STATUS_OK) return status;
    return std::visit([&](const auto& model) { return MailOf(file, model, settings, messages); }, file.records);
}

}  // namespace dravlin::mail
