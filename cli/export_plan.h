// What `dravlin export` was asked, and its plan: which source files go into which mailbox.
// Planning only searches the file system; it writes nothing.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cli/status_log.h"
#include "mail/mailboxes.h"

namespace dravlin::cli {

struct ExportSettings {
    std::optional<std::string> mbox;     // --mbox FILE (with --cabinet a directory of mbox files)
    std::optional<std::string> maildir;  // --maildir DIR
    std::optional<std::string> eml;      // --eml DIR
    std::optional<std::string> html;     // --html DIR: an HTML archive instead of mail
    std::optional<std::string> attachments;
    std::optional<std::string> timezone;
    std::vector<std::string> sources;
    std::optional<std::string> cabinet;
    bool utf8Folders = false;  // --utf8-folders: Maildir++ folder names in UTF-8, not modified UTF-7
    unsigned jobs = 0;                         // files read side by side; 0: one per core
    Verbosity verbosity = Verbosity::kNormal;  // -q, -v
};

// The usage error in the settings, empty when there is none.
std::string CheckExportSettings(const ExportSettings& settings);

// The mailbox format and path that the settings name (exactly one is given once checked): the
// path as given, which with --cabinet is where the folders' mailboxes go (an HTML archive has a
// path but no mailbox format).
mail::MailboxFormat FormatOf(const ExportSettings& settings);
const std::string& MailboxPathOf(const ExportSettings& settings);

struct PlannedMailbox {
    std::string path;
    bool maildirSubfolder = false;
    std::string name = {};  // the folder's name in UTF-8, which an HTML archive shows
};

struct ExportJob {
    std::string source;  // a file, or the source that matched none
    size_t mailbox = 0;
    std::string stem;  // names the file's messages in a directory of .eml files
    bool notFound = false;
    // In a cabinet's folder: a file that is no CIM file is passed over unreported; one that
    // cannot be opened is reported.
    bool messagesOnly = false;
};

struct ExportPlan {
    std::vector<PlannedMailbox> mailboxes;
    std::vector<ExportJob> jobs;
    // With --cabinet: why its folders cannot be listed (nothing is planned then), and a line
    // for each listed folder whose directory does not exist.
    std::string failure;
    std::vector<std::string> skippedFolders;
};

// The plan of sound settings. Sources: one mailbox at the destination. A cabinet: one mailbox
// per folder and basket, named after the folder (a Maildir gets a Maildir++ folder for each;
// an HTML archive a folder of its pages, each "mailbox" at the archive's directory).
ExportPlan PlanExport(const ExportSettings& settings);

}  // namespace dravlin::cli
