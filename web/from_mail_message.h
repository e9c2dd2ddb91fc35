// The one step from the messages that the read side gives to the archive's own: everything the
// archive knows of a message comes through here.
#pragma once

#include "mail/mail_message.h"
#include "mail/mime_writer.h"
#include "web/archive_message.h"

namespace dravlin::web {

// The message with its Message-ID, identity and date as the mail export gives them. Throws
// std::runtime_error when an attachment's file cannot be read for a message that is named after
// its content.
ArchiveMessage FromMailMessage(const mail::MailMessage& message, const mail::TimeZone& zone);

}  // namespace dravlin::web
