#include "mail/mailbox_names.h"

#include <string_view>
#include <unordered_set>

#include "platform/ascii_case.h"
#include "platform/control_characters.h"

namespace dravlin::mail {
namespace {

std::string Lowered(std::string text) {
    for (char& c : text) c = platform::LowerAscii(c);
    return text;
}

}  // namespace

std::string ExportName(std::string_view given, MailboxFormat format) {
    const size_t first = given.find_first_not_of(" \t");
    if (first == std::string_view::npos) return "Folder";
    const std::string_view trimmed = given.substr(first, given.find_last_not_of(" \t") - first + 1);
    std::string name;
    platform::ForEachCharacter(trimmed, [&](std::string_view character, bool safe) {
        const bool separator = character == "/" || (character == "." && format == MailboxFormat::kMaildir);
        if (safe && !separator) {
            name.append(character);
        } else {
            name.push_back('_');
        }
    });
    if (name.front() == '.') name.front() = '_';
    return name;
}

std::vector<std::string> MailboxNames(const std::vector<std::string>& folderNames, MailboxFormat format) {
    std::vector<std::string> names;
    std::unordered_set<std::string> taken;
    for (const std::string& folderName : folderNames) {
        const std::string base = ExportName(folderName, format);
        std::string name = base;
        for (int number = 2; !taken.insert(Lowered(name)).second; ++number) name = base + " " + std::to_string(number);
        names.push_back(std::move(name));
    }
    return names;
}

}  // namespace dravlin::mail
