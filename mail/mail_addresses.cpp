#include "mail/mail_addresses.h"

#include <algorithm>
#include <cstdio>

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

// local@domain, both dot-atoms: an address (or Message-ID) that needs no change.
bool IsPlainAddress(std::string_view text) {
    const size_t at = text.find('@');
    if (at == std::string_view::npos || text.find('@', at + 1) != std::string_view::npos) return false;
    return IsDotAtom(text.substr(0, at)) && IsDotAtom(text.substr(at + 1));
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

std::string Quoted(std::string_view text) {
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') quoted.push_back('\\');
        quoted.push_back(c);
    }
    return quoted + "\"";
}

}  // namespace

std::string MailAddressOf(std::string_view cimAddress) {
    const std::string_view text = Trimmed(cimAddress);
    if (text.empty()) return {};
    const size_t comma = text.find(',');
    if (comma != std::string_view::npos) {
        const std::string_view user = Trimmed(text.substr(0, comma)), number = Trimmed(text.substr(comma + 1));
        if (IsDigits(user) && IsDigits(number))
            return std::string(user) + "." + std::string(number) + "@compuserve.com";
    }
    constexpr std::string_view kInternet = "INTERNET:";
    if (text.size() > kInternet.size() &&
        platform::EqualIgnoringAsciiCase(text.substr(0, kInternet.size()), kInternet)) {
        const std::string_view address = Trimmed(text.substr(kInternet.size()));
        if (IsPlainAddress(address)) return std::string(address);
    }
    if (IsPlainAddress(text)) return std::string(text);
    return Quoted(text) + "@compuserve.com";
}

std::string MessageIdOfMailId(std::string_view cimMessageId) {
    std::string_view text = Trimmed(cimMessageId);
    if (text.size() >= 2 && text.front() == '<' && text.back() == '>') text = text.substr(1, text.size() - 2);
    if (text.empty()) return {};
    if (IsPlainAddress(text)) return std::string(text);
    return Escaped(text) + "@mail.cim.invalid";
}

std::string ForumMessageId(std::string_view serviceName, uint8_t sectionId, uint32_t messageId) {
    std::string service(Trimmed(serviceName));
    for (char& c : service) c = platform::LowerAscii(c);
    std::string id = std::to_string(messageId) + "." + std::to_string(sectionId);
    if (!service.empty()) id += "." + Escaped(service);
    return id + "@forum.cim.invalid";
}

}  // namespace dravlin::mail
