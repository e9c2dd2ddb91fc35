// How the identities of a CIM file become parts of mail headers: CompuServe user IDs and
// gateway addresses as mail addresses, CIM message IDs and forum messages as Message-IDs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "mail/mail_message.h"

namespace dravlin::mail {

// A sender or recipient from the name and address that a CIM file stores. Control characters
// of the address become blanks first, blanks around it are dropped. Then:
// "76543,210" -> 76543.210@compuserve.com; "INTERNET:name@host" -> name@host, the local part
// quoted where it needs it ("j."@example.com), a non-ASCII host as its IDNA A-label; a text
// that already is such an address stays; any other gateway form in printable ASCII
// ("MHS:...", "FAX:...") keeps its whole text as a quoted local part at compuserve.com, whose
// gateways carried it. What mail cannot carry as an ASCII address (a non-ASCII local part, an
// INTERNET: text that is no address, one that holds what a reader would decode as an encoded
// word, which readers do even inside quotes) goes as StandIn: the text stays readable in the
// name.
// An empty address gives an empty address and the name alone.
MailAddress MailAddressOf(std::string_view cimName, std::string_view cimAddress);

// The name with the address text the mail address cannot hold ("Name (text)", or the text
// alone for an empty name), at StandInAddress(text).
MailAddress StandIn(std::string_view name, std::string_view text);

// An address under the reserved .invalid domain for a text that mail cannot carry: the same
// text always gives the same address, different texts different ones; an empty text gives
// unknown@address.cim.invalid.
std::string StandInAddress(std::string_view text);

// Whether the text is an addr-spec of RFC 5322 in ASCII: a dot-atom or a quoted string, '@',
// and a dot-atom or a domain literal; and holds nothing that looks like an encoded word.
bool IsMailAddress(std::string_view text);

// The most characters a Message-ID of the export has (RFC 5536 allows 250, and RFC 5322's
// lines end at 998): a longer one keeps its first characters and a hash of the whole (see
// MessageIdOfMailId).
inline constexpr size_t kLongestMessageId = 250;

// A Message-ID (without angle brackets) for the ID that an e-mail stores: kept when it is
// one already and holds nothing that a reader would decode as an encoded word, else its text
// with every character outside a dot-atom escaped as %XX, at mail.cim.invalid. Empty for an
// empty ID. The same text always gives the same ID, so an e-mail's In-Reply-To finds the
// e-mail it answers. An ID longer than kLongestMessageId is
// cut to a readable beginning of its local part, a '.' and 16 hexadecimal digits of a hash of
// the whole ID, at its domain (at mail.cim.invalid when the domain alone would not leave room
// for that): the same long ID always gives the same short one, and different ones different.
std::string MessageIdOfMailId(std::string_view cimMessageId);

// The Message-ID of a forum message, the same for a forum message file and a thread file:
// message ID, section ID and service name (letters in lower case, escaped and cut as above).
std::string ForumMessageId(std::string_view serviceName, uint8_t sectionId, uint32_t messageId);

// The Message-ID of a message that shares its Message-ID with an earlier, different message:
// the ID with a '.' and the 16 hexadecimal digits of the message's own hash added to its local
// part (cut as above where that makes it too long).
std::string DistinctMessageId(std::string_view messageId, std::string_view hashHex);

}  // namespace dravlin::mail
