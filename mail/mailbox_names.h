// The names of the mailboxes of a cabinet's folders: each named after the folder's name in
// the cabinet, so that a mail client shows the folders the user knows.
#pragma once

#include <string>
#include <vector>

#include "mail/mailboxes.h"

namespace dravlin::mail {

// One name per folder name (UTF-8), in order: blanks around it trimmed; '/' (and in a Maildir,
// where '.' separates the levels of Maildir++ folders, '.') replaced by '_', as is a leading
// '.' that would hide the file; an empty name becomes "Folder"; a name that an earlier one
// already has, letters compared without regard to case, gets " 2", " 3", ... added.
std::vector<std::string> MailboxNames(const std::vector<std::string>& folderNames, MailboxFormat format);

}  // namespace dravlin::mail
