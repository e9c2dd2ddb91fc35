/*
 * Turns the folder names of a cabinet into file or directory names, one for each folder and in the
 * same order. Each name is first cleaned for the file system, then for a Maildir optionally
 * encoded as modified UTF-7, and last made distinct from the names before it. The names already
 * given live in one DistinctNames object, so the order of the folders decides which of two equal
 * names stays unchanged.
 */
#include "mail/mailbox_names.h"

#include <string_view>

#include "platform/ascii_case.h"
#include "platform/control_characters.h"

namespace dravlin::mail {
namespace {

std::string Lowered(std::string text) {
    for (char& c : text) c = platform::LowerAscii(c);
    return text;
}

// A run of characters as modified base64 of their UTF-16, without padding.
void AppendModifiedBase64(std::string& out, const std::u16string& units) {
    static constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+,";
    uint32_t bits = 0;
    int count = 0;
    for (const char16_t unit : units) {
        bits = (bits << 16) | unit;
        count += 16;
        while (count >= 6) {
            count -= 6;
            out.push_back(kDigits[(bits >> count) & 0x3F]);
        }
        // Between units only 4, 2 or 0 bits wait here, so the next 16 always fit.
        bits &= (1u << count) - 1;
    }
    // The last digit is filled up with zero bits: U+00E9 gives 000000 001110 1001(00), which is
    // "AOk".
    if (count > 0) out.push_back(kDigits[(bits << (6 - count)) & 0x3F]);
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
    // In a Maildir the loop has replaced this '.' already; the line matters for the other formats.
    if (name.front() == '.') name.front() = '_';
    return name;
}

std::string DistinctNames::For(const std::string& base) {
    const std::string lowered = Lowered(base);
    if (taken_.insert(lowered).second) return base;
    // The number moves on with every try, taken or not. With the separator " ", "Mail", "mail",
    // "MAIL" become "Mail", "mail 2", "MAIL 3"; a folder already named "Mail 2" makes the second
    // one "mail 3".
    unsigned& number = next_.try_emplace(lowered, 2).first->second;
    while (true) {
        const std::string suffix = separator_ + std::to_string(number++);
        if (taken_.insert(lowered + Lowered(suffix)).second) return base + suffix;
    }
}

std::string ModifiedUtf7(std::string_view utf8) {
    std::string encoded;
    std::u16string run;
    const auto endRun = [&] {
        if (run.empty()) return;
        encoded.push_back('&');
        AppendModifiedBase64(encoded, run);
        encoded.push_back('-');
        run.clear();
    };
    while (!utf8.empty()) {
        platform::Utf8Character character = platform::DecodeUtf8(utf8);
        // No valid UTF-8 (an export's names never hold such a byte): U+FFFD stands in for the byte.
        if (character.length == 0) character = {0xFFFD, 1};
        utf8.remove_prefix(character.length);
        const char32_t c = character.codePoint;
        if (c >= 0x20 && c <= 0x7E) {
            endRun();
            encoded.push_back(static_cast<char>(c));
            if (c == '&') encoded.push_back('-');
        } else if (c > 0xFFFF) {
            // A surrogate pair: U+1F600 less 0x10000 is 0xF600, which gives D83D and DE00.
            run.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
            run.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
        } else {
            run.push_back(static_cast<char16_t>(c));
        }
    }
    // A name may end inside a run, which is written only here.
    endRun();
    return encoded;
}

std::vector<std::string> MailboxNames(const std::vector<std::string>& folderNames, MailboxFormat format,
                                      FolderNameCharset charset) {
    const bool utf7 = format == MailboxFormat::kMaildir && charset == FolderNameCharset::kModifiedUtf7;
    std::vector<std::string> names;
    names.reserve(folderNames.size());
    DistinctNames distinct(" ");
    distinct.Reserve(folderNames.size());
    for (const std::string& folderName : folderNames) {
        const std::string name = ExportName(folderName, format);
        // Made distinct after the encoding, because base64 digits that differ only in case would
        // clash too; the added blank and number are printable ASCII, which needs no encoding.
        names.push_back(distinct.For(utf7 ? ModifiedUtf7(name) : name));
    }
    return names;
}

}  // namespace dravlin::mail
