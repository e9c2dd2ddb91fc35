#include "mail/mailbox_names.h"

#include <unordered_set>

#include "platform/ascii_case.h"

namespace dravlin::mail {
namespace {

std::string Lowered(std::string text) {
    for (char& c : text) c = platform::LowerAscii(c);
    return text;
}

std::string CleanName(const std::string& folderName, MailboxFormat format) {
    const size_t first = folderName.find_first_not_of(" \t");
    if (first == std::string::npos) return "Folder";
    std::string name = folderName.substr(first, folderName.find_last_not_of(" \t") - first + 1);
    for (char& c : name) {
        if (c == '/' || (c == '.' && format == MailboxFormat::kMaildir)) c = '_';
    }
    if (name.front() == '.') name.front() = '_';
    return name;
}

}  // namespace

std::vector<std::string> MailboxNames(const std::vector<std::string>& folderNames, MailboxFormat format) {
    std::vector<std::string> names;
    std::unordered_set<std::string> taken;
    for (const std::string& folderName : folderNames) {
        const std::string base = CleanName(folderName, format);
        std::string name = base;
        for (int number = 2; !taken.insert(Lowered(name)).second; ++number) name = base + " " + std::to_string(number);
        names.push_back(std::move(name));
    }
    return names;
}

}  // namespace dravlin::mail
