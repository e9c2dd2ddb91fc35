// How the identities of a CIM file become parts of mail headers: CompuServe user IDs and
// gateway addresses as mail addresses, CIM message IDs and forum messages as Message-IDs.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace dravlin::mail {

// "76543,210" -> "76543.210@compuserve.com"; "INTERNET:name@host" -> "name@host"; an address
// that already is one stays; any other gateway form ("MHS:...", "FAX:...") keeps its whole
// text as a quoted local part at compuserve.com, whose gateways carried it. Blanks around
// the text are dropped; an empty text gives an empty address.
std::string MailAddressOf(std::string_view cimAddress);

// A Message-ID (without angle brackets) for the ID that an e-mail stores: kept when it is
// one already, else its text with every character outside a dot-atom escaped as %XX, at
// cim.invalid. Empty for an empty ID. The same text always gives the same ID, so an
// e-mail's In-Reply-To finds the e-mail it answers.
std::string MessageIdOfMailId(std::string_view cimMessageId);

// The Message-ID of a forum message, the same for a forum message file and a thread file:
// message ID, section ID and service name (letters in lower case, escaped as above).
std::string ForumMessageId(std::string_view serviceName, uint8_t sectionId, uint32_t messageId);

}  // namespace dravlin::mail
