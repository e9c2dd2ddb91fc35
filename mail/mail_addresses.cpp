#include "mail/mail_addresses.h"

#include <glib.h>

#include <algorithm>
#include <cstdio>
#include <optional>

#include "mail/header_text.h"
#include "platform/ascii_case.h"

namespace dravlin::mail {
namespace {

bool IsAsciiAlnum(unsigned char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The characters of an atom (RFC 5322 atext).
bool IsAtext(unsigned char c) {
    return IsAsciiAlnum(c) ||
           std::string_view("!#$%&'*+-/=?^_`{|}~").find(static_cast<char>(c)) != std::string_view::npos;
}

bool IsDotAtom(std::string_view text) {
    if (text.empty() || text.front() == '.' || text.back() == '.' || text.find("..") != std::string_view::npos) {
        return false;
    }
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return c == '.' || IsAtext(static_cast<unsigned char>(c)); });
}

// local@domain, both dot-atoms: a Message-ID that needs no change.
bool IsPlainAddress(std::string_view text) {
    const size_t at = text.find('@');
    if (at == std::string_view::npos || text.find('@', at + 1) != std::string_view::npos) return false;
    return IsDotAtom(text.substr(0, at)) && IsDotAtom(text.substr(at + 1));
}

bool IsPrintableAscii(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c <= 0x7E; });
}

bool IsAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// "[192.0.2.1]": dtext between brackets.
bool IsDomainLiteral(std::string_view text) {
    if (text.size() < 2 || text.front() != '[' || text.back() != ']') return false;
    return std::all_of(text.begin() + 1, text.end() - 1, [](char c) {
        return (c >= 33 && c <= 90) || (c >= 94 && c <= 126);
    });
}

// An address split at its '@': a local part in quotes (unescaped here) may hold an '@' of its
// own, any other ends at the first one.
struct AddressParts {
    std::string local;
    bool quoted = false;
    std::string_view domain;
};

std::optional<AddressParts> SplitAddress(std::string_view text) {
    AddressParts parts;
    size_t at = 0;
    if (!text.empty() && text.front() == '"') {
        size_t i = 1;
        for (; i < text.size() && text[i] != '"'; ++i) {
            if (text[i] == '\\' && ++i == text.size()) return std::nullopt;
            parts.local.push_back(text[i]);
        }
        at = i + 1;
        if (at >= text.size() || text[at] != '@') return std::nullopt;
        parts.quoted = true;
    } else {
        at = text.find('@');
        if (at == std::string_view::npos) return std::nullopt;
        parts.local = text.substr(0, at);
    }
    parts.domain = text.substr(at + 1);
    return parts;
}

// A host name: labels of letters, digits and hyphens (none at either end of a label) of at
// most 63 characters, between dots.
bool IsHostName(std::string_view name) {
    constexpr size_t kLongestLabel = 63;
    constexpr size_t kLongestName = 253;
    if (name.empty() || name.size() > kLongestName) return false;
    for (size_t start = 0; start <= name.size();) {
        const size_t end = std::min(name.find('.', start), name.size());
        const std::string_view label = name.substr(start, end - start);
        if (label.empty() || label.size() > kLongestLabel || label.front() == '-' || label.back() == '-') return false;
        if (!std::all_of(label.begin(), label.end(),
                         [](char c) { return IsAsciiAlnum(static_cast<unsigned char>(c)) || c == '-'; })) {
            return false;
        }
        start = end + 1;
    }
    return true;
}

// The domain in ASCII: as it is, or a host name in another script as its IDNA A-label; none
// when it is neither. IDNA passes what it does not map through as it stands (the ligature oe
// and "_8*" come back as "xn--_8*-eya"), which names no host: only a host name is taken.
std::optional<std::string> AsciiDomain(std::string_view domain) {
    if (IsDotAtom(domain) || IsDomainLiteral(domain)) return std::string(domain);
    if (domain.empty() || IsAscii(domain)) return std::nullopt;
    gchar* ascii = g_hostname_to_ascii(std::string(domain).c_str());
    if (ascii == nullptr) return std::nullopt;
    std::string label(ascii);
    g_free(ascii);
    if (!IsHostName(label)) return std::nullopt;
    return label;
}

std::string Quoted(std::string_view text) {
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') quoted.push_back('\\');
        quoted.push_back(c);
    }
    return quoted + "\"";
}

// The text as an ASCII address, or none. A local part that is no dot-atom is taken when it was
// quoted already, or with addQuotes when it can be quoted (printable ASCII).
std::optional<std::string> InternetAddress(std::string_view text, bool addQuotes) {
    const std::optional<AddressParts> parts = SplitAddress(text);
    if (!parts) return std::nullopt;
    const std::optional<std::string> domain = AsciiDomain(parts->domain);
    if (!domain) return std::nullopt;
    if (IsDotAtom(parts->local)) return parts->local + "@" + *domain;
    if ((parts->quoted || addQuotes) && IsPrintableAscii(parts->local)) return Quoted(parts->local) + "@" + *domain;
    return std::nullopt;
}

std::string_view Trimmed(std::string_view text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

bool IsDigits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Every character outside letters, digits and the plainest atext escaped, so that different
// texts stay different and the result is a dot-atom.
std::string Escaped(std::string_view text) {
    std::string escaped;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (IsAsciiAlnum(byte) || c == '-' || c == '_') {
            escaped.push_back(c);
        } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", byte);
            escaped += hex;
        }
    }
    return escaped;
}

// The text as a mail address, when mail can carry it.
std::optional<std::string> AddressOfText(std::string_view text) {
    const size_t comma = text.find(',');
    if (comma != std::string_view::npos) {
        const std::string_view user = Trimmed(text.substr(0, comma)), number = Trimmed(text.substr(comma + 1));
        if (IsDigits(user) && IsDigits(number)) return std::string(user) + "." + std::string(number) + "@compuserve.com";
    }
    constexpr std::string_view kInternet = "INTERNET:";
    if (text.size() > kInternet.size() &&
        platform::EqualIgnoringAsciiCase(text.substr(0, kInternet.size()), kInternet)) {
        return InternetAddress(Trimmed(text.substr(kInternet.size())), true);
    }
    if (std::optional<std::string> address = InternetAddress(text, false)) return address;
    if (IsPrintableAscii(text)) return Quoted(text) + "@compuserve.com";
    return std::nullopt;
}

std::string Sha1Hex(std::string_view text, size_t digits) {
    gchar* digest = g_compute_checksum_for_data(G_CHECKSUM_SHA1, reinterpret_cast<const guchar*>(text.data()),
                                                text.size());
    std::string hex(digest, digits);
    g_free(digest);
    return hex;
}

// A Message-ID no longer than kLongestMessageId (local@domain, both dot-atoms).
std::string Capped(std::string id) {
    if (id.size() <= kLongestMessageId) return id;
    constexpr size_t kHashDigits = 16;
    const size_t at = std::min(id.rfind('@'), id.size());
    std::string domain = at < id.size() ? id.substr(at + 1) : "mail.cim.invalid";
    // Room for at least a few characters of the local part before the hash.
    if (domain.size() + kHashDigits + 10 > kLongestMessageId) domain = "mail.cim.invalid";
    std::string local = id.substr(0, std::min(at, kLongestMessageId - domain.size() - kHashDigits - 2));
    // Not inside an escape, and no '.' before the one that the hash follows.
    if (const size_t percent = local.rfind('%'); percent != std::string::npos && percent + 3 > local.size()) {
        local.resize(percent);
    }
    while (!local.empty() && local.back() == '.') local.pop_back();
    return (local.empty() ? "" : local + ".") + Sha1Hex(id, kHashDigits) + "@" + domain;
}

}  // namespace

MailAddress MailAddressOf(std::string_view cimName, std::string_view cimAddress) {
    std::string name = HeaderText(cimName);
    const std::string text = HeaderText(cimAddress);
    if (text.empty()) return {std::move(name), ""};
    // Readers decode an encoded word even inside a quoted local part: an address never holds one.
    std::optional<std::string> address = AddressOfText(text);
    if (!address || LooksEncoded(*address)) return StandIn(name, text);
    return {std::move(name), std::move(*address)};
}

MailAddress StandIn(std::string_view name, std::string_view text) {
    std::string shown = HeaderText(name);
    const std::string cleaned = HeaderText(text);
    if (shown.empty()) {
        shown = cleaned;
    } else if (!cleaned.empty() && cleaned != shown) {
        shown += " (" + cleaned + ")";
    }
    return {std::move(shown), StandInAddress(cleaned)};
}

std::string StandInAddress(std::string_view text) {
    if (text.empty()) return "unknown@address.cim.invalid";
    return "cim-" + Sha1Hex(text, 16) + "@address.cim.invalid";
}

bool IsMailAddress(std::string_view text) {
    if (LooksEncoded(text)) return false;
    const std::optional<AddressParts> parts = SplitAddress(text);
    if (!parts || !(IsDotAtom(parts->domain) || IsDomainLiteral(parts->domain))) return false;
    return parts->quoted ? IsPrintableAscii(parts->local) : IsDotAtom(parts->local);
}

std::string MessageIdOfMailId(std::string_view cimMessageId) {
    std::string_view text = Trimmed(cimMessageId);
    if (text.size() >= 2 && text.front() == '<' && text.back() == '>') text = text.substr(1, text.size() - 2);
    if (text.empty()) return {};
    // Readers decode an encoded word in a msg-id too, and two IDs that differ only by one
    // would become one message: such an ID goes in the generated form, as any other that is
    // no msg-id does.
    if (IsPlainAddress(text) && !LooksEncoded(text)) return Capped(std::string(text));
    return Capped(Escaped(text) + "@mail.cim.invalid");
}

std::string ForumMessageId(std::string_view serviceName, uint8_t sectionId, uint32_t messageId) {
    std::string service(Trimmed(serviceName));
    for (char& c : service) c = platform::LowerAscii(c);
    std::string id = std::to_string(messageId) + "." + std::to_string(sectionId);
    if (!service.empty()) id += "." + Escaped(service);
    return Capped(id + "@forum.cim.invalid");
}

std::string DistinctMessageId(std::string_view messageId, std::string_view hashHex) {
    const size_t at = std::min(messageId.rfind('@'), messageId.size());
    return Capped(std::string(messageId.substr(0, at)) + "." + std::string(hashHex) +
                  std::string(messageId.substr(at)));
}

}  // namespace dravlin::mail
