// The names of the mailboxes of a cabinet's folders: each named after the folder's name in
// the cabinet, so that a mail client shows the folders the user knows.
#pragma once

#include <string>
#include <string_view>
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

// One name per folder name, in order, each its ExportName; a name that an earlier one already
// has, letters compared without regard to case, gets " 2", " 3", ... added.
std::vector<std::string> MailboxNames(const std::vector<std::string>& folderNames, MailboxFormat format);

}  // namespace dravlin::mail
