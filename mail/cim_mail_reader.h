// Reads a CIM file as mail messages, converted from the engine's message model of the file: one
// for an e-mail, a forum message, an article or a story, one per distinct message of a thread
// file, read one at a time. The values of the headers are those of the database export's
// columns for the same file, and the texts are the model's bodies, cleaned by the body filter as
// every export of them is.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "mail/mail_message.h"

namespace dravlin::mail {

struct ReadSettings {
    // Where the files sent with e-mails are looked for by their name; none: every such file
    // becomes a note in the text.
    std::optional<std::string> attachmentDirectory;
};

// The messages of the file at path, appended to messages; the file's status: STATUS_OK,
// STATUS_NOT_FOUND (also for a file that cannot be opened), STATUS_BAD_FORMAT,
// STATUS_HEADER_ERROR or STATUS_BODY_ERROR. A file that fails adds no message, except a thread file: it keeps every
// message whose record can be read, one whose body cannot be read without its text, and its
// status is that of its last body, as the text export's is. The engine must be initialised;
// its work buffers are used, its output is not.
uint16_t ReadMailMessages(engine::Engine& engine, const std::string& path, const ReadSettings& settings,
                          std::vector<MailMessage>& messages);

// The name part of a path as CIM stores it: after the last '\', '/' or drive colon.
std::string_view DosNamePart(std::string_view path);

}  // namespace dravlin::mail
