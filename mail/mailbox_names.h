// The names of the mailboxes of a cabinet's folders: each named after the folder's name in
// the cabinet, so that a mail client shows the folders the user knows.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "mail/mailboxes.h"

namespace dravlin::mail {

// The name of a file or directory of an export, after a folder's name or a source file's name
// (UTF-8), the one rule of every export: blanks around it trimmed; '/' (and in a Maildir, where
// '.' separates the levels of Maildir++ folders, '.') replaced by '_', as are a leading '.' that
// would hide the file, every control character (platform/control_characters.h: a name with ESC
// or BEL would drive the terminal of whoever lists the directory) and every byte that is no
// valid UTF-8; an empty name becomes "Folder".
std::string ExportName(std::string_view given, MailboxFormat format);

// Names made distinct in the order they are asked for, letters compared without regard to case
// (a case-blind file system would take two for one): a name that an earlier one already has
// gets the separator and 2, 3, ... added. Each name costs the same however many share it: a
// base remembers the number it reached.
class DistinctNames {
public:
    explicit DistinctNames(std::string separator) : separator_(std::move(separator)) {}
    std::string For(const std::string& base);
    void Reserve(size_t names) { taken_.reserve(names); }

private:
    std::string separator_;
    std::unordered_set<std::string> taken_;           // in lower case
    std::unordered_map<std::string, unsigned> next_;  // a base in lower case, the number it tries next
};

// How a Maildir++ folder name is spelled on disk. IMAP servers that serve Maildir++ (Dovecot,
// Courier) read the names as modified UTF-7 unless they are set up for UTF-8.
enum class FolderNameCharset { kModifiedUtf7, kUtf8 };

// The name (UTF-8) in modified UTF-7 (RFC 3501 5.1.3): printable ASCII stands for itself, '&' is
// "&-", every run of other characters is "&", its UTF-16 in base64 with ',' for '/', and "-".
// The Maildir++ separator '.' is printable ASCII and stays as it is.
std::string ModifiedUtf7(std::string_view utf8);

// One name per folder name, in order, each its ExportName (a Maildir's in the charset given); a
// name that an earlier one already has, letters compared without regard to case, gets " 2",
// " 3", ... added.
std::vector<std::string> MailboxNames(const std::vector<std::string>& folderNames, MailboxFormat format,
                                      FolderNameCharset charset = FolderNameCharset::kModifiedUtf7);

}  // namespace dravlin::mail
